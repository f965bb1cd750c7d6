#pragma once

#include <string_view>

#include "platform/engine/ByName.h"

namespace engine {

// The on-screen touch controls read as named axes: the movement "Joystick",
// the look "Touchpad" and the weapon turntable "GunSwipe", each with a
// "Horizontal" and a "Vertical" axis in -1..1. The front end (or a script)
// pushes the axes; the game reads them and may reset a control to rest.
class TouchControls {
public:
    TouchControls();

    bool HasControl(std::string_view control) const { return controls_.Contains(control); }
    void AddControl(std::string_view control);
    // 0 for an unknown control or axis.
    float GetAxis(std::string_view control, std::string_view axis) const;
    // Clamped to -1..1; an unknown control is created.
    void SetAxis(std::string_view control, std::string_view axis, float value);
    // Releases the control: every axis back to 0.
    void Reset(std::string_view control);
    int ResetCount(std::string_view control) const;  // how often Reset was called

private:
    struct Control {
        ByName<float> axes;
        int resets = 0;
    };
    ByName<Control> controls_;
};

}  // namespace engine
