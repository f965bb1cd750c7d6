#include "platform/engine/Ui.h"

#include "platform/engine/GameObject.h"

namespace engine {

Rect RectTransform::CanvasRect() const {
    // Walk up to the canvas, applying each parent's scale and offset.
    Vec3 centre = transform().localPosition;
    Vec3 scale = transform().localScale;
    for (GameObject* p = gameObject().parent(); p && !p->GetComponent<Canvas>(); p = p->parent()) {
        const Transform& t = p->transform();
        centre = Scale(centre, t.localScale) + t.localPosition;
        scale = Scale(scale, t.localScale);
    }
    return {centre.x, centre.y, size.x * scale.x, size.y * scale.y};
}

bool Button::Press() {
    if (!Pressable()) return false;
    // Handlers may add or remove handlers, or destroy the button: run copies.
    auto down = downHandlers_;
    auto click = clickHandlers_;
    for (auto& h : down) h();
    for (auto& h : click) h();
    return true;
}

}  // namespace engine
