#include "platform/desktop/KeyboardMouse.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/UiDrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/Movement.h"

namespace desktop {

namespace {

struct Push {
    const char* key;
    float x, y;  // the joystick's push
};
constexpr Push kMovement[] = {{"W", 0, 1},  {"Up", 0, 1},    {"S", 0, -1}, {"Down", 0, -1},
                              {"A", -1, 0}, {"Left", -1, 0}, {"D", 1, 0},  {"Right", 1, 0}};

const Push* MovementKey(std::string_view name) {
    for (const Push& push : kMovement) {
        if (name == push.key) return &push;
    }
    return nullptr;
}

// The topmost shown, pressable button bound to the key.
engine::Button* BoundButton(engine::World& world, std::string_view key) {
    const UiDrawList list = UiDrawList::Collect(world);
    for (auto item = list.items().rbegin(); item != list.items().rend(); ++item) {
        if (!item->button || item->button->gameObject().GetComponent<engine::KeyBinding>() == nullptr)
            continue;
        if (&item->button->gameObject() != item->object)
            continue;  // the button's own widget, not a label of it
        const auto& keys = item->button->gameObject().GetComponent<engine::KeyBinding>()->keys;
        if (std::find(keys.begin(), keys.end(), key) != keys.end() && item->button->Pressable())
            return item->button;
    }
    return nullptr;
}

}  // namespace

bool KeyboardMouse::Key(engine::World& world, std::string_view name, bool down) {
    if (MovementKey(name)) {
        if (down) {
            movementKeys_.emplace(name);
        } else if (auto found = movementKeys_.find(name); found != movementKeys_.end()) {
            movementKeys_.erase(found);
        }
        return true;
    }
    // The pad's X reloads, unless a shown button takes it (the cell's prompts do).
    const bool reload =
        name == "R" || (name == "Pad X" && !held_.contains(name) && (!down || !BoundButton(world, name)));
    if (reload) {
        world.input().FeedButton("Reload", down);
        return true;
    }
    if (!down) {
        auto found = held_.find(name);
        if (found == held_.end()) return false;
        const Held held = found->second;
        held_.erase(found);
        if (!held.alive.expired()) held.button->Release(true);
        return true;
    }
    if (held_.contains(name)) return true;  // a key held down repeats nothing
    engine::Button* button = BoundButton(world, name);
    if (!button || !button->PointerDown()) return false;
    held_.emplace(std::string(name), Held{button, button->gameObject().Lifetime()});
    return true;
}

void KeyboardMouse::MouseMotion(float dx, float dy) {
    motion_ = motion_ + engine::Vec2{dx, dy};
}

void KeyboardMouse::Sticks(engine::Vec2 move, engine::Vec2 look) {
    constexpr float kDeadZone = 0.15f;
    auto live = [](engine::Vec2 v) { return v.Length() < kDeadZone ? engine::Vec2{} : v; };
    moveStick_ = live(move);
    lookStick_ = live(look);
}

void KeyboardMouse::Release(engine::World& world) {
    for (auto& [key, held] : held_) {
        if (!held.alive.expired()) held.button->Release(false);
    }
    held_.clear();
    movementKeys_.clear();
    yawToTurn_ = pitchToTurn_ = 0;
    motion_ = moveStick_ = lookStick_ = {};
    if (walking_) world.touchControls().Reset("Joystick");
    if (looking_) world.touchControls().Reset("Touchpad");
    walking_ = looking_ = false;
}

void KeyboardMouse::Feed(engine::World& world, float frameSeconds) {
    float x = 0, y = 0;
    for (const std::string& key : movementKeys_) {
        const Push* push = MovementKey(key);
        x += push->x;
        y += push->y;
    }
    x += moveStick_.x;
    y += moveStick_.y;
    // Written only while the keys, the sticks or the mouse move something, and once when
    // they stop, so that a finger on the on-screen controls keeps them the rest of the time.
    engine::TouchControls& controls = world.touchControls();
    const bool walking = !movementKeys_.empty() || moveStick_.Length() > 0;
    if (walking || walking_) {
        controls.SetAxis("Joystick", "Horizontal", std::clamp(x, -1.0f, 1.0f));
        controls.SetAxis("Joystick", "Vertical", std::clamp(y, -1.0f, 1.0f));
        walking_ = walking;
    }

    const engine::Input& input = world.input();
    const float degrees = degreesPerPixel * input.mouseSensitivity;
    yawToTurn_ += motion_.x * degrees;
    pitchToTurn_ += (input.invertLook ? -motion_.y : motion_.y) * degrees;
    motion_ = {};

    if (yawToTurn_ == 0 && pitchToTurn_ == 0 && lookStick_.Length() == 0 && !looking_) return;
    // The touchpad at full deflection turns the view at the movement's look speed.
    const kit::Movement* movement = world.FindObjectOfType<kit::Movement>();
    const float fullTurn = (movement ? movement->lookSpeed : 0) * frameSeconds;
    if (fullTurn <= 0) {
        yawToTurn_ = pitchToTurn_ = 0;
        return;
    }
    const float yaw = std::clamp(yawToTurn_ / fullTurn, -1.0f, 1.0f);
    const float pitch = std::clamp(pitchToTurn_ / fullTurn, -1.0f, 1.0f);
    yawToTurn_ -= yaw * fullTurn;
    pitchToTurn_ -= pitch * fullTurn;
    // The touchpad's vertical axis looks up, as the stick's does; the mouse's motion runs down.
    const float horizontal = std::clamp(yaw + lookStick_.x, -1.0f, 1.0f);
    const float vertical = std::clamp(lookStick_.y - pitch, -1.0f, 1.0f);
    controls.SetAxis("Touchpad", "Horizontal", horizontal);
    controls.SetAxis("Touchpad", "Vertical", vertical);
    looking_ = horizontal != 0 || vertical != 0;
    // Less than a hundredth of a degree left is the mouse's noise, not the player's wish.
    if (std::fabs(yawToTurn_) < 0.01f) yawToTurn_ = 0;
    if (std::fabs(pitchToTurn_) < 0.01f) pitchToTurn_ = 0;
}

}  // namespace desktop
