#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "ShellRun.h"

namespace testsupport {

// The built game played headless on the data folder `data` with the
// project's configuration, on `script` written into `scratch`, under a time
// limit of `seconds`: a game that hangs fails its test instead of stalling it.
inline ShellRun PlayHeadless(const std::filesystem::path& scratch, const std::filesystem::path& data,
                             const std::string& script, int seconds) {
    const std::filesystem::path file = scratch / "run.play";
    std::ofstream(file) << script;
    return RunShell("timeout " + std::to_string(seconds) +
                    " '" COMMANDO_BINARY "' --headless --config '" COMMANDO_ASSETS_DIR
                    "/commando.toml' --data '" +
                    data.string() + "' --script '" + file.string() + "' 2>&1");
}

}  // namespace testsupport
