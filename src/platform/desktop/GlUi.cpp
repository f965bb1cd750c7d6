/*
 * Draws a list of widgets in order, as textured or plain quads, with two small shader programs and
 * one four-vertex buffer rewritten for each quad. Plan works out from colours and textures which
 * items need drawing, and Draw must be given its result for the same list, since it looks items up
 * there by index. Textures are cached, sprites by name and pictures by address, and are filled
 * ahead of time by UploadDecoded or on first use. Draw sets up the GL state and the record of the
 * current program that the quad methods rely on.
 */
#include "platform/desktop/GlUi.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/GlProgram.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace desktop {

namespace {

// The two locations match the attribute pointers set in Build: position first, then the texture
// coordinate.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform mat4 projection;
out vec2 fragmentUv;
void main() {
    fragmentUv = uv;
    gl_Position = projection * vec4(position, 0.0, 1.0);
})";

// OpenGL ES has no default float precision in a fragment shader, so it has to be named here.
constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec2 fragmentUv;
uniform sampler2D picture;
uniform vec4 tint;
out vec4 colour;
void main() {
    colour = texture(picture, fragmentUv) * tint;
})";

// Plain rectangles: no texture to fetch, which is most of a blended pixel's cost in software GL.
constexpr const char* kPlainVertexShader = R"(
layout(location = 0) in vec2 position;
uniform mat4 projection;
void main() {
    gl_Position = projection * vec4(position, 0.0, 1.0);
})";

constexpr const char* kPlainFragmentShader = R"(
precision mediump float;
uniform vec4 fill;
out vec4 colour;
void main() {
    colour = fill;
})";

// What a button's state does to the colours of its widgets.
engine::Color Looked(engine::Color c, ButtonLook look) {
    // Pressed darkens and keeps alpha. Unpressable goes 85% of the way to grey, then darkens: pure
    // red has grey 0.3, so red becomes (1 - 0.7 * 0.85) * 0.7, about 0.28, and green and blue
    // about 0.18. Its alpha falls to 0.8 of what it was, so even an opaque widget is then blended.
    switch (look) {
        case ButtonLook::Pressed:
            return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};
        case ButtonLook::Unpressable: {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            auto mix = [grey](float v) { return (v + (grey - v) * 0.85f) * 0.7f; };
            return {mix(c.r), mix(c.g), mix(c.b), c.a * 0.8f};
        }
        case ButtonLook::Normal:
            break;
    }
    return c;
}

// A colour under black dims: as dark as they make it.
engine::Color Shaded(engine::Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

}  // namespace

GlUi::GlUi(std::unique_ptr<PictureLoader> sprites, std::unique_ptr<TextCache> text)
    : loader_(std::move(sprites)), text_(std::move(text)) {}

std::unique_ptr<GlUi> GlUi::Create(bool gles, std::unique_ptr<PictureLoader> sprites,
                                   std::unique_ptr<TextCache> text, std::string& problem) {
    std::unique_ptr<GlUi> ui(new GlUi(std::move(sprites), std::move(text)));
    // On failure the half-built object is destroyed here, and its destructor frees just the ids
    // that were made.
    if (!ui->Build(gles, problem)) return nullptr;
    return ui;
}

bool GlUi::Build(bool gles, std::string& problem) {
    program_ = LinkProgram(gles, kVertexShader, kFragmentShader, "UI", problem);
    if (!program_) return false;
    projectionAt_ = glGetUniformLocation(program_, "projection");
    tintAt_ = glGetUniformLocation(program_, "tint");
    plainProgram_ = LinkProgram(gles, kPlainVertexShader, kPlainFragmentShader, "plain UI", problem);
    if (!plainProgram_) return false;
    plainProjectionAt_ = glGetUniformLocation(plainProgram_, "projection");
    colourAt_ = glGetUniformLocation(plainProgram_, "fill");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Room for one quad: four vertices of x, y, u, v. The attribute pointers below remember the
    // buffer bound now, so it has to be bound before them.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    return true;
}

GlUi::~GlUi() {
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (plainProgram_) glDeleteProgram(plainProgram_);
    if (program_) glDeleteProgram(program_);
}

UiLayers GlUi::Plan(const UiDrawList& list) {
    // Tells the planner whether an item's image lets nothing show through. It reads item.image
    // without a check, so it must be asked only about items that have one. An image without a
    // texture is a plain rectangle, and its colour alone decides. Looking up a texture may decode
    // and upload it, so planning needs the window's context too.
    return UiLayers::Plan(list.items(), [this](const UiItem& item) {
        if (Looked(item.image->color, item.look).a < 1) return false;
        const GlTexture* texture = TextureOf(*item.image);
        return !texture || texture->opaque();
    });
}

void GlUi::Draw(const UiDrawList& list, const UiLayers& layers, const Letterbox& box) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The sampler uniform is never set and so keeps its initial value 0, which is this unit.
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    pixelsPerUnit_ = box.pixelsPerUnit();
    // Canvas units straight to the letterboxed viewport: x -640..640, y -360..360.
    const float halfWidth = engine::kCanvasWidth / 2, halfHeight = engine::kCanvasHeight / 2;
    const glm::mat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight);
    // A uniform belongs to its program, so each gets the projection while it is in use. The
    // textured program comes last and stays bound, which is what current_ records next.
    for (GLuint program : {plainProgram_, program_}) {
        glUseProgram(program);
        glUniformMatrix4fv(program == program_ ? projectionAt_ : plainProjectionAt_, 1, GL_FALSE,
                           glm::value_ptr(projection));
    }
    current_ = program_;
    const std::vector<UiItem>& items = list.items();
    for (size_t i = layers.first; i < items.size(); ++i) {
        const UiItem& item = items[i];
        if (layers.hidden[i]) continue;
        const float shade = layers.shade[i];
        // A folded item is skipped, except the one at the dim index, which is drawn in the
        // combined dim colour in place of its own. Only images fold: the item's view and text are
        // still drawn.
        if (item.image && (layers.dim == i || !layers.Folded(i))) {
            const engine::Color dim = Shaded(layers.dimColor, shade);
            DrawImage(item, shade, layers.dim == i ? &dim : nullptr);
        }
        if (item.view && drawView) {
            drawView(*item.view, item.rect);
            // The view leaves GL as a 3D pass does: the widgets' state again.
            glBindVertexArray(vertexArray_);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
            glActiveTexture(GL_TEXTURE0);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_DEPTH_TEST);
            // The view may have left another program bound, so the record is cleared; otherwise
            // Use would see program_ as current and skip the bind. Blending needs no such reset,
            // since each quad turns it on or off itself.
            current_ = 0;
            Use(program_);
        }
        if (item.text) DrawText(item, shade, box);
    }
    if (text_) text_->EndFrame();
    // Only a weak reference to a picture is kept, so the texture of one that its owners have let
    // go is freed here, at the end of the frame.
    std::erase_if(pictures_, [](const auto& entry) { return entry.second.picture.expired(); });
}

void GlUi::UploadDecoded(double milliseconds) {
    if (!loader_) return;
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(milliseconds);
    // The clock is read before each sprite, so the last one may run past the budget, and a budget
    // of zero uploads nothing.
    while (std::chrono::steady_clock::now() - start < budget) {
        std::vector<PictureLoader::Decoded> decoded = loader_->TakeReady(1);
        if (decoded.empty()) break;
        AddSprite(std::move(decoded.front()));
    }
    // Once the loader is finished it is let go; from then on Sprite answers an unknown name with a
    // warning and an empty entry.
    if (loader_->done()) loader_.reset();
}

// Skips the GL call when the program is already bound. This holds only while every change of
// program goes through here or updates current_.
void GlUi::Use(GLuint program) {
    if (program == current_) return;
    glUseProgram(program);
    current_ = program;
}

// A picture set on the image wins over its sprite name. Null means a plain rectangle, either
// because neither is given or because the sprite could not be decoded.
const GlTexture* GlUi::TextureOf(const engine::Image& image) {
    const GlTexture* texture = nullptr;
    if (image.texture && !image.texture->empty()) texture = Picture(image.texture);
    if (!texture && !image.sprite.empty()) texture = Sprite(image.sprite);
    return texture;
}

// A given `colour` is used as it is, without the button's look or the shade, so the caller must
// have applied them. The rect is held by its centre, and the quads are drawn from the lower left
// corner.
void GlUi::DrawImage(const UiItem& item, float shade, const engine::Color* colour) {
    const engine::Image& image = *item.image;
    const engine::Color tint = colour ? *colour : Shaded(Looked(image.color, item.look), shade);
    if (tint.a <= 0) return;
    const GlTexture* texture = TextureOf(image);
    const engine::Rect& r = item.rect;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // An opaque picture tinted black is black: no texture to fetch.
    const bool black = tint.r <= 0 && tint.g <= 0 && tint.b <= 0;
    if (texture && !(black && texture->opaque())) {
        Quad(r.x - r.width / 2, r.y - r.height / 2, r.width, r.height, fill, *texture, tint);
    } else {
        // A partial fill keeps the left edge: 200 units wide around x = 0 at a fill of 0.25 covers
        // -100 to -50.
        Fill(r.x - r.width / 2, r.y - r.height / 2, r.width * fill, r.height, tint);
    }
}

void GlUi::DrawText(const UiItem& item, float shade, const Letterbox& box) {
    if (!text_) return;
    const engine::Text& label = *item.text;
    const engine::Color tint = Shaded(Looked(label.color, item.look), shade);
    if (tint.a <= 0) return;
    // Rendered at the label's resting size and scaled as a picture, so that a
    // popup growing in does not render its labels again at every size it passes.
    const float ppu = box.pixelsPerUnit();
    const float scale = item.scale;
    // The font size leaves out the item's scale, while the rect's width includes it and is divided
    // by it below. At scale 0.5 and 1.5 pixels a unit, a rect 150 wide asks for a text 450 pixels
    // wide, and the result is scaled back by 0.5 when drawn.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * ppu));
    const float width = std::fabs(item.rect.width);
    // Also keeps the division by the scale below from meeting zero.
    if (pixelSize < 1 || width <= 0 || scale <= 0) return;
    const GlTexture* texture = text_->Get(
        label.text, pixelSize, static_cast<int>(std::lround(width / scale * ppu)), label.alignment);
    if (!texture) return;
    const float textWidth = static_cast<float>(texture->width()) / ppu * scale;
    const float textHeight = static_cast<float>(texture->height()) / ppu * scale;
    // Centred unless the alignment says otherwise; left and right put the text's edge on the
    // rect's edge, whatever the texture's own width.
    float left = item.rect.x - textWidth / 2;
    if (label.alignment == engine::Text::Align::Left) left = item.rect.x - width / 2;
    if (label.alignment == engine::Text::Align::Right) left = item.rect.x + width / 2 - textWidth;
    float bottom = item.rect.y - textHeight / 2;
    // On whole pixels at rest, so that the glyphs stay as sharp as SDL2_ttf drew them.
    if (scale == 1) {
        // At 1.5 pixels a unit, -100.3 is pixel -150.45, rounds to -150 and comes back as -100.
        // While the scale is changing this is left out, as rounding would make the text move in
        // steps.
        left = std::round(left * ppu) / ppu;
        bottom = std::round(bottom * ppu) / ppu;
    }
    Quad(left, bottom, textWidth, textHeight, 1, *texture, tint);
}

// Software GL (llvmpipe, the default under Xvfb) spends nearly all of a
// frame shading pixels, so each quad takes the cheapest way that draws it
// the same: no blending where nothing shows through, and the nearest texel
// where the picture lands on the screen pixel for pixel.
void GlUi::Quad(float left, float bottom, float width, float height, float fill, const GlTexture& texture,
                engine::Color tint) {
    if (fill <= 0) return;
    Use(program_);
    if (texture.opaque() && tint.a >= 1) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    // Within half a pixel counts as the same size: 100 units at 1.5 pixels each match a texture
    // 150 wide. Sizes are compared without sign, as a rect's width or height may be negative.
    const bool pixelForPixel =
        std::fabs(std::fabs(width) * pixelsPerUnit_ - static_cast<float>(texture.width())) < 0.5f &&
        std::fabs(std::fabs(height) * pixelsPerUnit_ - static_cast<float>(texture.height())) < 0.5f;
    glBindTexture(GL_TEXTURE_2D, texture.id());
    const GLint filter = pixelForPixel ? GL_NEAREST : GL_LINEAR;
    // The filter is kept by the texture, not the draw, and one texture may be drawn at several
    // sizes, so it is set each time, after the bind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The fill shortens the quad and its u range alike, so the picture is cut off at the right and
    // not squeezed: at 0.25 the first quarter is shown at its full size.
    const float right = left + width * fill, top = bottom + height;
    // Picture rows run from the top: v = 0 is the top edge.
    const float vertices[16] = {left, bottom, 0, 1, right, bottom, fill, 1,
                                left, top,    0, 0, right, top,    fill, 0};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glUniform4f(tintAt_, tint.r, tint.g, tint.b, tint.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlUi::Fill(float left, float bottom, float width, float height, engine::Color colour) {
    if (width == 0) return;
    Use(plainProgram_);
    if (colour.a >= 1) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    const float right = left + width, top = bottom + height;
    // The buffer's layout has room for texture coordinates, which the plain program does not read,
    // so they are zero.
    const float vertices[16] = {left, bottom, 0, 0, right, bottom, 0, 0, left, top, 0, 0, right, top, 0, 0};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glUniform4f(colourAt_, colour.r, colour.g, colour.b, colour.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// A sprite that failed is stored as an empty texture, so that later lookups find it and neither
// decode nor warn again. The name is moved into the map last, after the warning has read it.
void GlUi::AddSprite(PictureLoader::Decoded decoded) {
    GlTexture texture;
    if (decoded.picture) {
        texture = GlTexture(decoded.picture->width, decoded.picture->height, decoded.picture->pixels.data());
    } else {
        engine::Log::Warning("window: sprite " + decoded.name +
                             " is drawn as a plain rectangle: " + decoded.problem);
    }
    sprites_.insert_or_assign(std::move(decoded.name), std::move(texture));
}

const GlTexture* GlUi::Sprite(const std::string& name) {
    auto found = sprites_.find(name);
    if (found == sprites_.end()) {
        // Asked for before the loader's thread came to it: it is decoded now.
        PictureLoader::Decoded decoded =
            loader_ ? loader_->Take(name)
                    : PictureLoader::Decoded{name, std::nullopt, "not among the sprites"};
        AddSprite(std::move(decoded));
        // The entry is found again under the name asked for, so the decoded result must carry that
        // same name, even when decoding failed.
        found = sprites_.find(name);
    }
    return found->second ? &found->second : nullptr;
}

// Needs a picture that is not null, which TextureOf checks. The address is the key, and the weak
// reference stored beside the texture tells whether the entry still belongs to this picture.
const GlTexture* GlUi::Picture(const std::shared_ptr<engine::Texture>& picture) {
    auto found = pictures_.find(picture.get());
    // The address of a picture that went may come back with a new one.
    if (found != pictures_.end() && found->second.picture.lock() != picture) {
        pictures_.erase(found);
        found = pictures_.end();
    }
    if (found == pictures_.end()) {
        Uploaded upload{picture, GlTexture(picture->width, picture->height, picture->Decoded().data())};
        found = pictures_.emplace(picture.get(), std::move(upload)).first;
    }
    return &found->second.texture;
}

}  // namespace desktop
