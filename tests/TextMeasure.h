#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>

// How the window sets a label in the game's font, without drawing it: the
// width of a run of text and the height of a line, in pixels at a size. At
// the canvas's own 1280 x 720 a pixel is a canvas unit, as the window's
// labels are rendered there.
class TextMeasure {
public:
    explicit TextMeasure(const std::filesystem::path& fontFile) : fontFile_(fontFile) {
        inited_ = TTF_Init() == 0;
    }
    ~TextMeasure() {
        for (auto& [size, font] : fonts_)
            TTF_CloseFont(font);
        if (inited_) TTF_Quit();
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    bool ready() { return inited_ && Font(28); }
    int Width(const std::string& text, int pixelSize) {
        int width = 0;
        TTF_Font* font = Font(pixelSize);
        if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0) return 0;
        return width;
    }
    int LineHeight(int pixelSize) {
        TTF_Font* font = Font(pixelSize);
        return font ? TTF_FontLineSkip(font) : 0;
    }

private:
    TTF_Font* Font(int pixelSize) {
        if (!inited_) return nullptr;
        if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
        if (font) fonts_[pixelSize] = font;
        return font;
    }

    std::filesystem::path fontFile_;
    bool inited_ = false;
    std::map<int, TTF_Font*> fonts_;
};
