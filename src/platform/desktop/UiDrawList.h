#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"

namespace engine {
class GameObject;
class ModelView;
class World;
}  // namespace engine

namespace desktop {

// How a button's widgets look right now.
enum class ButtonLook {
    Normal,
    Pressed,  // a finger or the mouse holds it down
    Unpressable,
};

// One shown widget, in the order it is drawn.
struct UiItem {
    engine::GameObject* object = nullptr;
    engine::Rect rect;                        // canvas units, parents' offsets and scales applied
    float scale = 1;                          // its own and its parents' height scales together
    const engine::Image* image = nullptr;     // drawn first, when there is one
    const engine::Text* text = nullptr;       // drawn over the image
    const engine::ModelView* view = nullptr;  // a look at the world, between the image and the text
    engine::Button* button = nullptr;         // the button at or above the widget that a press reaches
    ButtonLook look = ButtonLook::Normal;     // of that button
    bool overlay = false;                     // at or under a ViewOverlay: drawn, never hit
};

// The shown widgets of every canvas, bottom first: canvases by their sorting
// order (equal orders keep the order of the scene), and within a canvas the
// marks on the view (ViewOverlay) under everything else, then each object
// before its children and children in order, as the scene lays them out.
// Drawing walks it forwards, pointers hit-test it backwards, so what the
// player sees on top is what the finger touches.
class UiDrawList {
public:
    static UiDrawList Collect(engine::World& world);
    // The same into this list, keeping its storage: the window draws one a frame.
    void Refill(engine::World& world);

    const std::vector<UiItem>& items() const { return items_; }

    // The button a pointer at `canvasPoint` presses: the topmost widget under
    // it decides, and a widget without a button (a popup's panel or its dimmed
    // backdrop) swallows the touch; marks on the view let it through. Null
    // when nothing pressable is there.
    engine::Button* HitTest(engine::Vec2 canvasPoint) const;

private:
    void Add(engine::GameObject& object, engine::Button* button, bool overlay);

    std::vector<UiItem> items_;
    std::vector<UiItem> overlays_;  // of the canvas being walked, put under its other widgets
    std::vector<std::pair<int, engine::GameObject*>> canvases_;  // shown canvases by sorting order
};

}  // namespace desktop
