#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "frontend/AudioManager.h"
#include "frontend/Loading.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "scenes/AudioRig.h"

namespace fronttest {

// A step that binary fractions hold exactly, so that game time lands on whole delays.
inline constexpr float kStep = 1.0f / 64;

// A world for the screens between missions. Each test registers the scenes it
// needs.
class FrontendFixture : public ::testing::Test {
protected:
    FrontendFixture() { engine::Log::SetStderrEnabled(false); }
    ~FrontendFixture() override { engine::Log::SetStderrEnabled(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kStep);
    }
    void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
    // Opens a scene and runs its first frame.
    void Open(const std::string& scene) {
        world.LoadScene(scene);
        Frames(1);
    }
    std::string Scene() const { return world.activeScene().name(); }

    // The audio manager as the scene that carries it leaves it, after its first frame.
    AudioManager& AddAudio() {
        AudioManager& audio = BuildAudioRig(world);
        Frames(1);
        return audio;
    }
    static engine::AudioSource& Music() { return *AudioManager::instance->music(); }
    static engine::AudioSource& Sounds() { return *AudioManager::instance->Sources.at(1); }
    // The one-shot sound heard now, or "" when none plays.
    static std::string SoundPlaying() {
        const engine::AudioSource& s = Sounds();
        return s.isPlaying() && s.playingClip() ? s.playingClip()->name : "";
    }

    // A missing object fails the test that asked for it.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    std::string TextOf(const std::string& path) {
        engine::Text* text = Object(path).GetComponent<engine::Text>();
        if (!text) throw std::runtime_error(path + " is no label");
        return text->text;
    }
    // Presses as a player would: only a shown, pressable button reacts.
    void Press(const std::string& path) {
        engine::Button* button = Object(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << " is no button";
        EXPECT_TRUE(button->Press()) << path << " is not pressable";
    }

    engine::CapturingSink log;
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

}  // namespace fronttest
