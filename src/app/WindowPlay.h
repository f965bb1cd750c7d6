#pragma once

#include "app/Config.h"

namespace desktop {
class FrontEnd;
}

// The game as a person plays it: one run in the window, in real time, on the
// configured data folder, until the player closes the window or the game
// quits itself. Returns the exit status: 0, or 2 when the data folder or a
// service's knob of the configuration cannot be used (said on stderr).
int PlayInWindow(const Config& config, desktop::FrontEnd& window);
