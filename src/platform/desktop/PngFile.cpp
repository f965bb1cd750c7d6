/*
 * Reads and writes PNG files through the stb libraries, with four bytes to a pixel in both
 * directions, and reports failures as text.
 */
#include "platform/desktop/PngFile.h"

#include <cerrno>
#include <cstring>

// Static copies of the decoder and the encoder: the downloads bring their own decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace desktop {

std::optional<engine::Texture> ReadPng(const std::filesystem::path& file, std::string& problem) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand every picture to RGBA; `channels` still tells what the file
    // held and must not size the copy.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        problem = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    engine::Texture picture;
    picture.width = width;
    picture.height = height;
    // The pixels are copied because stb's buffer is freed right after.
    picture.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

bool WritePng(const std::filesystem::path& file, const engine::Texture& picture, std::string& problem) {
    // stb reports only success or failure, so errno is cleared first to keep an older error out of
    // the message.
    errno = 0;
    if (!stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.pixels.data(),
                        picture.width * 4)) {
        problem = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace desktop
