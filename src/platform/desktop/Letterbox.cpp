/*
 * Fits the canvas into a window and converts window pixels to canvas units or touch pixels. Fit
 * works out the box once and the other methods read only that box, so after a resize a new one is
 * needed before points are converted.
 */
#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Ui.h"

namespace desktop {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    // At least one pixel each way keeps the scale above zero, so nothing divides by zero later.
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    // The tighter side decides: 1920 x 1200 gives min(1.5, 1.67) = 1.5, hence a 1920 x 1080 box
    // with y = 60.
    const float scale = std::min(static_cast<float>(windowWidth) / engine::kCanvasWidth,
                                 static_cast<float>(windowHeight) / engine::kCanvasHeight);
    Letterbox box;
    box.width = std::max(1, static_cast<int>(std::lround(engine::kCanvasWidth * scale)));
    box.height = std::max(1, static_cast<int>(std::lround(engine::kCanvasHeight * scale)));
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

float Letterbox::pixelsPerUnit() const {
    return static_cast<float>(width) / engine::kCanvasWidth;
}

engine::Vec2 Letterbox::ToCanvas(engine::Vec2 windowPixel) const {
    const float ppu = pixelsPerUnit();
    return {(windowPixel.x - static_cast<float>(x)) / ppu - engine::kCanvasWidth / 2,
            engine::kCanvasHeight / 2 - (windowPixel.y - static_cast<float>(y)) / ppu};
}

engine::Vec2 Letterbox::ToScreen(engine::Vec2 windowPixel) const {
    return {windowPixel.x - static_cast<float>(x), static_cast<float>(y + height) - windowPixel.y};
}

// The right and bottom edges are outside, as pixel x + width already belongs to the bar.
bool Letterbox::Contains(engine::Vec2 p) const {
    return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) &&
           p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + height);
}

}  // namespace desktop
