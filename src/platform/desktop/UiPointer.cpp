/*
 * Tracks which button each pointer holds, from Down until Up or Cancel ends the press. Each hit
 * test collects a new draw list, so it sees the scene as it stands at that moment.
 */
#include "platform/desktop/UiPointer.h"

#include "platform/desktop/UiDrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

namespace desktop {

bool UiPointer::Down(engine::World& world, int pointer, engine::Vec2 canvasPoint) {
    Up(world, pointer, canvasPoint);  // a down without its up: the old press ends where it stood
    engine::Button* button = UiDrawList::Collect(world).HitTest(canvasPoint);
    if (!button || !button->PointerDown()) return false;
    // The weak pointer tells later whether the button's object still exists; the raw pointer is
    // used only after that check.
    held_[pointer] = {button, button->gameObject().Lifetime()};
    return true;
}

bool UiPointer::Up(engine::World& world, int pointer, engine::Vec2 canvasPoint) {
    auto found = held_.find(pointer);
    if (found == held_.end()) return false;
    Held held = found->second;
    // The press is copied out and erased first, so whatever Release sets off finds this pointer
    // already free.
    held_.erase(found);
    if (held.alive.expired()) return false;
    const bool over = UiDrawList::Collect(world).HitTest(canvasPoint) == held.button;
    return held.button->Release(over);
}

void UiPointer::Cancel() {
    for (auto& [pointer, held] : held_) {
        if (!held.alive.expired()) held.button->Release(false);
    }
    held_.clear();
}

}  // namespace desktop
