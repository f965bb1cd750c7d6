#pragma once

#include <string>

#include "FrontendFixture.h"
#include "ads/AdManager.h"
#include "mission/GameManager.h"
#include "platform/kit/MissionHooks.h"
#include "progress/Keys.h"
#include "scenes/Content.h"
#include "scenes/LoadingScene.h"
#include "scenes/ResultScenes.h"
#include "scenes/Scenes.h"

namespace fronttest {

// Both result screens at their build positions, the real loading screen, and
// stand-ins for the rest: the mission scenes hold a bare mission controller,
// enough to count a mission's kills and head shots.
class ResultsFixture : public FrontendFixture {
protected:
    ResultsFixture() {
        for (int n = 1; n <= 20; ++n) {
            rewards.reward.push_back(100 * n + 7);
            rewards.bonus.push_back(10 * n + 3);
        }
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.RegisterScene("WeaponSelection", buildorder::WeaponSelection, [](engine::World&) {});
        world.RegisterScene("Loading", buildorder::Loading, BuildLoadingScene);
        const int themes[] = {buildorder::Theme1, buildorder::Theme2, buildorder::Theme3};
        for (int i = 0; i < 3; ++i) {
            world.RegisterScene("Theme" + std::to_string(i + 1), themes[i], [](engine::World& w) {
                w.CreateObject("GameManager").AddComponent<GameManager>();
            });
        }
        world.RegisterScene("LevelComplete", buildorder::LevelComplete,
                            [this](engine::World& w) { BuildLevelCompleteScene(w, rewards); });
        world.RegisterScene("LevelFailed", buildorder::LevelFailed, BuildLevelFailedScene);
    }

    // Plays mission `level` to the given figures, then leaves it for `results`.
    void PlayMission(int level, int kills, int headShots, const std::string& results) {
        progress::Set(store, progress::SelectedLevel, level);
        Open("Theme1");
        for (int i = 0; i < kills; ++i)
            kit::MissionHooks::current->EnemyKilled();
        for (int i = 0; i < headShots; ++i)
            kit::MissionHooks::current->HeadShot();
        Open(results);
    }

    // An ad manager as the boot scene leaves it: surviving, with the menu already requested.
    void AddAdManager() {
        engine::GameObject& object = world.CreateObject("AdManager");
        object.AddComponent<AdManager>().IsMenuLoaded = true;
        Frames(1);
    }

    int Pref(const progress::IntKey& key) const { return progress::Get(store, key); }

    RewardContent rewards;  // mission n pays 100 n + 7 and a bonus of 10 n + 3
};

}  // namespace fronttest
