#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the game finds what it ships with and where it keeps what it
// writes, as desktop programs do: an installed game reads its assets from
// ../share/commando beside its executable, a game run from its build tree
// reads those of its source tree, and saves and the player's own
// configuration live in the folders the XDG base directories name.

// The assets folder of this process: the source tree's until start-up sets
// another, which it does once, before any content or configuration is read.
const std::filesystem::path& AssetsDir();
void SetAssetsDir(std::filesystem::path folder);

// The assets of the game at `executable`: ../share/commando beside it when
// that holds the game's content, else the source tree's. Empty when neither
// does; `looked` then lists where the game looked.
std::filesystem::path FindAssetsDir(const std::filesystem::path& executable,
                                    std::vector<std::filesystem::path>& looked);
// Whether `folder` holds the game's content (its configuration and missions).
bool HoldsAssets(const std::filesystem::path& folder);
// Start-up's choice: the folder --datadir named, else the one found beside
// this process's executable (`argv0` where the system does not say where that
// is). What is wrong with it, or an empty text once it is in use.
std::string UseAssetsDir(const std::optional<std::string>& named, const char* argv0);

// $XDG_DATA_HOME/commando; ~/.local/share/commando when it is unset, empty or relative.
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/commando/commando.toml; under ~/.config when it is unset, empty or relative.
std::filesystem::path UserConfigFile();
