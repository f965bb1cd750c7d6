/*
 * Uploads RGBA pixels into a GL texture, notes whether blending can be skipped for it, and passes
 * ownership of the GL name along on a move. An id of 0 means that no texture is held.
 */
#include "platform/desktop/GlTexture.h"

#include <utility>

namespace desktop {

GlTexture::GlTexture(int width, int height, const unsigned char* rgba) : width_(width), height_(height) {
    // Widened before multiplying, so a large picture does not overflow int.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    opaque_ = true;
    // Alpha is every fourth byte, at 3, 7, 11 and so on; the scan stops at the first that is not
    // 255.
    for (size_t a = 3; a < bytes && opaque_; a += 4)
        opaque_ = rgba[a] == 255;
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps, and GL's default minifying filter would need them for the texture to
    // be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

// The source gives up its id but keeps its size and opaque flag, so test it with operator bool.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      opaque_(other.opaque_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this test a self-move would delete the texture it is meant to keep.
    if (this != &other) {
        if (id_) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
        opaque_ = other.opaque_;
    }
    return *this;
}

}  // namespace desktop
