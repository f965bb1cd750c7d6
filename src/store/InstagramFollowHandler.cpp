/*
 * Hooks the object's button on waking; a click passes RewardCoins to AdManager, or does nothing
 * while none exists.
 */
#include "store/InstagramFollowHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void InstagramFollowHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "InstagramFollowHandler");
    if (!button) return;
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->InstagramFollow(RewardCoins);
    });
}
