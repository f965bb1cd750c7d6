/*
 * Runs the share popup. Open passes Show to the popup queue, and Show brings in the panel first
 * and the close button later. ShareClick saves the shared flag, asks AdManager to share and to pay
 * the coins, then closes the page; Close alone leaves the flag untouched.
 */
#include "store/SharePage.h"

#include "ads/AdManager.h"
#include "ads/PopupMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr float kCloseGrowTime = 0.5f;
constexpr float kCloseGrowDelay = 2.5f;  // seconds the offer stands alone before it can be closed
constexpr float kCoinsDelay = 2;         // seconds: the coins arrive while the player is sharing

}  // namespace

void SharePage::Awake() {
    instance.Take(*this);
    if (!PopUp || !CloseBtn) engine::Log::Error("SharePage: PopUp and CloseBtn must be set in the scene");
    gameObject().SetActive(false);
}

void SharePage::OnDestroy() {
    instance.Leave(*this);
}

void SharePage::Open() {
    engine::PopupQueue::Of(world()).Open(gameObject(), [this] { Show(); });
}

void SharePage::Show() {
    gameObject().SetActive(true);
    if (Desc && AdManager::instance && !AdManager::instance->ShareDesc.empty())
        Desc->text = AdManager::instance->ShareDesc;
    popup::SpringIn(world(), PopUp);
    // With a delay of 2.5 seconds and a growth of 0.5, the button reaches full size about 3
    // seconds after the page appears.
    popup::GrowIn(world(), CloseBtn, kCloseGrowTime, kCloseGrowDelay);
}

void SharePage::Close() {
    gameObject().SetActive(false);
}

void SharePage::ShareClick() {
    progress::Set(world().prefs(), progress::IsFBShared, progress::True);
    // Without a manager the flag is still saved and the page still closes, with no share and no
    // coins.
    if (AdManager* manager = AdManager::instance) {
        manager->FacebookShare(0);
        if (manager->ShareCoins > 0) {
            manager->StartCoroutine(manager->AddCoinsWithDelay(kCoinsDelay, manager->ShareCoins,
                                                               AdManager::RewardDescType::Sharing));
        }
    }
    Close();
}
