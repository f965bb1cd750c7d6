#pragma once

#include <string>

namespace desktop {

// How finely the 3D world is drawn: a slower machine trades looks for speed.
struct Quality {
    bool shadows = true;    // the sun's shadows of the solid shapes
    bool effects = true;    // the surfaces' normal maps, the glow, and the sky's clouds and stars
    int textureSize = 256;  // the largest side of a surface texture drawn, in pixels
};

// What the player's machine settles for the window: the [window] table of the configuration.
struct WindowSettings {
    int width = 1280;  // pixels of the window when not full screen
    int height = 720;
    bool fullScreen = false;  // how every launch starts; the game and F11 switch it later
    bool vsync = true;        // wait for the display's refresh where the driver can
    int frameCap =
        60;            // most frames a second, vsync or not, since Xvfb and some drivers have none; 0: no cap
    std::string font;  // the font file; empty finds DejaVu Sans Bold
    Quality quality;   // the most the game's own setting may ask for
};

}  // namespace desktop
