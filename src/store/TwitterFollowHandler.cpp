/*
 * Attaches a press that passes RewardCoins to AdManager, reading the amount at the press, not at
 * waking.
 */
#include "store/TwitterFollowHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void TwitterFollowHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "TwitterFollowHandler");
    if (!button) return;
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->TwitterFollow(RewardCoins);
    });
}
