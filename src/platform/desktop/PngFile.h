#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Ui.h"

namespace desktop {

// A PNG file as RGBA8 rows from the top; nothing, with `problem` set, when it cannot be read.
std::optional<engine::Texture> ReadPng(const std::filesystem::path& file, std::string& problem);
// Writes RGBA8 rows from the top; false, with `problem` set, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const engine::Texture& picture, std::string& problem);

}  // namespace desktop
