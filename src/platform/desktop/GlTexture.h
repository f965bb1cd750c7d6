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

// The smaller levels of the bound texture below `pixels`, its level 0, each
// the average of four texels of the one above. Made here rather than by
// glGenerateMipmap, which a software driver does with a shader of its own that
// it must first compile: a long frame, once. `channels` bytes a pixel: 1 (red)
// or 4 (RGBA).
void UploadMipmaps(int channels, int width, int height, const unsigned char* pixels);

}  // namespace desktop
