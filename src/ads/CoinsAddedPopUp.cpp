/*
 * Thanks the player for coins already granted and sells one more video for extra coins.
 * CallbacksController::AddCoins adds the first reward to the balance and then calls Open, so Open
 * only displays the number. The extra video's coins go back through the same AddCoins, marked
 * WatchVideoAgain, which adds them without opening the popup a second time. Awake hides the
 * object, Open shows it and Close hides it again, so one object serves each reward in turn.
 */
#include "ads/CoinsAddedPopUp.h"

#include <string>

#include "ads/CallbacksController.h"
#include "ads/PopupMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

CoinsAddedPopUp* CoinsAddedPopUp::instance = nullptr;

namespace {

constexpr float kCloseGrowTime = 0.5f;
constexpr float kCloseGrowDelay = 2.5f;  // the close button is usable only after about three seconds

}  // namespace

void CoinsAddedPopUp::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    // A missing field is logged here and the popup still works without it: Open checks each field
    // again before it uses it.
    if (!PopUp || !CloseBtn || !Desc || !RewardDesc) {
        engine::Log::Error(
            "CoinsAddedPopUp: PopUp, CloseBtn, Desc and RewardDesc must all be set in the scene");
    }
    // Hidden only after `instance` is set, so that AddCoins can still find the popup and open it.
    gameObject().SetActive(false);
}

void CoinsAddedPopUp::OnDestroy() {
    // The check keeps a destroyed popup from clearing the pointer when another one has taken its
    // place.
    if (instance == this) instance = nullptr;
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
    using Thanks = AdManager::RewardDescType;
    gameObject().SetActive(true);
    if (Desc) {
        switch (rewardType) {
            case Thanks::WatchVideo:
                Desc->text = "Thank you for Watching!";
                break;
            case Thanks::Sharing:
                Desc->text = "Thank you for Sharing!";
                break;
            case Thanks::Rating:
                Desc->text = "Thank you for Rating!";
                break;
            case Thanks::Notification:
            case Thanks::Other:
                Desc->text.clear();
                break;
            case Thanks::WelcomeGift:
                break;
        }
    }
    if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";

    popup::SpringIn(world(), PopUp);
    // ScaleFrom names no end scale, so the button grows to the size it has at the call. If the
    // popup reopens while an earlier growth is still at 0.3, the button would end at 0.3. Stopping
    // that tween and setting the scale to one first gives it full size again.
    if (CloseBtn) {
        world().tweens().Stop(*CloseBtn);
        CloseBtn->transform().SetLocalScale(engine::Vec3::One());
    }
    popup::GrowIn(world(), CloseBtn, kCloseGrowTime, kCloseGrowDelay);
}

void CoinsAddedPopUp::Close() {
    gameObject().SetActive(false);
}

void CoinsAddedPopUp::WatchVideoClick() {
    if (!AdManager::instance) return;
    // The answer comes after the video, when this popup or the manager may be gone. Guard covers
    // the popup, and the manager is looked up again inside.
    AdManager::instance->ShowRewardVideoWithCallback(Guard([this](bool rewarded) {
        // Not watched to the end: the popup stays open for another try.
        if (!rewarded || !AdManager::instance) return;
        AdManager& manager = *AdManager::instance;
        const std::string amount = std::to_string(manager.RewardToWatchAnotherVideo);
        if (CallbacksController::instance) {
            // WatchVideoAgain makes AddCoins return before its popup step. With any coin reward
            // type, this popup would be opened again from within its own callback.
            CallbacksController::instance->AddCoins(manager.RewardToWatchAnotherVideo,
                                                    AdManager::RewardDescType::WatchVideo,
                                                    AdManager::RewardType::WatchVideoAgain);
        }
        manager.ShowToast(amount + " coins added successfully");
        Close();
        manager.ShowToast(amount + " Coins added successfully");
    }));
}
