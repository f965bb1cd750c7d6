#include "frontend/ExitPopUp.h"

#include <utility>

#include "ads/AdManager.h"
#include "ads/WebViewController.h"
#include "platform/address/Address.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

ExitPopUp* ExitPopUp::instance = nullptr;

namespace {

constexpr float kBoxDrop = 1000;     // local units above its place the box starts from
constexpr float kBoxTime = 0.4f;     // seconds
constexpr float kButtonTime = 0.5f;  // seconds
constexpr float kYesDelay = 0.4f;    // seconds; Yes starts growing as the box lands...
constexpr float kNoDelay = 0.5f;     // ...and No a tenth of a second later

}  // namespace

void ExitPopUp::Awake() {
    instance = this;
    if (ExitInNoNet) {
        ExitInNoNet->SetActive(false);
    } else {
        engine::ReportUnset("ExitPopUp", "ExitInNoNet");
    }
}

void ExitPopUp::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ExitPopUp::Update() {
    if (!world().input().GetBackKeyDown()) return;
    if (isNativeExtiOpened) {
        NoClick();
        return;
    }
    // An open web page takes the key even offline, so that it can be closed.
    // Without the web-view controller, or an exit link it may show, there is no exit page,
    // and the game asks itself.
    const AdManager* ads = AdManager::instance;
    WebViewController* web = WebViewController::instance;
    if (ads && web && (ads->isWifi_OR_Data_Availble() || web->showWebView || web->showExitView) &&
        http::PlayerLinkProblem(ads->ExitLink).empty()) {
        web->BackPressedAction();
        return;
    }
    OpenPrompt();
}

void ExitPopUp::OpenPrompt() {
    if (!ExitInNoNet || !PopUp || !YesBtn || !NoBtn) {
        engine::Log::Error("ExitPopUp: the prompt is not wired in the scene; it stays closed");
        return;
    }
    engine::TweenSystem& tweens = world().tweens();
    ExitInNoNet->SetActive(true);
    // Stopped and put back in place first: a prompt reopened mid-animation starts over.
    tweens.Stop(*PopUp);
    PopUp->transform().SetLocalPosition(engine::Vec3{});
    tweens.MoveFrom(*PopUp, {.y = kBoxDrop},
                    {.time = kBoxTime, .ease = engine::Ease::Spring, .space = engine::Space::Local});
    for (auto [button, delay] : {std::pair{YesBtn, kYesDelay}, std::pair{NoBtn, kNoDelay}}) {
        tweens.Stop(*button);
        button->transform().SetLocalScale(engine::Vec3::One());
        tweens.ScaleFrom(*button, {.x = 0, .y = 0},
                         {.time = kButtonTime, .delay = delay, .ease = engine::Ease::Spring});
    }
    isNativeExtiOpened = true;
}

void ExitPopUp::NoClick() {
    if (ExitInNoNet) ExitInNoNet->SetActive(false);
    isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
    world().application().Quit();
}
