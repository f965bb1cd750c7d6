#pragma once

#include <filesystem>
#include <string>

#include "app/Config.h"

namespace desktop {
class FrontEnd;
}

// The game as a person plays it: one run in the window, in real time, on the
// configured data folder, until the player closes the window or the game
// quits itself. Returns the exit status: 0, or 2 when the data folder or a
// service's knob of the configuration cannot be used (said on stderr).
//
// With a recording, the saved data as the game found it is copied beside the
// recording's file (FILE.data), and every frame's time and everything the
// player did is written to FILE as the headless driver's commands: a script
// that replays the same game headless, frame for frame.
struct Recording {
    std::filesystem::path file;
    std::string config;  // the configuration file named on the command line, for the replay's; none
};
int PlayInWindow(const Config& config, desktop::FrontEnd& window, const Recording* recording = nullptr);

// Why a recording to `file` cannot be made on the data folder `dataDir`, or an empty text. The
// copy of the saved data beside it is emptied and filled before the game opens its data, so it may
// be neither the data folder nor inside it nor around it. Both paths are compared as the file
// system takes them (absolute, with "..", "." and symbolic links resolved), so no spelling of the
// same folder gets past.
std::string RecordingProblem(const std::filesystem::path& dataDir, const std::filesystem::path& file);
