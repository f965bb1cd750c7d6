#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/WorldFixture.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"
#include "platform/kit/WeaponManager.h"

namespace kittest {

using enginetest::kFrame;

// Stands in for the mission: writes every report into `calls` and answers
// the questions from its fields. Installed for as long as it lives.
class FakeMission : public kit::MissionHooks {
public:
    FakeMission() { current = this; }
    ~FakeMission() override {
        if (current == this) current = nullptr;
    }

    std::vector<std::string> calls;  // "UpdateHealth", "Changeweapon next", "SetAmmoDisplay 30 90", ...
    bool playerDead = false;
    engine::GameObject* enemyIndicator = nullptr;
    engine::GameObject* canvasMain = nullptr;

    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void EnemyKilled() override { calls.push_back("EnemyKilled"); }
    void HeadShot() override { calls.push_back("HeadShot"); }
    void UpdateHealth() override { calls.push_back("UpdateHealth"); }
    void ShowSavePopup() override { calls.push_back("ShowSavePopup"); }
    void Changeweapon(bool next) override {
        calls.push_back(next ? "Changeweapon next" : "Changeweapon previous");
    }
    void UpdateGrenadeText() override { calls.push_back("UpdateGrenadeText"); }
    void SetAmmoDisplay(int magazine, int reserve) override {
        calls.push_back("SetAmmoDisplay " + std::to_string(magazine) + " " + std::to_string(reserve));
    }
    bool PlayerDead() const override { return playerDead; }
    engine::GameObject* EnemyIndicator() const override { return enemyIndicator; }
    engine::GameObject* CanvasMain() const override { return canvasMain; }
};

// A mission scene in miniature: the world, its physics and a fake mission.
class KitTest : public enginetest::WorldTest {
protected:
    KitTest() { engine::Log::SetStderrEnabled(false); }
    ~KitTest() override { engine::Log::SetStderrEnabled(true); }

    // A solid (or trigger) box of the given size centred at `centre`.
    kit::BoxCollider& Box(std::string name, engine::Vec3 centre, engine::Vec3 size, bool isTrigger = false) {
        engine::GameObject& o = world.CreateObject(std::move(name));
        o.transform().SetLocalPosition(centre);
        return o.AddComponent<kit::BoxCollider>(size, isTrigger);
    }
    // A floor whose top is at height 0.
    kit::BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    FakeMission mission;
    engine::GameObject& physicsObject = world.CreateObject("Physics");
    kit::PhysicsWorld& physics = physicsObject.AddComponent<kit::PhysicsWorld>();
};

// The player standing at the origin looking north through a camera at eye
// height, the weapon manager under it; the saved keys give each slot the
// first weapon a test puts among its candidates.
class ArmedPlayerTest : public KitTest {
protected:
    ArmedPlayerTest() {
        for (const char* key : {"SelWeapon1", "SelWeapon2", "SelWeapon3"})
            store.SetInt(key, 1);
        body.tag = "Player";
        camera.transform().SetLocalPosition({0, 1.6f, 0});
        manager.aim = &camera.transform();
    }

    engine::GameObject& body = world.CreateObject("Player");
    kit::Player& player = body.AddComponent<kit::Player>();
    engine::GameObject& camera = world.CreateObject("Camera", &body);
    engine::GameObject& weapons = world.CreateObject("Weapons", &camera);
    kit::WeaponManager& manager = weapons.AddComponent<kit::WeaponManager>();
};

}  // namespace kittest
