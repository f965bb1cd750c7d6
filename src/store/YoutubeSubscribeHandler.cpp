/*
 * Attaches a press that hands AdManager the RewardCoins value current then; without a button,
 * waking attaches nothing.
 */
#include "store/YoutubeSubscribeHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void YoutubeSubscribeHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "YoutubeSubscribeHandler");
    if (!button) return;
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->YoutubeSubscribe(RewardCoins);
    });
}
