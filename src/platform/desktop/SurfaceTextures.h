#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ui.h"

namespace desktop {

// The tiling textures of the missions' surfaces, as the folder's manifest.txt
// lists them: for each material a colour picture (its alpha where it glows)
// and a normal map, NAME.png and NAME-normal.png beside the manifest, each
// square with a side that is a power of two. Read before the window draws a
// mission, on a thread of the caller's choosing; the window uploads them.
struct SurfaceTexture {
    std::string name;  // the material of the renderers drawn with it, "desert-sand"
    float metres = 1;  // across one tile, on every face of a box
    float glow = 0;    // how bright it shines where its alpha says, without light
    engine::Texture colour, normal;
};

// Nothing, with `problem` naming the file and what is wrong with it, when the
// manifest or one of the pictures it lists is missing or broken.
std::optional<std::vector<SurfaceTexture>> LoadSurfaceTextures(const std::filesystem::path& folder,
                                                               std::string& problem);

}  // namespace desktop
