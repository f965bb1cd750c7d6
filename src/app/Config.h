#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdManager.h"
#include "app/Folders.h"
#include "platform/desktop/WindowSettings.h"
#include "platform/services/http/Limits.h"

// One knob of a [services.NAME] table, given to that service at the start of every run.
struct KnobSetting {
    std::string service;
    std::string knob;
    std::string value;   // as text; numbers and flags as the file writes them
    std::string origin;  // "file:line", for the message when the service refuses it
};

// The folder of the copy of the advertisement configuration that ships under assets/remote/,
// as a file: address ending in '/'. Built from the assets folder the game found, so no file names a
// folder of one machine.
std::string EmbeddedRemoteBase();

// Why `url` cannot be the folder of the remote configuration files, or an empty text: it must be an
// http:, https: or file: address ending in '/'.
std::string RemoteBaseProblem(std::string_view url);

// Where the advertisement configuration comes from and which parts of it are this game's.
struct RemoteSettings {
    std::string baseUrl = EmbeddedRemoteBase();           // folder of "allcomman.xml" and the category files
    std::string packageIdentifier = "com.commando.game";  // this game's element in its category file
    AdManager::GameCategory gameCategory = AdManager::GameCategory::Action;  // picks the category file
    http::Limits limits;  // of every download: both files and the pictures
};

// The settings of this machine: the configuration file first, then the command line over it.
struct Config {
    std::filesystem::path dataDir = DefaultDataDir();  // saved data; a relative one: from the working folder
    int fps = 60;                                     // headless frames per second, 1..1000
    std::uint32_t seed = 1;                           // the game's chance, seeded at every run's start
    RemoteSettings remote;                            // the [remote] table
    desktop::WindowSettings window;                   // the [window] table
    std::vector<KnobSetting> knobs;                   // in the order of the file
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
