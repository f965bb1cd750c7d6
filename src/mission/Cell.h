#pragma once

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Where a nuclear cell is on its one-way road; the numbers are the editor's.
enum class CellState { Static = 1, Activated = 2, Charged = 3, Collected = 4 };

// The nuclear cell of a mission: the player walks into its trigger volume,
// starts charging it, holds out until it is charged and collects it, which
// completes the mission whatever the kill count. The prompts and the charge
// bar belong to the mission controller; the arrow to DirectionManager.
class Cell : public engine::Component {
public:
    CellState State = CellState::Static;                   // set in the editor, then by the cell
    engine::GameObject* ParticleActive = nullptr;          // effect shown once charged
    engine::GameObject* ParticleCharging = nullptr;        // effect shown while charging
    engine::GameObject* CellObj = nullptr;                 // the visible model, a child: spins, bobs, hides
    engine::Text* TimerText = nullptr;                     // not read
    static Cell* instance;                                 // the cell of the running mission, set at start
    engine::AudioSource* ASource = nullptr;                // the cell's own source, taken at start
    std::shared_ptr<const engine::AudioClip> ChargeClip;   // charging starts
    std::shared_ptr<const engine::AudioClip> ChargeLoop;   // loops while charging
    std::shared_ptr<const engine::AudioClip> ReadyClip;    // charge complete; heard at the camera
    std::shared_ptr<const engine::AudioClip> CollectClip;  // collected
    bool collected = false;                                // set when collected
    float ChargeTime = 120;                                // seconds of game time a charge takes
    float timeleft = 0;                                    // seconds of charging left
    engine::GameObject* CellRegionNPCs = nullptr;          // defending group, optional: woken by charging

    // State changes; each is refused, with a log line, outside the state it leaves.
    void StartCharging();  // Static -> Activated
    void CellReady();      // Activated -> Charged
    void Collect();        // Charged -> Collected: completes the mission

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Contacts of the player with the cell's trigger volume.
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

private:
    void Charging();  // one frame of charging
    void PlayReadyClipAtCamera();
    bool Refused(CellState expected, const char* operation) const;
    void Spin(float dt) const;
};
