#pragma once

#include <filesystem>
#include <string>

namespace desktop {

// The file of the game's font, DejaVu Sans Bold from Debian's fonts-dejavu-core:
// `configured` when one is set (it must exist), else the package's installed
// path, else wherever fontconfig knows it to be. Empty, with `problem` saying
// which file is missing and how to get it, when there is none.
std::filesystem::path FindFontFile(const std::filesystem::path& configured, std::string& problem);

}  // namespace desktop
