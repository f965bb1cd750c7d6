#include "platform/desktop/FontFile.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace desktop {

namespace {

constexpr const char* kFontName = "DejaVuSans-Bold.ttf";
constexpr const char* kInstalledPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

#ifdef __EMSCRIPTEN__
// A page reaches none of the system's fonts: its own comes packed with the game.
std::filesystem::path AskFontconfig() {
    return {};
}
#else
// Fontconfig answers every question with its best match, so the answer counts
// only when it is the very file asked for.
std::filesystem::path AskFontconfig() {
    if (!FcInit()) return {};
    std::filesystem::path found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            std::filesystem::path path(reinterpret_cast<const char*>(file));
            if (path.filename() == kFontName && IsFile(path)) found = path;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
#endif

}  // namespace

std::filesystem::path FindFontFile(const std::filesystem::path& configured, std::string& problem) {
    if (!configured.empty()) {
        if (IsFile(configured)) return configured;
        // A configured file that is missing is an error, so a mistyped setting is reported and not
        // hidden by another font.
        problem = "cannot find the font file " + configured.string() + " that window.font names";
        return {};
    }
    if (IsFile(kInstalledPath)) return kInstalledPath;
    if (std::filesystem::path found = AskFontconfig(); !found.empty()) return found;
    problem = std::string("cannot find the font file ") + kFontName + " (not at " + kInstalledPath +
              " and unknown to fontconfig); install Debian's fonts-dejavu-core";
    return {};
}

}  // namespace desktop
