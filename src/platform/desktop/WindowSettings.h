#pragma once

#include <string>

namespace desktop {

// What the player's machine settles for the window: the [window] table of the configuration.
struct WindowSettings {
    int width = 1280;  // pixels of the window when not full screen
    int height = 720;
    bool fullScreen = false;  // how every launch starts; the game and F11 switch it later
    bool vsync = true;        // wait for the display's refresh where the driver can
    int frameCap =
        60;            // most frames a second, vsync or not, since Xvfb and some drivers have none; 0: no cap
    std::string font;  // the font file; empty finds DejaVu Sans Bold
};

}  // namespace desktop
