/*
 * Turns a downloaded body into a texture in two stages. TakeBody reads only the picture's size and
 * checks it against the pixel limit, then gives the texture a decode function that owns the body
 * and fills in the pixels when called.
 */
#include "platform/services/http/ImageDownload.h"

#include <climits>

#include "platform/engine/Log.h"

// Static, so that another part of the program may bring its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "stb_image.h"

namespace http {

ImageDownload::ImageDownload(std::string url, long long maxPixels)
    : Download(std::move(url)), maxPixels_(maxPixels) {}

void ImageDownload::TakeBody(std::string body) {
    auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
    // The decoder takes an int length, so a longer body is cut here rather than wrapping to a
    // negative number.
    const int length = body.size() > INT_MAX ? INT_MAX : static_cast<int>(body.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        engine::Log::Warning("Picture not decoded (" + std::string(stbi_failure_reason()) + "): " + url());
        return;
    }
    // Widened before multiplying, since 65536 x 65536 overflows an int. Under the default limit
    // 4096 x 4096 passes and 4097 x 4096 does not.
    if (static_cast<long long>(width) * height > maxPixels_) {
        engine::Log::Warning("Picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels is too large: " + url());
        return;
    }
    auto texture = std::make_shared<engine::Texture>(width, height);
    // Captures copies and the moved body, never this, so decoding works after the download is
    // gone.
    texture->decode = [body = std::move(body), length, url = url()](engine::Texture& picture) {
        // Four bytes per pixel, matching the 4 channels requested below: 100 x 50 needs 20000.
        const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height * 4;
        int decodedWidth = 0, decodedHeight = 0, decodedChannels = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(body.data()), length,
                                                &decodedWidth, &decodedHeight, &decodedChannels, 4);
        if (pixels && decodedWidth == picture.width && decodedHeight == picture.height) {
            picture.pixels.assign(pixels, pixels + size);
        } else {
            // Its size read, so the game may show it already: it stays, clear.
            const std::string reason = pixels ? "its size changed" : stbi_failure_reason();
            engine::Log::Warning("Picture not decoded (" + reason + "): " + url);
            picture.pixels.assign(size, 0);
        }
        stbi_image_free(pixels);
    };
    texture_ = std::move(texture);
}

}  // namespace http
