#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

class InputRecord;
class Movement;

// How the eye sways as the player walks: down and up once a step, and left
// and right once a stride of two steps, measured by the ground walked, so a
// faster gait bobs faster. The sway, 0..1, scales it all: nothing standing
// still or in the air.
struct HeadBob {
    float stepLength = 0.75f;  // metres walked per step
    float height = 0.025f;     // metres the eye dips in mid-step at full sway
    float sideways = 0.015f;   // metres the eye leans to each side at full sway
    float crouched = 0.5f;     // share of the sway left while crouching

    // The eye's offset in the camera's own axes (x right, y up), `walked`
    // metres into the walk at `sway` of the full bob.
    engine::Vec3 Offset(float walked, float sway) const;
    // The sway a gait asks for: the speed over the ground against the walking
    // speed, at most 1, and less crouched.
    float SwayFor(float groundSpeed, float walkSpeed, bool crouching) const;
};

// The player's main camera: what it looks through and where its weapons hang.
class CameraRig : public engine::Component {
public:
    static CameraRig* main;

    engine::GameObject* weaponObj = nullptr;  // holds the weapon manager; set by the scene
    const InputRecord* input = nullptr;       // whose aiming down the sights zooms the view; set by the scene
    float fieldOfView = 65;                   // degrees, vertical
    float zoomFieldOfView = 40;               // degrees, aiming down the sights

    const Movement* movement = nullptr;  // whose walk bobs the eye; set by the scene
    HeadBob bob;

    // What the camera sees through now: zoomed while the player aims down the sights.
    float currentFieldOfView() const;
    // The eye's sway now, in the camera's own axes. Only what is seen sways:
    // shots still leave from the camera itself, so the bob never costs a hit.
    engine::Vec3 bobOffset() const { return bobOffset_; }
    engine::Vec3 eyePosition() const;  // where the view is drawn from: the camera, swayed and shaken

    // Shakes the view, `strength` 0..1 (a blast at the player's feet: 1). The
    // strongest shake under way wins; it dies away over a moment. Like the
    // bob, only what is seen shakes.
    void Shake(float strength);
    float shaking() const { return shake_; }                   // the shake left now, 0..1
    engine::Vec3 shakeOffset() const { return shakeOffset_; }  // in the camera's own axes, metres

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;  // after the frame's steps: the walk is known
    void OnDestroy() override;

private:
    float sway_ = 0;           // eases toward what the gait asks, so a stop settles the eye
    engine::Vec3 bobOffset_;   // metres
    engine::Vec3 weaponRest_;  // where the weapons hang without the sway
    float shake_ = 0;
    engine::Vec3 shakeOffset_;
};

}  // namespace kit
