#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "scenes/Content.h"
#include "scenes/LevelContent.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/WeaponSelectionScene.h"

namespace selectiontest {

inline constexpr float kStep = 0.05f;  // exact enough that 0.2 s of tab rise is four frames

inline std::filesystem::path Asset(const char* name) {
    return std::filesystem::path(COMMANDO_ASSETS_DIR) / name;
}

// The shipped content, so that the screens are tested with what the player gets.
inline const WeaponContent& Weapons() {
    static const WeaponContent weapons = LoadWeapons(Asset("weapons.toml"));
    return weapons;
}
inline const LevelContent& Levels() {
    static const LevelContent levels = LoadLevels(Asset("levels.toml"), 20);
    return levels;
}

// A world with the weapon screen and the mission selection at their build
// positions and empty scenes where they lead. The ad and audio managers are
// there only when a test asks for them.
class SelectionFixture : public ::testing::Test {
protected:
    SelectionFixture() {
        engine::Log::SetStderrEnabled(false);
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.RegisterScene("WeaponSelection", 2,
                            [](engine::World& w) { BuildWeaponSelectionScene(w, Weapons()); });
        world.RegisterScene("LevelSelection", 3,
                            [](engine::World& w) { BuildLevelSelectionScene(w, Levels()); });
        world.RegisterScene("Loading", 4, [](engine::World&) {});
    }
    ~SelectionFixture() override { engine::Log::SetStderrEnabled(true); }

    // As the boot scene leaves it: surviving, with the menu already requested.
    AdManager& AddAdManager() {
        AdManager& ads = world.CreateObject("AdManager").AddComponent<AdManager>();
        ads.IsMenuLoaded = true;
        return ads;
    }
    // With the music muted, as the loading screen and the result screens leave it.
    engine::AudioSource& AddMutedMusic() {
        engine::GameObject& o = world.CreateObject("AudioManager");
        engine::AudioSource& music = o.AddComponent<engine::AudioSource>();
        o.AddComponent<engine::AudioSource>();
        o.AddComponent<AudioManager>();
        music.mute = true;
        return music;
    }

    // Loads the scene and runs its first frame.
    void Open(const char* scene) {
        world.LoadScene(scene);
        Frames(1);
        ASSERT_EQ(world.activeScene().name(), scene);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kStep);
    }

    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    // As a player would: only a shown, pressable button reacts.
    void Press(const std::string& path) {
        engine::Button* button = Object(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << " is no button";
        EXPECT_TRUE(button->Press()) << path << " is not pressable";
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    std::string Text(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }

    engine::CapturingSink log;
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

}  // namespace selectiontest
