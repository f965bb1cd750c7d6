#pragma once

#include <toml++/toml.h>

#include <filesystem>

// Reads one TOML content file; a file that does not parse throws
// ContentError naming the file, the line and the problem.
toml::table ParseContentFile(const std::filesystem::path& file);
