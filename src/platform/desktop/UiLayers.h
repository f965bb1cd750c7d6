#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/desktop/UiDrawList.h"
#include "platform/engine/Math.h"

namespace desktop {

// What of a frame's widgets needs drawing, and how, found before drawing any.
// A widget that covers the whole canvas opaquely hides everything under it
// (the 3D world too), and one wholly under another opaque widget is hidden. Over such a cover a black dim
// over the whole canvas (behind a pop-up) is not drawn as a layer of its own: everything under it is drawn
// that much darker, which shows the same. The other translucent plain fills over the whole canvas (flashes,
// and dims over the 3D world) are drawn as one, at the lowest one's place, with the colour they make
// together.
struct UiLayers {
    // `opaque` says whether an item's picture hides what lies under it.
    static UiLayers Plan(const std::vector<UiItem>& items, const std::function<bool(const UiItem&)>& opaque);

    size_t first = 0;           // the items before it are hidden
    bool worldHidden = false;   // an opaque item covers the whole canvas
    std::optional<size_t> dim;  // the item that draws the translucent fills' colour
    engine::Color dimColor;
    std::vector<size_t> foldedDims;  // the fills' items not drawn as layers, ascending
    std::vector<float> shade;        // by item: what its colour is multiplied by, 1 where no dim lies over it
    std::vector<bool> hidden;        // by item: wholly under an opaque one, its picture and label not drawn

    bool layered() const { return layered_; }  // a pop-up's dim or a flash is over the screen
    bool Folded(size_t item) const;

private:
    bool layered_ = false;
};

// Whether a widget covers the whole canvas.
bool CoversCanvas(const UiItem& item);

}  // namespace desktop
