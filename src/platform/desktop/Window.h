#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/desktop/WindowSettings.h"
#include "platform/engine/Ui.h"

namespace desktop {

// The SDL window with its OpenGL context: 3.3 core where the driver offers
// it, OpenGL ES 3.0 where that is what there is.
class Window {
public:
    // Null, with `problem` saying why, when there is no display to open it on:
    // SDL falls back to drawing off screen when it reaches none, and a game
    // that runs where nobody can see it helps no one.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& problem);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool gles() const { return gles_; }
    bool vsync() const { return vsync_; }
    std::string description() const;  // driver and GL version, for the log
    void SizeInPixels(int& width, int& height) const;
    // Scale from the window's coordinates (SDL's mouse events) to its drawable pixels.
    float pixelScale() const;
    void SetFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    void Swap();
    // The pixels drawn so far into the back buffer, rows from the top.
    engine::Texture ReadPixels() const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
    bool fullScreen_ = false;
    bool unmanaged_ = false;  // no window manager on its X display
};

}  // namespace desktop
