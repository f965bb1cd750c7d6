/*
 * Flattens the scene's canvases into one list in drawing order, and finds the button under a point
 * from that same list. Refill sorts the canvases, and Add walks each one depth first, handing the
 * nearest button and the overlay mark down to the children. The items hold plain pointers into the
 * world, so a list is good only as long as the objects it names.
 */
#include "platform/desktop/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ModelViews.h"
#include "platform/engine/World.h"

namespace desktop {

namespace {

bool Shown(const engine::GameObject& object) {
    return object.activeInHierarchy() && !object.IsDestroyed();
}

ButtonLook LookOf(const engine::Button* button) {
    if (!button) return ButtonLook::Normal;
    if (!button->interactable) return ButtonLook::Unpressable;
    return button->held() ? ButtonLook::Pressed : ButtonLook::Normal;
}

}  // namespace

UiDrawList UiDrawList::Collect(engine::World& world) {
    UiDrawList list;
    list.Refill(world);
    return list;
}

void UiDrawList::Refill(engine::World& world) {
    items_.clear();
    canvases_.clear();
    for (engine::GameObject* root : world.RootObjects()) {
        const auto* canvas = root->GetComponent<engine::Canvas>();
        // Only root objects are looked at here; a Canvas deeper in the scene gets no sorting of
        // its own.
        if (canvas && canvas->enabled() && Shown(*root)) canvases_.emplace_back(canvas->sortingOrder, root);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, root] : canvases_) {
        // Where this canvas's items begin. With 5 items already listed, 2 marks of this canvas
        // land at 5 and 6 and push its other widgets up to 7 and beyond.
        const auto first = static_cast<std::ptrdiff_t>(items_.size());
        overlays_.clear();
        Add(*root, nullptr, false);
        items_.insert(items_.begin() + first, overlays_.begin(), overlays_.end());
    }
}

void UiDrawList::Add(engine::GameObject& object, engine::Button* button, bool overlay) {
    if (!Shown(object)) return;
    overlay = overlay || object.GetComponent<engine::ViewOverlay>();
    // A disabled button does not take over, so presses on its widgets still go to the enabled
    // button above it.
    if (auto* own = object.GetComponent<engine::Button>(); own && own->enabled()) button = own;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        const auto* image = object.GetComponent<engine::Image>();
        const auto* text = object.GetComponent<engine::Text>();
        if (image && !image->enabled()) image = nullptr;
        if (text && (!text->enabled() || text->text.empty())) text = nullptr;
        const auto* view = object.GetComponent<engine::ModelView>();
        if (view && !view->enabled()) view = nullptr;
        if (image || text || button || view) {
            const engine::Rect canvasRect = rect->CanvasRect();
            // A widget 100 high that ends up 50 high on the canvas has scale 0.5. One with no
            // height of its own gets 1, as there is nothing to divide by.
            const float scale = rect->size.y != 0 ? std::fabs(canvasRect.height / rect->size.y) : 1;
            (overlay ? overlays_ : items_)
                .push_back({&object, canvasRect, scale, image, text, view, button, LookOf(button), overlay});
        }
    }
    // Children are walked even when this object has no RectTransform or added no item.
    for (engine::GameObject* child : object.children())
        Add(*child, button, overlay);
}

engine::Button* UiDrawList::HitTest(engine::Vec2 canvasPoint) const {
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        if (item->overlay || !item->rect.Contains(canvasPoint)) continue;
        return item->button && item->button->Pressable() ? item->button : nullptr;
    }
    return nullptr;
}

}  // namespace desktop
