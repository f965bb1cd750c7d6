#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace enginetest {

inline constexpr float kFrame = 1.0f / 60;

// Every object in the world, children included: what a pool that makes nothing keeps level.
inline int CountObjects(const engine::World& world) {
    int count = 0;
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
        ++count;
        for (const engine::GameObject* child : o.children())
            walk(*child);
    };
    for (const engine::GameObject* root : world.RootObjects())
        walk(*root);
    return count;
}

// A world with an in-memory store and a scripted device, stepped by hand.
class WorldTest : public ::testing::Test {
protected:
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i)
            world.Step(seconds);
    }

    std::vector<std::string> journal;  // declared before the world: teardown still writes to it
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

// Writes every hook it receives, tagged with its name, into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnPostRender() override { Note("OnPostRender"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(tag_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

}  // namespace enginetest
