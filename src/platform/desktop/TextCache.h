#pragma once

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/desktop/GlTexture.h"
#include "platform/engine/Ui.h"

namespace desktop {

// Labels rendered by SDL2_ttf into textures, white on transparent so that the
// label's colour tints them. A label is rendered again only when its text,
// size, wrap width or alignment changes; textures not drawn for a while go.
class TextCache {
public:
    // Opens the font file once for every size asked for later. Null, with
    // `problem` set, when SDL2_ttf cannot start or read the file.
    static std::unique_ptr<TextCache> Open(const std::filesystem::path& fontFile, std::string& problem);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` at `pixelSize`, its lines broken to fit
    // `wrapPixels` (0: only at line breaks). Null when it cannot be rendered.
    const GlTexture* Get(const std::string& text, int pixelSize, int wrapPixels, engine::Text::Align align);
    // Called once a frame: drops what was not drawn in the last few seconds.
    void EndFrame();

private:
    explicit TextCache(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}
    TTF_Font* Font(int pixelSize);

    using Key = std::tuple<std::string, int, int, engine::Text::Align>;
    using KeyView = std::tuple<std::string_view, int, int, engine::Text::Align>;
    // Orders keys and their views alike, so that a lookup by a text's view copies no text
    // (the standard library's mixed tuple comparison is not there on every compiler).
    struct KeyOrder {
        using is_transparent = void;
        static KeyView View(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)};
        }
        static const KeyView& View(const KeyView& key) { return key; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Entry {
        GlTexture texture;
        long lastFrame = 0;
    };
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;          // by pixel size; closed with the cache
    std::map<Key, Entry, KeyOrder> entries_;  // found by a text's view: a hit copies no text
    long frame_ = 0;
};

}  // namespace desktop
