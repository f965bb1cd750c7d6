#include "platform/engine/TouchControls.h"

#include <algorithm>

namespace engine {

TouchControls::TouchControls() {
    for (const char* name : {"Joystick", "Touchpad", "GunSwipe"})
        AddControl(name);
}

void TouchControls::AddControl(std::string_view control) {
    Control& c = controls_[control];
    c.axes["Horizontal"];
    c.axes["Vertical"];
}

float TouchControls::GetAxis(std::string_view control, std::string_view axis) const {
    const Control* c = controls_.Find(control);
    const float* a = c ? c->axes.Find(axis) : nullptr;
    return a ? *a : 0.0f;
}

// Set every frame by the touch layer and the bot: the control and the axis
// are looked up, and made only when missing.
void TouchControls::SetAxis(std::string_view control, std::string_view axis, float value) {
    Control* c = controls_.Find(control);
    if (!c) {
        AddControl(control);
        c = controls_.Find(control);
    }
    c->axes[axis] = std::clamp(value, -1.0f, 1.0f);
}

void TouchControls::Reset(std::string_view control) {
    Control* c = controls_.Find(control);
    if (!c) return;
    for (auto& [name, value] : c->axes)
        value = 0;
    ++c->resets;
}

int TouchControls::ResetCount(std::string_view control) const {
    const Control* c = controls_.Find(control);
    return c ? c->resets : 0;
}

}  // namespace engine
