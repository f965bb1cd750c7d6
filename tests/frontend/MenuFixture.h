#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "frontend/ExitPopUp.h"
#include "frontend/Menu.h"
#include "frontend/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "scenes/MenuScene.h"

namespace menutest {

// A hundredth of a second, so that the tween times fall on whole frames.
inline constexpr float kStep = 0.01f;

// A world with the menu scene at its build position and an empty weapon
// screen. The ad manager is there only when a test asks for it.
class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        engine::Log::SetStderrEnabled(false);
        world.RegisterScene("Menu", 1, BuildMenuScene);
        world.RegisterScene("WeaponSelection", 2, [](engine::World&) {});
    }
    ~MenuFixture() override { engine::Log::SetStderrEnabled(true); }

    // An ad manager as the boot scene leaves it: surviving, with the menu already requested.
    AdManager& AddAdManager(std::string exitLink) {
        AdManager& ads = world.CreateObject("AdManager").AddComponent<AdManager>();
        ads.IsMenuLoaded = true;
        ads.ExitLink = std::move(exitLink);
        return ads;
    }

    // An audio manager with a sound list of seven distinct clips.
    AudioManager& AddAudioManager() {
        engine::GameObject& object = world.CreateObject("AudioManager");
        object.AddComponent<engine::AudioSource>();
        object.AddComponent<engine::AudioSource>();
        AudioManager& audio = object.AddComponent<AudioManager>();
        for (int i = 0; i <= 6; ++i) {
            audio.SoundClips.push_back(
                std::make_shared<engine::AudioClip>(engine::AudioClip{"sound" + std::to_string(i), 1}));
        }
        return audio;
    }

    // The entry of the sound list that `action` started, or -1 when it started none.
    template <class F>
    int SoundOf(F&& action) {
        AudioManager* audio = AudioManager::instance;
        if (!audio) throw std::runtime_error("no audio manager");
        engine::AudioSource& sounds = *audio->Sources.at(1);
        const int before = sounds.playCount();
        action();
        if (sounds.playCount() != before + 1) return -1;
        for (size_t i = 0; i < audio->SoundClips.size(); ++i) {
            if (sounds.playingClip() == audio->SoundClips[i].get()) return static_cast<int>(i);
        }
        return -1;
    }

    // Loads the menu and runs its first frame.
    void OpenMenu() {
        world.LoadScene("Menu");
        Frames(1);
        menu = world.FindObjectOfType<Menu>();
        ASSERT_NE(menu, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kStep);
    }
    void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    // A missing object fails the test that asked for it.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    // Presses as a player would: only a shown, pressable button reacts.
    void Press(const std::string& path) {
        engine::Button* button = Object(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << " is no button";
        EXPECT_TRUE(button->Press()) << path << " is not pressable";
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    void BackKey() {
        world.input().FeedBackKey();
        Frames(1);
    }

    engine::CapturingSink log;
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    Menu* menu = nullptr;
};

}  // namespace menutest
