/*
 * Attaches a press that asks AdManager for the achievements screen, looking the manager up at each
 * press rather than at waking.
 */
#include "store/ShowAchHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "store/HandlerButton.h"

void ShowAchHandler::Awake() {
    engine::Button* button = HandlerButton(*this, "ShowAchHandler");
    if (!button) return;
    button->AddListener([] {
        engine::Log::Info("--- Show Achievements click");
        if (AdManager::instance) AdManager::instance->ShowAchievements();
    });
}
