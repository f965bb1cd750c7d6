#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop/GlTexture.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/PictureLoader.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/UiDrawList.h"
#include "platform/desktop/UiLayers.h"

namespace desktop {

// Draws the widgets of a UiDrawList with OpenGL: each image stretched over its
// rectangle (a sprite of assets/sprites, a downloaded picture, or a plain
// rectangle), tinted by its colour and alpha and cut by its fill amount, then
// each label over it. Buttons show whether they are held or unpressable.
// Plain rectangles take a program without a texture; what an opaque layer
// over the whole canvas hides is not drawn, and the dims behind pop-ups cost
// no layer of their own (UiLayers). The sprites come decoded from a
// PictureLoader and are uploaded in the frames' spare time before a screen
// asks for them, or when it does.
// Needs the window's context for its whole life.
class GlUi {
public:
    // `gles` picks the shading language of OpenGL ES 3.0 instead of OpenGL 3.3 core.
    static std::unique_ptr<GlUi> Create(bool gles, std::unique_ptr<PictureLoader> sprites,
                                        std::unique_ptr<TextCache> text, std::string& problem);
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    // What of the list shows this frame; the world is not drawn when it is hidden.
    UiLayers Plan(const UiDrawList& list);
    void Draw(const UiDrawList& list, const UiLayers& layers, const Letterbox& box);
    // Uploads sprites decoded since the last call, for about `milliseconds`.
    void UploadDecoded(double milliseconds);
    // Draws a widget's look at the world into its rectangle of the canvas; none leaves it empty.
    std::function<void(const engine::ModelView&, const engine::Rect&)> drawView;

private:
    GlUi(std::unique_ptr<PictureLoader> sprites, std::unique_ptr<TextCache> text);
    bool Build(bool gles, std::string& problem);
    const GlTexture* TextureOf(const engine::Image& image);
    void AddSprite(PictureLoader::Decoded decoded);

    // `shade` darkens the colours for the dims over the item; `colour` replaces the image's own.
    void DrawImage(const UiItem& item, float shade, const engine::Color* colour);
    void DrawText(const UiItem& item, float shade, const Letterbox& box);
    // A rectangle of the canvas with the left `fill` of the texture over it.
    void Quad(float left, float bottom, float width, float height, float fill, const GlTexture& texture,
              engine::Color tint);
    // A rectangle of the canvas in one colour.
    void Fill(float left, float bottom, float width, float height, engine::Color colour);
    void Use(GLuint program);
    const GlTexture* Sprite(const std::string& name);
    const GlTexture* Picture(const std::shared_ptr<engine::Texture>& picture);

    std::unique_ptr<PictureLoader> loader_;
    std::unique_ptr<TextCache> text_;
    GLuint program_ = 0;       // textured
    GLuint plainProgram_ = 0;  // colour only
    GLuint current_ = 0;       // the program in use this frame
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLint projectionAt_ = -1;
    GLint tintAt_ = -1;
    GLint plainProjectionAt_ = -1;
    GLint colourAt_ = -1;
    float pixelsPerUnit_ = 1;                   // of the frame being drawn
    std::map<std::string, GlTexture> sprites_;  // uploaded as decoded; an empty texture marks a missing file
    struct Uploaded {
        std::weak_ptr<engine::Texture> picture;  // the download it came from; gone, and so is the upload
        GlTexture texture;
    };
    std::map<const engine::Texture*, Uploaded> pictures_;
};

}  // namespace desktop
