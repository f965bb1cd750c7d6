#pragma once

#include "platform/engine/Math.h"

namespace desktop {

// Where the 1280 x 720 canvas sits in a window of any shape: as large as it
// fits with its shape kept, centred, with black bars on the two other sides.
struct Letterbox {
    int x = 0, y = 0;           // the canvas's top-left corner in window pixels, y down
    int width = 1, height = 1;  // the canvas's size in window pixels

    static Letterbox Fit(int windowWidth, int windowHeight);

    float pixelsPerUnit() const;  // window pixels per canvas unit
    // A window pixel (origin top left, y down) in canvas units (origin at the centre, y up).
    engine::Vec2 ToCanvas(engine::Vec2 windowPixel) const;
    // A window pixel as the game's touches count it: from the canvas's bottom-left corner, y up.
    engine::Vec2 ToScreen(engine::Vec2 windowPixel) const;
    bool Contains(engine::Vec2 windowPixel) const;
};

}  // namespace desktop
