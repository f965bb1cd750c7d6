#pragma once

#include <epoxy/gl.h>

namespace desktop {

// One OpenGL texture, freed with its owner. Needs the window's context.
class GlTexture {
public:
    GlTexture() = default;
    // RGBA8 rows from the top, linearly filtered and clamped at the edges.
    GlTexture(int width, int height, const unsigned char* rgba);
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint id() const { return id_; }
    int width() const { return width_; }     // pixels
    int height() const { return height_; }   // pixels
    bool opaque() const { return opaque_; }  // every pixel's alpha is full: drawn without blending
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

}  // namespace desktop
