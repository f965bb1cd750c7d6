/*
 * Drops full-screen mode while the saved key reads 0 and restores it through a delayed call, which
 * alone writes the key, so a launch cut short repeats the switch.
 */
#include "frontend/FullScreenController.h"

#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr double kSwitchBackDelay = 1;  // seconds with full-screen mode off

}  // namespace

void FullScreenController::Awake() {
    if (progress::Get(world().prefs(), progress::EnableFullScreen) != 0) return;
    world().screen().fullScreen = false;
    Invoke("ShowFullScreen", kSwitchBackDelay, [this] { ShowFullScreen(); });
}

void FullScreenController::ShowFullScreen() {
    world().screen().fullScreen = true;
    progress::Set(world().prefs(), progress::EnableFullScreen, 1);
}
