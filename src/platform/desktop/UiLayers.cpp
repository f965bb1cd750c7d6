/*
 * Decides from a finished draw list which widgets need drawing, and how dark, without drawing any.
 * Plan looks for the topmost opaque cover of the canvas, then for items hidden by smaller opaque
 * ones, and last folds the translucent fills over the whole canvas into shades or one colour. The
 * order matters: `first`, set by the cover, bounds every later pass, and the second pass over the
 * fills skips those already turned into shade.
 */
#include "platform/desktop/UiLayers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Ui.h"

namespace desktop {

namespace {

constexpr float kSlack = 0.5f;  // canvas units a cover may fall short by at an edge

// True only for a fill that its colour alone describes: no sprite or texture, wholly filled, and
// no pressed or unpressable look.
bool PlainFill(const UiItem& item) {
    const engine::Image* image = item.image;
    return image && image->sprite.empty() && (!image->texture || image->texture->empty()) &&
           image->fillAmount >= 1 && item.look == ButtonLook::Normal && image->color.a > 0;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float innerWidth = std::fabs(inner.width) / 2, innerHeight = std::fabs(inner.height) / 2;
    const float outerWidth = std::fabs(outer.width) / 2, outerHeight = std::fabs(outer.height) / 2;
    return inner.x - innerWidth >= outer.x - outerWidth && inner.x + innerWidth <= outer.x + outerWidth &&
           inner.y - innerHeight >= outer.y - outerHeight && inner.y + innerHeight <= outer.y + outerHeight;
}

}  // namespace

bool CoversCanvas(const UiItem& item) {
    // The rect's x and y are its centre, and a mirrored widget may have a negative size, hence
    // fabs. With the slack, an edge 0.4 units short of the canvas's still covers it, one 0.6 short
    // does not.
    const engine::Rect& r = item.rect;
    const float halfWidth = std::fabs(r.width) / 2, halfHeight = std::fabs(r.height) / 2;
    return r.x - halfWidth <= -engine::kCanvasWidth / 2 + kSlack &&
           r.x + halfWidth >= engine::kCanvasWidth / 2 - kSlack &&
           r.y - halfHeight <= -engine::kCanvasHeight / 2 + kSlack &&
           r.y + halfHeight >= engine::kCanvasHeight / 2 - kSlack;
}

UiLayers UiLayers::Plan(const std::vector<UiItem>& items, const std::function<bool(const UiItem&)>& opaque) {
    UiLayers layers;
    std::vector<size_t> covers;  // the opaque items, from the top down
    for (size_t i = items.size(); i-- > 0;) {
        const UiItem& item = items[i];
        if (!item.image || item.image->fillAmount < 1 || !opaque(item)) continue;
        if (CoversCanvas(item)) {
            layers.first = i;
            layers.worldHidden = true;
            // Nothing below the cover matters any more, so the covers collected so far all lie
            // above it.
            break;
        }
        covers.push_back(i);
    }
    // An item wholly under an opaque one above it is not drawn.
    layers.hidden.assign(items.size(), false);
    for (size_t i = layers.first; i < items.size(); ++i) {
        for (size_t cover : covers) {
            // Covers run from the top down, so the first one at or below this item ends the
            // search; an item never hides itself.
            if (cover <= i) break;
            if (Inside(items[i].rect, items[cover].rect)) {
                layers.hidden[i] = true;
                break;
            }
        }
    }
    layers.shade.assign(items.size(), 1);
    auto fill = [&](size_t i) {
        const UiItem& item = items[i];
        return PlainFill(item) && CoversCanvas(item) && item.image->color.a < 1;
    };
    // Black dims over an opaque cover darken what lies under them, from the top down.
    if (layers.worldHidden) {
        float through = 1;
        for (size_t i = items.size(); i-- > layers.first;) {
            const engine::Color c = items[i].image ? items[i].image->color : engine::Color{};
            // Stored before this item's own dim is counted, so a dim does not darken itself. With
            // a dim of 0.5 above one of 0.2, items between them get 0.5 and those under both 0.5 *
            // 0.8 = 0.4.
            layers.shade[i] = through;
            if (fill(i) && c.r <= 0 && c.g <= 0 && c.b <= 0) {
                layers.foldedDims.push_back(i);
                layers.layered_ = true;
                through *= 1 - c.a;
            }
        }
        // The walk went downwards, but Folded's binary search and the merge below need ascending
        // indices.
        std::reverse(layers.foldedDims.begin(), layers.foldedDims.end());
    }
    // Each of the other fills over the ones before: what lay under them shows
    // through all of them, and each one's colour through those above it.
    float through = 1;
    engine::Color premultiplied{0, 0, 0, 0};
    std::vector<size_t> merged;
    for (size_t i = layers.first; i < items.size(); ++i) {
        if (!fill(i) || layers.Folded(i)) continue;
        const engine::Color c = items[i].image->color;
        // Ordinary "over" blending, with the colour kept multiplied by its alpha. Red at 0.5 gives
        // (0.5, 0, 0); white at 0.5 over it gives (0.75, 0.5, 0.5) and leaves `through` at 0.25.
        premultiplied = {premultiplied.r * (1 - c.a) + c.r * c.a, premultiplied.g * (1 - c.a) + c.g * c.a,
                         premultiplied.b * (1 - c.a) + c.b * c.a, 0};
        through *= 1 - c.a;
        if (layers.dim) {
            merged.push_back(i);
        } else {
            layers.dim = i;
            layers.layered_ = true;
        }
    }
    // The fills are gathered apart because std::merge cannot write over its inputs. Both lists
    // ascend and share no index, so the result is sorted without duplicates.
    std::vector<size_t> folded;
    std::merge(layers.foldedDims.begin(), layers.foldedDims.end(), merged.begin(), merged.end(),
               std::back_inserter(folded));
    layers.foldedDims = std::move(folded);
    if (layers.dim) {
        const float alpha = 1 - through;
        // Dividing by alpha undoes the multiplication, so that blending the one fill by its alpha
        // gives the same picture. The red and white above become (1, 0.67, 0.67) at 0.75.
        layers.dimColor = {premultiplied.r / alpha, premultiplied.g / alpha, premultiplied.b / alpha, alpha};
    }
    return layers;
}

bool UiLayers::Folded(size_t item) const {
    return std::binary_search(foldedDims.begin(), foldedDims.end(), item);
}

}  // namespace desktop
