#include "store/ShowAchHandler.h"

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

void ShowAchHandler::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("ShowAchHandler: " + gameObject().Path() + " has no button");
        return;
    }
    button->AddListener([] {
        engine::Log::Info("--- Show Achievements click");
        if (AdManager::instance) AdManager::instance->ShowAchievements();
    });
}
