/*
 * Turns a folder's manifest into a list of loaded materials, in the manifest's order. Each line is
 * parsed and checked before its two pictures are opened, and the first failure ends the whole
 * load, so the caller gets either the full list or nothing and a message in `problem`. Picture
 * checks a single file and writes the message itself, so the loader only passes its failure on.
 */
#include "platform/desktop/SurfaceTextures.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/desktop/PngFile.h"

namespace desktop {

namespace {

bool PowerOfTwo(int n) {
    // A power of two has one bit set, and n & (n - 1) clears the lowest set bit: 8 & 7 is 0, 6 & 5
    // is 4. Zero would pass the bit test, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

std::optional<engine::Texture> Picture(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = file.string() + ": missing";
        return std::nullopt;
    }
    std::string why;
    std::optional<engine::Texture> picture = ReadPng(file, why);
    if (!picture) {
        // When ReadPng's message opens with these words they are cut off, so that the path is not
        // named twice.
        const std::string said = "cannot read " + file.string() + ": ";
        problem = file.string() + ": not a PNG picture (" +
                  (why.starts_with(said) ? why.substr(said.size()) : why) + ")";
        return std::nullopt;
    }
    if (picture->width != picture->height || !PowerOfTwo(picture->width)) {
        problem = file.string() + ": " + std::to_string(picture->width) + " x " +
                  std::to_string(picture->height) +
                  " pixels, not a square with a side that is a power of two";
        return std::nullopt;
    }
    return picture;
}

}  // namespace

std::optional<std::vector<SurfaceTexture>> LoadSurfaceTextures(const std::filesystem::path& folder,
                                                               std::string& problem) {
    const std::filesystem::path manifest = folder / "manifest.txt";
    std::ifstream in(manifest);
    if (!in) {
        problem = manifest.string() + ": missing";
        return std::nullopt;
    }
    std::vector<SurfaceTexture> textures;
    std::set<std::string> names;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so that the number in a message is
        // the line's place in the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        SurfaceTexture texture;
        std::string extra;
        // Reading `extra` has to fail, since a fourth field makes the line wrong. A line of spaces
        // alone is not empty and is refused here, for want of a name.
        if (!(fields >> texture.name >> texture.metres >> texture.glow) || fields >> extra ||
            !(texture.metres > 0) || texture.glow < 0) {
            problem = manifest.string() + ": line " + std::to_string(number) +
                      ": not 'NAME METRES GLOW' with metres above 0 and a glow of 0 or more";
            return std::nullopt;
        }
        // Done before the pictures are read, so a repeated name costs no decoding.
        if (!names.insert(texture.name).second) {
            problem = manifest.string() + ": line " + std::to_string(number) + ": " + texture.name +
                      " listed twice";
            return std::nullopt;
        }
        std::optional<engine::Texture> colour = Picture(folder / (texture.name + ".png"), problem);
        if (!colour) return std::nullopt;
        std::optional<engine::Texture> normal = Picture(folder / (texture.name + "-normal.png"), problem);
        if (!normal) return std::nullopt;
        texture.colour = std::move(*colour);
        texture.normal = std::move(*normal);
        textures.push_back(std::move(texture));
    }
    return textures;
}

}  // namespace desktop
