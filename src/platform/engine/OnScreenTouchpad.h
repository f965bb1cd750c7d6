#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {

// The look pad a phone's right thumb drags on: a widget of a canvas, shown or
// not, that a finger coming down on takes. While the finger drags, its speed
// pushes the control's "Horizontal" and "Vertical" axes (right and up
// positive), full at `fullSpeed` canvas units a second and more; resting, it
// pushes nothing, and lifting it lets the pad go. Like the stick, it writes
// the axes only while a finger holds it and once when it lets go, so the
// mouse or a gamepad may push the same control the rest of the time. A
// finger that came down on a button over the pad drags the view as well, as
// on a phone.
class OnScreenTouchpad : public Component {
public:
    std::string control = "Touchpad";  // the touch control it pushes
    float fullSpeed = 600;             // canvas units a second of finger for a full push

    bool held() const { return holding_; }  // a finger holds the pad

protected:
    void Update() override;
    void OnDisable() override;  // a hidden pad lets go

private:
    void Push(float horizontal, float vertical);

    bool holding_ = false;
    int finger_ = 0;  // the finger holding it, while `holding_`
};

}  // namespace engine
