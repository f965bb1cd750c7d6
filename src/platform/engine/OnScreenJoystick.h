#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RectTransform;

// The movement stick a thumb pushes on a phone, on a widget of a canvas (its
// base) with a knob widget under it. A finger that comes down on the base
// takes the stick: its offset from the base's centre pushes the control's
// "Horizontal" and "Vertical" axes, up to full at `radius` units in any
// direction, and lifting it lets the stick go. It writes the axes only while a
// finger holds it and once when it lets go, so a keyboard, a gamepad or a
// script may push the same control the rest of the time; the knob shows
// whatever pushed it. A reset of the control by the game (a pause) releases
// the finger as well: it pushes nothing more until it is lifted.
class OnScreenJoystick : public Component {
public:
    // ------------------------------------------------------------ set by the scene
    std::string control = "Joystick";  // the touch control it pushes
    RectTransform* knob = nullptr;     // moved with the stick; a child of the base
    float radius = 80;                 // the base's units from its centre to a full push

    // ------------------------------------------------------------ the stick's rule
    // The axes for a finger `offset` units from the centre: the offset over the
    // radius, pulled back to the rim when it reaches past it, so that no axis
    // leaves -1..1 and a diagonal is no stronger than straight ahead.
    static Vec2 Deflection(Vec2 offset, float radius);

    bool held() const { return holding_; }  // a finger holds the stick

protected:
    void Start() override;
    void Update() override;      // follows the fingers
    void LateUpdate() override;  // the knob shows the axes, whoever pushed them
    void OnDisable() override;   // a hidden stick lets go, and its knob rests

private:
    void Push(Vec2 deflection);
    void LetGo();
    void PlaceKnob(Vec2 deflection);

    bool holding_ = false;
    int finger_ = 0;        // the finger holding it, while `holding_`
    bool ignored_ = false;  // the finger was released by a reset and still rests on the glass
    int resetsSeen_ = 0;    // the control's resets counted so far
};

}  // namespace engine
