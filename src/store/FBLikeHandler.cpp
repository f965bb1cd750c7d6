/*
 * Makes a press of the button on its own object call AdManager's FBLike with the current
 * RewardCoins.
 */
#include "store/FBLikeHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void FBLikeHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "FBLikeHandler");
    if (!button) return;
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->FBLike(RewardCoins);
    });
}
