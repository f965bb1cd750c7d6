#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ads/RemoteSettings.h"
#include "app/Folders.h"
#include "platform/desktop/WindowSettings.h"

// One knob of a [services.NAME] table, given to that service at the start of every run.
struct KnobSetting {
    std::string service;
    std::string knob;
    std::string value;   // as text; numbers and flags as the file writes them
    std::string origin;  // "file:line", for the message when the service refuses it
};

// Why `url` cannot be the folder of the remote configuration files, or an empty text: it must be an
// http:, https: or file: address ending in '/'.
std::string RemoteBaseProblem(std::string_view url);

// The settings of this machine: the configuration file first, then the command line over it.
struct Config {
    std::filesystem::path dataDir = DefaultDataDir();  // saved data; a relative one: from the working folder
    int fps = 60;                                      // headless frames per second, 1..1000
    std::uint32_t seed = 1;                            // the game's chance, seeded at every run's start
    RemoteSettings remote;                             // the [remote] table
    desktop::WindowSettings window;                    // the [window] table
    std::vector<KnobSetting> knobs;                    // in the order of the file
};

// A configuration that cannot be used; the message names the file, the line, the key and the problem.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a TOML configuration file over the defaults. Throws ConfigError.
Config LoadConfig(const std::filesystem::path& file);
// The same for a text already in memory; `name` is the file its messages name.
Config ParseConfig(std::string_view text, const std::string& name);
