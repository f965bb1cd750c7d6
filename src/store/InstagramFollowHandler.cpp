#include "store/InstagramFollowHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

void InstagramFollowHandler::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("InstagramFollowHandler: " + gameObject().Path() + " has no button");
        return;
    }
    button->AddListener([this] {
        if (AdManager::instance) AdManager::instance->InstagramFollow(RewardCoins);
    });
}
