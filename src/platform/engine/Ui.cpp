#include "platform/engine/Ui.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

const std::vector<unsigned char>& Texture::Decoded() {
    if (decode) std::exchange(decode, nullptr)(*this);
    return pixels;
}

Rect RectTransform::CanvasRect() const {
    // Walk up to the canvas, applying each parent's scale and offset.
    Vec3 centre = transform().localPosition();
    Vec3 scale = transform().localScale();
    for (GameObject* p = gameObject().parent(); p && !p->GetComponent<Canvas>(); p = p->parent()) {
        const Transform& t = p->transform();
        centre = Scale(centre, t.localScale()) + t.localPosition();
        scale = Scale(scale, t.localScale());
    }
    return {centre.x, centre.y, size.x * scale.x, size.y * scale.y};
}

void Button::Run(const std::vector<std::function<void()>>& handlers) {
    // Handlers may add or remove handlers, or destroy the button: run a copy.
    auto copy = handlers;
    for (auto& h : copy)
        h();
}

bool Button::PointerDown() {
    if (!Pressable()) return false;
    held_ = true;
    Run(downHandlers_);
    return true;
}

bool Button::PointerUp() {
    // A finger lifted from a button that went away still ends the hold.
    if (!held_) return false;
    held_ = false;
    Run(upHandlers_);
    return true;
}

bool Button::Release(bool overButton) {
    if (!PointerUp() || !overButton || !Pressable()) return false;
    Run(clickHandlers_);
    return true;
}

bool Button::Press() {
    if (!PointerDown()) return false;
    Release(true);
    return true;
}

GameObject& CreateUiObject(World& world, GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    GameObject& object = world.CreateObject(std::move(name), &parent);
    object.transform().SetLocalPosition({position.x, position.y, 0});
    object.AddComponent<RectTransform>(size);
    return object;
}

void PointerPanel::OnEnable() {
    ++world().input().pointerPanelsShown;
}

void PointerPanel::OnDisable() {
    --world().input().pointerPanelsShown;
}

}  // namespace engine
