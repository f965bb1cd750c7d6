/*
 * Puts RGBA8 pixels on the GPU as a texture with a single owner, and fills in the smaller levels
 * of a texture the caller has bound. Ownership rests on the id: zero means there is nothing to
 * free, and a move leaves zero behind, so each texture is deleted once. Constructing from pixels
 * leaves the new texture bound to the active unit.
 */
#include "platform/desktop/GlTexture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace desktop {

GlTexture::GlTexture(int width, int height, const unsigned char* rgba) : width_(width), height_(height) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    opaque_ = true;
    // Alpha is every fourth byte, from index 3. The scan stops at the first that is not 255: one
    // such pixel makes the whole texture count as not opaque.
    for (size_t a = 3; a < bytes && opaque_; a += 4)
        opaque_ = rgba[a] == 255;
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      opaque_(other.opaque_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // The texture held so far is deleted before its id is overwritten, or it would leak; a move
    // onto itself must not delete it.
    if (this != &other) {
        if (id_) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
        opaque_ = other.opaque_;
    }
    return *this;
}

void UploadMipmaps(int channels, int width, int height, const unsigned char* pixels) {
    const auto step = static_cast<size_t>(channels);
    std::vector<unsigned char> level(
        pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * step),
        smaller;
    const GLenum internalFormat = channels == 1 ? GL_R8 : GL_RGBA8, format = channels == 1 ? GL_RED : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Halves each side down to 1: 8 by 2 becomes 4 by 1, 2 by 1 and 1 by 1, as levels 1 to 3.
    for (GLint n = 1; width > 1 || height > 1; ++n) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        smaller.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * step, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (size_t c = 0; c < step; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // Where a side is already 1 the second sample would fall outside, so
                            // the clamp counts the same texel twice.
                            const int sx = std::min(2 * x + dx, width - 1),
                                      sy = std::min(2 * y + dy, height - 1);
                            sum += level[(static_cast<size_t>(sy) * static_cast<size_t>(width) +
                                          static_cast<size_t>(sx)) *
                                             step +
                                         c];
                        }
                    // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
                    smaller[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                                step +
                            c] = static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, static_cast<GLint>(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE,
                     smaller.data());
        level.swap(smaller);
        width = w;
        height = h;
    }
}

}  // namespace desktop
