#include "mission/Cell.h"

#include <cmath>
#include <string>
#include <vector>

#include "mission/DirectionManager.h"
#include "mission/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Physics.h"

Cell* Cell::instance = nullptr;

namespace {

constexpr float kDefaultChargeTime = 120;  // seconds, for a cell whose own time is no time at all
constexpr float kSpinSpeed = 20;           // degrees per second, given twice a frame while charging
constexpr float kBobHeight = 0.006f;       // metres a frame at the top of the swing
constexpr float kBobRate = 2;              // radians of the swing per second of game time

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void ShowArrow(bool show) {
    if (DirectionManager::instance) DirectionManager::instance->ShowArrow(show);
}

GameManager* Mission(const char* operation) {
    if (!GameManager::instance)
        engine::Log::Error(std::string("Cell.") + operation + ": no mission is running");
    return GameManager::instance;
}

// The defenders are woken, not merely shown: they come for the player
// wherever he stands in their region.
void WakeDefenders(engine::GameObject& group) {
    group.SetActive(true);
    std::vector<engine::GameObject*> pending{&group};
    while (!pending.empty()) {
        engine::GameObject* object = pending.back();
        pending.pop_back();
        for (kit::EnemyBrain* brain : object->GetComponents<kit::EnemyBrain>())
            brain->huntPlayer = true;
        pending.insert(pending.end(), object->children().begin(), object->children().end());
    }
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void Cell::Start() {
    instance = this;
    SetShown(ParticleCharging, false);
    SetShown(ParticleActive, false);
    if (!std::isfinite(ChargeTime) || ChargeTime < 0) {
        engine::Log::Error("Cell: " + gameObject().Path() + " has charge time " + std::to_string(ChargeTime) +
                           "; it charges in " + std::to_string(kDefaultChargeTime) + " s");
        ChargeTime = kDefaultChargeTime;
    }
    timeleft = ChargeTime;
    ASource = gameObject().GetComponent<engine::AudioSource>();
    if (!ASource) ASource = &gameObject().AddComponent<engine::AudioSource>();
}

void Cell::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- player contact

void Cell::OnTriggerEnter(engine::GameObject& other) {
    if (other.tag != "Player" || State != CellState::Static) return;
    if (GameManager* mission = Mission("OnTriggerEnter")) SetShown(mission->CellActivator, true);
}

// Each prompt stops the game until it is pressed, so a stay asks only once.
void Cell::OnTriggerStay(engine::GameObject& other) {
    if (other.tag != "Player" || State == CellState::Collected) return;
    GameManager* mission = Mission("OnTriggerStay");
    if (!mission) return;
    if (State == CellState::Static) {
        SetShown(mission->CellActivator, true);
        mission->PauseForAction(true);
    } else {
        ShowArrow(false);
    }
    if (!collected && State == CellState::Charged) {
        SetShown(mission->CollectText, false);
        SetShown(mission->CellCollector, true);
        mission->PauseForAction(true);
    }
}

// Collecting switches the collider off, which the physics reports as a leave
// on its next step; the arrow stays down for good then.
void Cell::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "Player" || State == CellState::Activated || State == CellState::Collected) return;
    ShowArrow(true);
}

// ---------------------------------------------------------------- state changes

bool Cell::Refused(CellState expected, const char* operation) const {
    if (State == expected) return false;
    engine::Log::Warning(std::string("Cell.") + operation + ": the cell is in state " +
                         std::to_string(static_cast<int>(State)) + ", not " +
                         std::to_string(static_cast<int>(expected)) + "; nothing changes");
    return true;
}

void Cell::StartCharging() {
    if (Refused(CellState::Static, "StartCharging")) return;
    GameManager* mission = Mission("StartCharging");
    if (mission) mission->PauseForAction(false);
    if (ASource) ASource->PlayOneShot(ChargeClip);
    SetShown(ParticleCharging, true);
    State = CellState::Activated;
    ShowArrow(false);
    if (mission) SetShown(mission->chargingHUD, true);
    if (CellRegionNPCs) WakeDefenders(*CellRegionNPCs);
}

void Cell::CellReady() {
    if (Refused(CellState::Activated, "CellReady")) return;
    engine::Log::Info("ActivateCell");
    if (ASource) ASource->Stop();
    PlayReadyClipAtCamera();
    ShowArrow(true);
    State = CellState::Charged;
    SetShown(ParticleCharging, false);
    SetShown(ParticleActive, true);
    if (GameManager* mission = Mission("CellReady")) {
        SetShown(mission->chargingHUD, false);
        SetShown(mission->CollectText, true);
    }
}

void Cell::Collect() {
    if (Refused(CellState::Charged, "Collect")) return;
    GameManager* mission = Mission("Collect");
    if (mission) mission->PauseForAction(false);
    engine::Log::Info("CollectCell");
    if (auto* collider = gameObject().GetComponent<kit::BoxCollider>()) {
        collider->SetEnabled(false);
    } else {
        engine::Log::Warning("Cell.Collect: " + gameObject().Path() + " has no collider to switch off");
    }
    State = CellState::Collected;
    collected = true;
    SetShown(CellObj, false);
    if (ASource) {
        ASource->loop = false;
        ASource->PlayOneShot(CollectClip);
    }
    if (kit::NpcRegistry::instance) {
        for (kit::EnemyBrain* npc : kit::NpcRegistry::instance->npcs) {
            if (npc) npc->huntPlayer = false;
        }
    }
    SetShown(CellRegionNPCs, false);
    if (mission) mission->LevelCompleted();
}

// ---------------------------------------------------------------- charging

void Cell::Update() {
    if (State == CellState::Activated) Charging();
}

void Cell::Charging() {
    const engine::Time& time = world().time();
    const float dt = time.deltaTime;
    Spin(dt);
    if (ASource && !ASource->isPlaying()) {
        ASource->clip = ChargeLoop;
        ASource->loop = true;
        ASource->Play();
    }
    timeleft -= dt;
    if (timeleft <= 0) {
        timeleft = 0;
        CellReady();
    }
    if (State != CellState::Activated) return;
    // The bob is added a frame at a time; a stopped game adds none, or the
    // cell would drift off while the pause panel is up.
    if (CellObj && dt > 0) {
        engine::Vec3 position = CellObj->transform().position();
        position.y += kBobHeight * static_cast<float>(std::sin(kBobRate * time.time));
        CellObj->transform().SetPosition(position);
    }
    Spin(dt);
}

void Cell::Spin(float dt) const {
    if (CellObj) CellObj->transform().RotateWorld(engine::Vec3::Up(), kSpinSpeed * dt);
}

// The charge-complete chime is heard where the player is, not at the cell.
void Cell::PlayReadyClipAtCamera() {
    if (!ReadyClip) return;
    engine::Vec3 at =
        kit::CameraRig::main ? kit::CameraRig::main->transform().position() : transform().position();
    engine::GameObject& voice = world().CreateObject("ReadyClip");
    voice.transform().SetPosition(at);
    voice.AddComponent<engine::AudioSource>().PlayOneShot(ReadyClip);
    if (ReadyClip->length > 0) {
        Invoke("DropReadyClip", ReadyClip->length, [this, &voice, alive = voice.Lifetime()] {
            if (!alive.expired()) world().Destroy(voice);
        });
    }
}
