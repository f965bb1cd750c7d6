#include "frontend/LevelComplete.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "frontend/Loading.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "progress/Coins.h"
#include "progress/Keys.h"
#include "progress/Missions.h"
#include "progress/RunState.h"

namespace {

constexpr int kLevelCompleteSound = 4;
constexpr double kAdReportDelay = 0.1;     // seconds from opening to the page report
constexpr float kBoardGrowTime = 1;        // seconds
constexpr float kButtonsRiseFrom = -1500;  // units below where the row rests
constexpr float kButtonsRiseTime = 0.5f;   // seconds
constexpr int kLastReplayInFirstTheme = 5;

void SetText(engine::Text* label, int value) {
    if (label) label->text = std::to_string(value);
}

// Entry n - 1 of a per-mission list; 0 when the list has none.
int Entry(const std::vector<int>& list, int level) {
    return level >= 1 && level <= static_cast<int>(list.size()) ? list[static_cast<size_t>(level - 1)] : 0;
}

}  // namespace

std::string_view LevelComplete::ReplaySceneOf(int level) {
    return level <= kLastReplayInFirstTheme ? "Theme1" : "Theme2";
}

// ---------------------------------------------------------------- opening

void LevelComplete::Start() {
    const engine::SceneReference references[] = {
        {LevelText, "LevelText"},   {AlienCountText, "AlienCountText"}, {headShotsText, "headShotsText"},
        {RewardText, "RewardText"}, {BonusText, "BonusText"},           {TotalRewardText, "TotalRewardText"},
        {ScoreBoard, "ScoreBoard"}, {buttonsObj, "buttonsObj"},
    };
    engine::CheckSet("LevelComplete", references);

    engine::TweenSystem& tweens = world().tweens();
    if (ScoreBoard) {
        tweens.ScaleFrom(*ScoreBoard, {0, 0, 0}, {.time = kBoardGrowTime, .ease = engine::Ease::EaseInCubic});
    }
    if (buttonsObj) {
        tweens.MoveFrom(*buttonsObj, {.y = buttonsObj->transform().position().y + kButtonsRiseFrom},
                        {.time = kButtonsRiseTime, .ease = engine::Ease::EaseOutExpo});
    }
    Invoke("ShowAd", kAdReportDelay, [this] { ShowAd(); });
    if (AudioManager::instance) {
        AudioManager::instance->StopMusic(true);
        AudioManager::instance->PlaySound(kLevelCompleteSound);
    }
    selLevel = MissionFromSave();
    Unlock();
    ShowFiguresAndPay();
    SayWhatIsNotSaved();
    if (AdManager::instance) AdManager::instance->ShowLCMoreGames();
}

// The strip lives with the kit and outlasts this screen; it is shown only beside it.
void LevelComplete::OnDestroy() {
    if (AdManager::instance) AdManager::instance->HideLCMoreGames();
}

// The screen flow always saves a mission the arrays hold; anything else came
// from outside it, and the nearest mission is paid rather than none.
int LevelComplete::MissionFromSave() const {
    const int saved = progress::Get(world().prefs(), progress::SelectedLevel);
    const int missions = static_cast<int>(std::min(LevelReward.size(), LevelBonus.size()));
    if (missions == 0) {
        engine::Log::Error("LevelComplete: the scene gives no LevelReward or LevelBonus; nothing is paid");
        return saved;
    }
    const int level = progress::NearestMission(saved, missions);
    if (level != saved) {
        engine::Log::Warning("LevelComplete: saved SelectedLevel " + std::to_string(saved) +
                             " is no mission; taking mission " + std::to_string(level));
    }
    return level;
}

// The mission normally raised the key when it ended; this covers a screen opened without it.
void LevelComplete::Unlock() {
    if (progress::OpenMissionAfter(world().prefs(), selLevel, progress::Opens::FromHighest))
        engine::Log::Info("UnlockLevel" + std::to_string(selLevel + 1));
}

// Kills and head shots are shown only; the payment is the same on every completion.
void LevelComplete::ShowFiguresAndPay() {
    const progress::MissionResult& mission = progress::Run(world()).lastMission;
    const int reward = Entry(LevelReward, selLevel);
    const int bonus = Entry(LevelBonus, selLevel);
    SetText(LevelText, selLevel);
    SetText(AlienCountText, mission.enemiesKilled);
    SetText(headShotsText, mission.headShots);
    SetText(RewardText, reward);
    SetText(BonusText, bonus);
    SetText(TotalRewardText, reward + bonus);

    progress::AddCoins(world().prefs(), reward + bonus,
                       "mission " + std::to_string(selLevel) + "'s reward and bonus");
}

// The coins and the open mission hold for this run; the player must know a
// restart would not find them until the store takes writes again.
void LevelComplete::SayWhatIsNotSaved() {
    const prefs::Store& store = world().prefs();
    if (!notSavedText || store.unsavedCount() == 0) return;
    notSavedText->text = "Coins and unlock not saved yet: " + store.saveFailure();
    notSavedText->gameObject().SetActive(true);
}

void LevelComplete::ShowAd() {
    if (!AdManager::instance) return;
    engine::Log::Info("call add in level " + std::to_string(selLevel));
    AdManager::instance->RunActions(AdManager::PageType::LC, selLevel,
                                    progress::Get(world().prefs(), progress::TotalMoney));
}

// ---------------------------------------------------------------- buttons

void LevelComplete::Next() {
    world().LoadScene("WeaponSelection");
}

void LevelComplete::Home() {
    world().LoadScene("Menu");
}

void LevelComplete::Replay() {
    LoadLevel(selLevel);
}

void LevelComplete::LoadLevel(int level) {
    progress::Set(world().prefs(), progress::SelectedLevel, level);
    Loading::LevelToLoad(world()) = ReplaySceneOf(level);
    world().LoadScene("Loading");
}

void LevelComplete::mGames() {
    world().application().OpenURL(kPublisherGamesLink);
}
