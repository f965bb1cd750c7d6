/*
 * Looks for layout faults in a draw list and words each as a line of text, changing nothing.
 * LayoutFaults gathers the resting elements above the last backdrop, compares each pair of them
 * once as boxes in canvas units, and asks HitProblem about the pressable buttons. HitProblem
 * repeats the press through the list's own HitTest, so its answer agrees with what a pointer does,
 * and then names the widget in the way.
 */
#include "platform/desktop/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/desktop/UiDrawList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

namespace desktop {

namespace {

// Less than a pixel of the smallest window: edges that meet are not an overlap.
constexpr float kSlack = 0.5f;

struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const engine::Rect& r) {
    const float hw = std::fabs(r.width) / 2, hh = std::fabs(r.height) / 2;
    return {r.x - hw, r.y - hh, r.x + hw, r.y + hh};
}

bool Overlap(const Box& a, const Box& b) {
    // The shared width is the smaller right edge less the larger left one: boxes over 0..10 and
    // 9.8..20 share 0.2, within the slack. Both directions must exceed it, so boxes that only
    // share a row do not overlap.
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kSlack &&
           std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > kSlack;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
           inner.bottom >= outer.bottom - kSlack && inner.top <= outer.top + kSlack;
}

const Box kCanvas{-engine::kCanvasWidth / 2, -engine::kCanvasHeight / 2, engine::kCanvasWidth / 2,
                  engine::kCanvasHeight / 2};

bool OwnButton(const UiItem& item) {
    // An item's button may be inherited from an object above it; this holds only for the widget
    // that carries the button itself.
    return item.button && &item.button->gameObject() == item.object;
}

bool Moving(const engine::GameObject& object, const engine::TweenSystem& tweens) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (tweens.IsTweening(*o)) return true;
    return false;
}

bool Element(const UiItem& item) {
    // A mark on the view, or a popup still growing from nothing.
    if (item.overlay || std::fabs(item.rect.width) < 1 || std::fabs(item.rect.height) < 1) return false;
    const bool picture = item.image && item.image->color.a > 0 && item.image->fillAmount > 0;
    const bool text = item.text && item.text->color.a > 0;
    return picture || text || OwnButton(item);
}

bool Backdrop(const UiItem& item) {
    // Asks whether the canvas fits in the widget, not the reverse, so a larger widget counts too,
    // as does one half a unit short at an edge.
    return Inside(kCanvas, BoxOf(item.rect));
}

bool BelongsTo(const engine::GameObject& object, const engine::GameObject& owner) {
    // Starts at the parent, so an object does not belong to itself.
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
        if (o == &owner) return true;
    return false;
}

std::string Describe(const UiItem& item) {
    const engine::Rect& r = item.rect;
    char where[96];
    std::snprintf(where, sizeof where, " (%g,%g %gx%g)", r.x, r.y, std::fabs(r.width), std::fabs(r.height));
    return item.object->Path() + where;
}

const UiItem* ItemOf(const UiDrawList& list, const engine::GameObject& object) {
    for (const UiItem& item : list.items())
        if (item.object == &object) return &item;
    return nullptr;
}

}  // namespace

std::vector<std::string> LayoutFaults(const UiDrawList& list, const engine::TweenSystem& tweens) {
    const std::vector<UiItem>& items = list.items();
    // One past the last backdrop: with backdrops at 0 and 7, the check starts at item 8. Moving is
    // asked only in the loop after this one, so a dimmer still fading in already leaves out what
    // lies under it.
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (Element(items[i]) && Backdrop(items[i])) first = i + 1;
    std::vector<const UiItem*> elements;
    for (size_t i = first; i < items.size(); ++i)
        if (Element(items[i]) && !Moving(*items[i].object, tweens)) elements.push_back(&items[i]);

    std::vector<std::string> faults;
    for (size_t i = 0; i < elements.size(); ++i) {
        const UiItem& a = *elements[i];
        const Box boxA = BoxOf(a.rect);
        if (!Inside(boxA, kCanvas)) faults.push_back(Describe(a) + " sticks out of the screen");
        // Starting after i takes each pair once, and as the elements keep the drawing order, b is
        // the later drawn of the two.
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const UiItem& b = *elements[j];
            const Box boxB = BoxOf(b.rect);
            if (BelongsTo(*b.object, *a.object)) {
                if (!Inside(boxB, boxA)) faults.push_back(Describe(b) + " sticks out of " + Describe(a));
            } else if (BelongsTo(*a.object, *b.object)) {
                if (!Inside(boxA, boxB)) faults.push_back(Describe(a) + " sticks out of " + Describe(b));
            } else if (Overlap(boxA, boxB) && !Inside(boxB, boxA)) {
                // Reached when b lies partly on a, or is the larger and covers it; only a later
                // element wholly within the earlier one is let pass.
                faults.push_back(Describe(b) + " overlaps " + Describe(a));
            }
        }
        // Asked of the button's own widget alone, so that a caption or icon under the button does
        // not report the same fault again.
        if (OwnButton(a) && a.button->Pressable()) {
            if (std::string problem = HitProblem(list, *a.object); !problem.empty())
                faults.push_back(problem);
        }
    }
    return faults;
}

std::string HitProblem(const UiDrawList& list, const engine::GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    const UiItem* item = ItemOf(list, object);
    if (!button) return object.Path() + " has no button";
    // Has to come before the centre is taken, since `item` is null for an object that is not in
    // the list.
    if (!item) return object.Path() + " is not shown";
    if (!button->Pressable()) return object.Path() + " is not pressable";
    const engine::Vec2 centre{item->rect.x, item->rect.y};
    if (list.HitTest(centre) == button) return {};
    const auto& items = list.items();
    // The same walk as HitTest's, from the top down and past the overlays, so the first widget
    // found is the one that decided the press.
    for (auto on = items.rbegin(); on != items.rend(); ++on) {
        if (!on->overlay && on->rect.Contains(centre))
            return "the centre of " + Describe(*item) + " is under " + Describe(*on);
    }
    // Left for a centre that no widget but an overlay contains, as when the button itself lies
    // under a ViewOverlay.
    return "the centre of " + Describe(*item) + " presses nothing";
}

}  // namespace desktop
