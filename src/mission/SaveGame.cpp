#include "mission/SaveGame.h"

#include "mission/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace {

constexpr float kStepPerFrame = 0.004f;  // 250 rendered frames from full to empty

}  // namespace

void SaveGame::WatchVideoToContinue() {
    engine::Log::Info("---- MenuWatchVideo Click");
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
