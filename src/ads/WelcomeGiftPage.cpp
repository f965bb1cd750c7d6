/*
 * Runs the first-launch gift from hidden page to menu: opening waits in the popup queue, a claim
 * pays through CallbacksController, and closing lets AdManager load the first scene.
 */
#include "ads/WelcomeGiftPage.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/PopupMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

WelcomeGiftPage* WelcomeGiftPage::instance = nullptr;

void WelcomeGiftPage::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    if (!PopUp || !ClaimBtn)
        engine::Log::Error("WelcomeGiftPage: PopUp and ClaimBtn must be set in the scene");
    gameObject().SetActive(false);
}

void WelcomeGiftPage::OnDestroy() {
    // A page destroyed after another has taken over the pointer leaves that newer one registered.
    if (instance == this) instance = nullptr;
}

void WelcomeGiftPage::Open() {
    engine::PopupQueue::Of(world()).Open(gameObject(), [this] {
        engine::Log::Error("----------- welcomegift open");
        // This may run well after Open returns; once active, the page keeps XMLReader::LoadMenuAd
        // from opening the menu over it.
        gameObject().SetActive(true);
        popup::SpringIn(world(), PopUp);
    });
}

// The gift is thanked for by the page itself, so the coins come without the coins popup.
void WelcomeGiftPage::claimBtnClick() {
    if (CallbacksController::instance && AdManager::instance) {
        CallbacksController::instance->AddCoins(AdManager::instance->WelcomeGiftReward,
                                                AdManager::RewardDescType::WelcomeGift,
                                                AdManager::RewardType::WelcomeGift);
    } else {
        engine::Log::Error("WelcomeGiftPage: no AdManager or CallbacksController; the gift is not paid");
    }
    // Happens whether or not coins were paid, and nothing here re-enables the button, so one claim
    // cannot pay twice.
    if (ClaimBtn) ClaimBtn->interactable = false;
    Close();
}

void WelcomeGiftPage::Close() {
    gameObject().SetActive(false);
    if (AdManager::instance) AdManager::instance->LoadFirstScene();
}
