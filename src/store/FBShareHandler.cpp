/*
 * Makes a press of the button on its own object call AdManager's FacebookShare with the current
 * RewardCoins.
 */
#include "store/FBShareHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void FBShareHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "FBShareHandler");
    if (!button) return;
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->FacebookShare(RewardCoins);
    });
}
