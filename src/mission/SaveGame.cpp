#include "mission/SaveGame.h"

#include "ads/AdManager.h"
#include "mission/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace {

constexpr float kStepPerFrame = 0.004f;  // 250 rendered frames from full to empty

}  // namespace

void SaveGame::WatchVideoToContinue() {
    engine::Log::Info("---- MenuWatchVideo Click");
    if (!AdManager::instance) return;
    // The outcome may come after the mission is gone (the video outlives a scene change).
    AdManager::instance->ShowRewardVideoWithCallback(Guard([](bool rewarded) {
        if (rewarded && GameManager::instance) GameManager::instance->saveAndResume();
    }));
}

void SaveGame::OnPostRender() {
    saveTime -= kStepPerFrame;
    if (bar) bar->fillAmount = saveTime;
    if (saveTime > 0) return;
    engine::Log::Info("show failed");
    if (GameManager::instance) {
        GameManager::instance->LetHimDie();
    } else {
        engine::Log::Error("SaveGame: the countdown ran out with no mission running");
    }
}
