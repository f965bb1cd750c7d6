#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class InputControl;

// Drag-to-look on the right half of the screen. The look value grows with the
// finger's lead over an anchor that trails it, up to 4 either way, and is
// written only in frames in which the finger moves.
class TouchDragControll : public engine::Component {
public:
    InputControl* InputControlComponent = nullptr;  // on the same object, taken at start
    bool Dragging = false;
    float X1 = 0, Y1 = 0;            // trailing anchor, fractions of screen width and height
    float X2 = 0, Y2 = 0;            // finger, same units
    float offsetX = 0, offsetY = 0;  // look values of the last move
    engine::Vec2 TouchPos;           // last finger position, pixels

protected:
    void Start() override;
    void Update() override;
};
