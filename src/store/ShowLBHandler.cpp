#include "store/ShowLBHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

void ShowLBHandler::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ShowLBHandler: " + gameObject().Path() + " has no button");
        return;
    }
    button->AddListener([] {
        engine::Log::Info("--- Show Leaderboards click");
        if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
    });
}
