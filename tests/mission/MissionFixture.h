#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mission/GameManager.h"
#include "mission/InputControl.h"
#include "mission/SaveGame.h"
#include "mission/TouchDragControll.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "platform/prefs/Store.h"
#include "progress/Keys.h"

namespace missiontest {

// A step that binary fractions hold exactly, so that game time lands on
// whole delays (1.5 s is 96 steps) instead of a rounding error either side.
inline constexpr float kStep = 1.0f / 64;
inline constexpr int kMissionBuildIndex = 5;

// A world holding one mission scene ("Theme1") built the way the scene
// wiring builds it: the controller with its HUD and popups, twenty level
// objects and start poses, the player, the camera and a weapon manager with
// a rifle, a pistol, a knife and grenades. The results, failed and menu
// scenes are empty stand-ins.
class MissionTest : public ::testing::Test {
protected:
    MissionTest() {
        engine::Log::SetStderrEnabled(false);
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.RegisterScene("LevelComplete", 7, [](engine::World&) {});
        world.RegisterScene("LevelFailed", 8, [](engine::World&) {});
        world.RegisterScene("Theme1", kMissionBuildIndex, [this](engine::World&) { BuildMission(); });
        for (const progress::IntKey& key :
             {progress::SelWeapon1, progress::SelWeapon2, progress::SelWeapon3}) {
            progress::Set(store, key, 1);
        }
    }
    ~MissionTest() override { engine::Log::SetStderrEnabled(true); }

    // How the next mission is built; set before StartMission.
    int storedLevel = 3;     // saved "SelectedLevel"
    bool testLevel = false;  // the controller's editor flag...
    int editorLevel = 0;     // ...and its editor SelectedLevel
    int grenades = 2;        // count of the first grenade weapon
    bool withInput = false;  // an InputControl on the player
    bool withDrag = false;   // and a TouchDragControll after it

    // Saves the chosen mission, opens the mission scene and runs its first frame.
    void StartMission() {
        progress::Set(store, progress::SelectedLevel, storedLevel);
        world.LoadScene("Theme1");
        Frames(1);
    }
    void Frames(int n, float seconds = kStep) {
        for (int i = 0; i < n; ++i)
            world.Step(seconds);
    }
    // Whole steps of game time at a time scale of 1.
    void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    kit::MissionHooks& hooks() { return *kit::MissionHooks::current; }
    std::string Scene() const { return world.activeScene().name(); }
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Shown(const engine::Component* widget) { return widget && Shown(&widget->gameObject()); }

    // The mission scene built last.
    GameManager* gm = nullptr;
    engine::GameObject* playerObject = nullptr;
    kit::Player* player = nullptr;
    kit::WeaponManager* weapons = nullptr;
    kit::Weapon* rifle = nullptr;
    kit::Weapon* pistol = nullptr;
    kit::Weapon* knife = nullptr;
    kit::Weapon* grenade = nullptr;
    SaveGame* countdown = nullptr;
    InputControl* input = nullptr;
    TouchDragControll* drag = nullptr;

    engine::CapturingSink log;
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};

private:
    template <class T, class... Args>
    T& Widget(const char* name, engine::GameObject* parent, bool shown, Args&&... args) {
        engine::GameObject& object = world.CreateObject(name, parent);
        object.SetActive(shown);
        return object.AddComponent<T>(std::forward<Args>(args)...);
    }
    engine::GameObject* Panel(const char* name, engine::GameObject* parent = nullptr, bool shown = false) {
        engine::GameObject& object = world.CreateObject(name, parent);
        object.SetActive(shown);
        return &object;
    }
    kit::Weapon& MakeWeapon(const char* name, int ammo, int maxAmmo) {
        kit::Weapon& weapon = Widget<kit::Weapon>(name, &weapons->gameObject(), true);
        weapon.weaponName = name;
        weapon.ammo = ammo;
        weapon.maxAmmo = maxAmmo;
        return weapon;
    }

    void BuildMission() {
        engine::GameObject& controller = world.CreateObject("GameManager");
        gm = &controller.AddComponent<GameManager>();
        gm->testLevel = testLevel;
        gm->SelectedLevel = editorLevel;

        engine::GameObject* canvas = Panel("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        gm->CanvasMain = canvas;
        gm->HUD = Panel("HUD", canvas, true);
        gm->AmmoText = &Widget<engine::Text>("AmmoText", gm->HUD, true);
        gm->HealthText = &Widget<engine::Text>("HealthText", gm->HUD, true);
        gm->HealthBarFill = &Widget<engine::Image>("HealthBar", gm->HUD, true);
        gm->curwepIcon = &Widget<engine::Image>("CurrentWeapon", gm->HUD, true, "rifle");
        gm->nextwepIcon = &Widget<engine::Image>("NextWeapon", gm->HUD, true, "pistol");
        gm->wepSprites = {"rifle", "pistol", "knife"};
        gm->WepSrpites2 = {"pistol", "rifle", "pistol"};
        gm->grenadeCountText = &Widget<engine::Text>("GrenadeCount", gm->HUD, true);
        gm->targetText = &Widget<engine::Text>("Target", gm->HUD, true);
        gm->RefillCircle = &Widget<engine::Image>("RefillCircle", gm->HUD, true);
        // The cell's prompts wait with the HUD hidden, so they sit beside it.
        gm->CellActivator = &Widget<engine::Image>("CellActivator", canvas, true);
        gm->CellCollector = &Widget<engine::Image>("CellCollector", canvas, true);
        for (engine::Image* prompt : {gm->CellActivator, gm->CellCollector}) {
            prompt->gameObject().AddComponent<engine::Button>().AddListener([this] { gm->cellActions(); });
        }
        gm->chargingHUD = Panel("ChargingHUD", gm->HUD);
        gm->ChargeStatus = &Widget<engine::Image>("ChargeStatus", gm->chargingHUD, true);
        gm->CollectText = Panel("CollectText", gm->HUD);
        gm->EnemyIndicator = Panel("EnemyIndicator", gm->HUD);
        gm->headShotAnimObj = Panel("HeadShot", gm->HUD);
        gm->grenedeHelpTextAnim = Panel("GrenadeHint", gm->HUD);
        gm->PausePanel = Panel("PausePanel", canvas);
        gm->FadeImage = &Widget<engine::Image>("Fade", canvas, true);
        gm->SavePopUp = Panel("SavePopUp", canvas);
        countdown = &gm->SavePopUp->AddComponent<SaveGame>();
        countdown->bar = &Widget<engine::Image>("Bar", gm->SavePopUp, true);
        gm->watchVideoForGrenadePopUp = Panel("GrenadeVideo", canvas);
        gm->MissionCompleteObj = Panel("MissionComplete", canvas);
        gm->Level1Help = Panel("LevelHelp", canvas);
        gm->Help1 = Panel("Help1", canvas);
        gm->Help2 = Panel("Help2", canvas);
        gm->Help3 = Panel("Help3", canvas);
        gm->Help4 = Panel("Help4", canvas);

        for (int mission = 1; mission <= 20; ++mission) {
            std::string n = std::to_string(mission);
            gm->Levels.push_back(Panel(("Level" + n).c_str(), nullptr, true));
            engine::GameObject& start = world.CreateObject("Start" + n);
            start.transform().SetLocalPosition({10.0f * mission, 0, 0});
            start.transform().SetLocalRotation(engine::Quat::Euler(0, 10.0f * mission, 0));
            gm->PlayerPos.push_back(&start.transform());
        }

        playerObject = Panel("Player");
        playerObject->tag = "Player";
        player = &playerObject->AddComponent<kit::Player>();
        gm->Player = playerObject;
        if (withInput || withDrag) input = &playerObject->AddComponent<InputControl>();
        if (withDrag) drag = &playerObject->AddComponent<TouchDragControll>();

        engine::GameObject* camera = Panel("Camera", playerObject, true);
        kit::CameraRig& rig = camera->AddComponent<kit::CameraRig>();
        rig.weaponObj = Panel("Weapons", camera, true);
        weapons = &rig.weaponObj->AddComponent<kit::WeaponManager>();
        rifle = &MakeWeapon("Rifle", 90, 180);
        pistol = &MakeWeapon("Pistol", 40, 100);
        knife = &MakeWeapon("Knife", 0, 0);
        knife->meleeSwingDelay = 0.3f;
        grenade = &MakeWeapon("Grenade", grenades, 3);
        grenade->doesNotReload = true;
        weapons->primaryCandidates = {rifle};
        weapons->secondaryCandidates = {pistol};
        weapons->meleeCandidates = {knife};
        weapons->grenadeOrder = {grenade};
    }
};

}  // namespace missiontest
