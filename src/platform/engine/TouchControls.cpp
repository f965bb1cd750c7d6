#include "platform/engine/TouchControls.h"

#include <algorithm>

namespace engine {

TouchControls::TouchControls() {
    for (const char* name : {"Joystick", "Touchpad", "GunSwipe"}) AddControl(name);
}

void TouchControls::AddControl(std::string_view control) {
    Control& c = controls_.try_emplace(std::string(control)).first->second;
    c.axes.try_emplace("Horizontal", 0.0f);
    c.axes.try_emplace("Vertical", 0.0f);
}

float TouchControls::GetAxis(std::string_view control, std::string_view axis) const {
    auto c = controls_.find(control);
    if (c == controls_.end()) return 0;
    auto a = c->second.axes.find(axis);
    return a == c->second.axes.end() ? 0.0f : a->second;
}

// Set every frame by the touch layer and the bot: the control and the axis
// are looked up, and made only when missing.
void TouchControls::SetAxis(std::string_view control, std::string_view axis, float value) {
    auto c = controls_.find(control);
    if (c == controls_.end()) {
        AddControl(control);
        c = controls_.find(control);
    }
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    std::map<std::string, float, std::less<>>& axes = c->second.axes;
    if (auto a = axes.find(axis); a != axes.end()) {
        a->second = clamped;
    } else {
        axes.emplace(std::string(axis), clamped);
    }
}

void TouchControls::Reset(std::string_view control) {
    auto c = controls_.find(control);
    if (c == controls_.end()) return;
    for (auto& [name, value] : c->second.axes) value = 0;
    ++c->second.resets;
}

int TouchControls::ResetCount(std::string_view control) const {
    auto c = controls_.find(control);
    return c == controls_.end() ? 0 : c->second.resets;
}

}  // namespace engine
