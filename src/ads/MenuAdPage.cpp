#include "ads/MenuAdPage.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

MenuAdPage* MenuAdPage::instance = nullptr;

namespace {

constexpr float kFadeTime = 1;           // seconds of real time the picture takes to appear
constexpr float kCloseGrowTime = 0.4f;   // seconds
// The button starts growing at 2.5 s and has its full size at 2.9 s, counted from showMenuAd and
// not from Open.
constexpr float kCloseGrowDelay = 2.5f;  // the close button waits until the picture has been seen

}  // namespace

void MenuAdPage::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    if (!MenuAdImg || !CloseBtn)
        engine::Log::Error("MenuAdPage: MenuAdImg and CloseBtn must be set in the scene");
    gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuAdPage::SetMenuAdTexture() {
    // Takes the texture AdManager holds at this moment; a picture that arrives later needs another
    // call.
    if (MenuAdImg && AdManager::instance) MenuAdImg->texture = AdManager::instance->menuAdImg;
}

// Its place among the popups is kept from the asking, through the delay.
void MenuAdPage::Open() {
    const float delay = AdManager::instance ? AdManager::instance->menuAdDelay : 0;
    engine::PopupQueue::Of(world()).Open(
        gameObject(), [this, delay] { Invoke("showMenuAd", delay, [this] { showMenuAd(); }); }, delay);
}

void MenuAdPage::showMenuAd() {
    gameObject().SetActive(true);
    engine::TweenSystem& tweens = world().tweens();
    // A paused game does not hold the picture back: it is the device's popup, not the game's.
    if (MenuAdImg) tweens.FadeTo(MenuAdImg->gameObject(), 1, {.time = kFadeTime, .ignoreTimeScale = true});
    if (CloseBtn) {
        // The growth ends at the scale the button has now, so full size is set before ScaleFrom
        // starts it from zero.
        CloseBtn->transform().SetLocalScale(engine::Vec3::One());
        tweens.ScaleFrom(*CloseBtn, {.x = 0, .y = 0},
                         {.time = kCloseGrowTime, .delay = kCloseGrowDelay, .ease = engine::Ease::Spring});
    }
}

void MenuAdPage::MenuAdClick() {
    const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : std::string();
    engine::Log::Info("MenuAdLink=" + link);
    if (link.empty()) {
        engine::Log::Warning("MenuAdPage: the menu advertisement has no link; nothing opens");
    } else {
        world().application().OpenURL(link);
    }
    // The page closes even when there was no link to open, so a tap also dismisses it.
    Close();
}

void MenuAdPage::Close() {
    gameObject().SetActive(false);
}
