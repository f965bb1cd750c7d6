/*
 * Attaches a press that asks AdManager for the leaderboards; without a manager the press is only
 * logged.
 */
#include "store/ShowLBHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void ShowLBHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "ShowLBHandler");
    if (!button) return;
    button->AddListener([] {
        engine::Log::Info("--- Show Leaderboards click");
        if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
    });
}
