#pragma once

#include <map>
#include <memory>

#include "platform/engine/Math.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace desktop {

// Presses buttons the way a finger does: down on the button under it, and the
// click when it is lifted over the same button; lifted elsewhere, the button
// is let go without a click. Every pointer (the mouse, each finger) holds its
// own press. A button that goes away while held is simply forgotten.
class UiPointer {
public:
    static constexpr int kMouse = -1;  // the pointer id of the mouse; fingers count from 0

    // Returns whether the pointer went down on a button.
    bool Down(engine::World& world, int pointer, engine::Vec2 canvasPoint);
    // Returns whether the press ended in a click.
    bool Up(engine::World& world, int pointer, engine::Vec2 canvasPoint);
    // Lets every held button go without a click (the window lost the pointer).
    void Cancel();

private:
    struct Held {
        engine::Button* button;
        std::weak_ptr<void> alive;  // of the button's object
    };
    std::map<int, Held> held_;
};

}  // namespace desktop
