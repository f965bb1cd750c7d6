/*
 * Turns label texts into textures and keeps them for reuse. Get looks a label up by text, size,
 * wrap width and alignment; on a miss it takes a font from Font, renders the text, copies it into
 * a texture and stores that. Both paths stamp the entry with the current frame number, which
 * EndFrame advances before it erases entries whose stamp is too old. A pointer from Get therefore
 * stays good until an EndFrame drops its entry or the cache is destroyed.
 */
#include "platform/desktop/TextCache.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace desktop {

namespace {

constexpr long kKeepFrames =
    180;  // a label unseen for three seconds at 60 fps is rendered anew when it comes back
constexpr int kLargestPixelSize = 512;

int WrapAlign(engine::Text::Align align) {
    switch (align) {
        case engine::Text::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case engine::Text::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::Text::Align::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

std::unique_ptr<TextCache> TextCache::Open(const std::filesystem::path& fontFile, std::string& problem) {
    if (TTF_Init() != 0) {
        problem = std::string("SDL2_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<TextCache> cache(new TextCache(fontFile));
    // Opening one size now makes an unreadable font file fail here rather than at the first label.
    // On failure the cache's destructor undoes TTF_Init.
    if (!cache->Font(28)) {
        problem = "cannot read the font file " + fontFile.string() + ": " + TTF_GetError();
        return nullptr;
    }
    return cache;
}

TextCache::~TextCache() {
    entries_.clear();
    // Fonts have to be closed while SDL2_ttf is still running, so TTF_Quit comes last.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    // A size of 0 opens as 1 and 900 as 512. A font that fails to open is not stored, so the next
    // call tries again.
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (font) fonts_[pixelSize] = font;
    return font;
}

const GlTexture* TextCache::Get(const std::string& text, int pixelSize, int wrapPixels,
                                engine::Text::Align align) {
    wrapPixels = std::max(wrapPixels, 0);
    if (auto found = entries_.find(KeyView{text, pixelSize, wrapPixels, align}); found != entries_.end()) {
        found->second.lastFrame = frame_;
        return &found->second.texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // The alignment is a setting of the font, which labels of the same size share, so it is set
    // anew before each rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapPixels);
    if (!rendered) {
        engine::Log::Warning(std::string("window: cannot render the label \"") + text +
                             "\": " + TTF_GetError());
        return nullptr;
    }
    // GL wants the bytes in R, G, B, A order, whatever SDL's native order is.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // A surface's pitch may be larger than its width times 4, so the rows are packed without gaps:
    // a width of 3 gives 12 bytes a row.
    std::vector<unsigned char> rows(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* from =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(from, from + rgba->w * 4, rows.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    Entry& entry = entries_[Key{text, pixelSize, wrapPixels, align}];
    entry.texture = GlTexture(rgba->w, rgba->h, rows.data());
    entry.lastFrame = frame_;
    SDL_FreeSurface(rgba);
    return &entry.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    // With 180 as the limit, a label last drawn in frame 10 survives at 190 and goes at 191.
    std::erase_if(entries_,
                  [this](const auto& entry) { return frame_ - entry.second.lastFrame > kKeepFrames; });
}

}  // namespace desktop
