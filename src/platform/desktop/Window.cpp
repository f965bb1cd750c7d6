#include "platform/desktop/Window.h"

#include <SDL2/SDL_syswm.h>
#include <epoxy/gl.h>
#if COMMANDO_WITH_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/engine/Log.h"

namespace desktop {

namespace {

// The drivers SDL picks when no display answers: nothing drawn there is seen.
bool Invisible(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether the window is on an X display that no window manager looks after.
// SDL asks the window manager for full screen and waits a tenth of a second
// for an answer that, without one, never comes.
bool OnBareX11([[maybe_unused]] SDL_Window* window) {
#if COMMANDO_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                         &type, &format, &count, &left, &data) == Success;
    const bool managed = read && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !managed;
#else
    return false;
#endif
}

// Asks for a 3.3 core context, or ES 3.0 when `gles` is set. SDL reads these attributes when the
// context is created, so they are set first on each attempt.
SDL_GLContext CreateContext(SDL_Window* window, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display: SDL cannot start its video (") + SDL_GetError() +
                  "); is DISPLAY or WAYLAND_DISPLAY set? --headless plays without a window";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && Invisible(driver) && !(asked && std::string_view(asked) == driver)) {
        problem = std::string("no display: SDL reached none and would draw off screen with its '") + driver +
                  "' driver; is DISPLAY or WAYLAND_DISPLAY set? --headless plays without a window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window->window_ = SDL_CreateWindow("commando", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) {
        problem = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = CreateContext(window->window_, false);
    if (!window->context_) {
        window->context_ = CreateContext(window->window_, true);
        window->gles_ = true;
    }
    if (!window->context_) {
        problem = std::string("the display offers neither OpenGL 3.3 nor OpenGL ES 3.0: ") + SDL_GetError();
        return nullptr;
    }
    window->unmanaged_ = OnBareX11(window->window_);
    window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync_) SDL_GL_SetSwapInterval(0);
    return window;
}

Window::~Window() {
    // The context goes before its window and the window before the video subsystem. Either may be
    // null after a failed Open.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::description() const {
    // glGetString gives null when it fails, and a string cannot be built from that, hence the "?"
    // below.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("SDL video driver ") + SDL_GetCurrentVideoDriver() + ", " + (version ? version : "?") +
           " on " + (renderer ? renderer : "?") + (vsync_ ? ", vsync" : ", no vsync");
}

void Window::SizeInPixels(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Drawable pixels per window unit, measured on the width: 1600 pixels over 800 units gives 2. A
// width of zero gives 1.
float Window::pixelScale() const {
    int logical = 0, logicalHeight = 0, drawable = 0, drawableHeight = 0;
    SDL_GetWindowSize(window_, &logical, &logicalHeight);
    SDL_GL_GetDrawableSize(window_, &drawable, &drawableHeight);
    return logical > 0 ? static_cast<float>(drawable) / static_cast<float>(logical) : 1.0f;
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
#ifdef __EMSCRIPTEN__
    // The browser's own full screen, which it grants only in answer to a
    // touch, a click or a key: the request waits for the next one. The page
    // keeps the canvas's pixels to its size on screen, full or not.
    if (fullScreen) {
        EmscriptenFullscreenStrategy strategy{};
        strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
        strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
        strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        emscripten_request_fullscreen_strategy("#canvas", EM_TRUE, &strategy);
    } else {
        emscripten_exit_fullscreen();
    }
    fullScreen_ = fullScreen;
    engine::Log::Info(std::string("window: full screen ") + (fullScreen ? "asked of the browser" : "off"));
    return;
#endif
    // Nobody to make the window full screen: the game goes on at its size, without waiting for an answer.
    if (unmanaged_) {
        fullScreen_ = fullScreen;
        engine::Log::Info(std::string("window: full screen ") + (fullScreen ? "on" : "off") +
                          ", kept at the window's size: no window manager runs on this display");
        return;
    }
    // The desktop's own mode: no mode switch, so the switch is quick and the other screens stay as they are.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(std::string("window: cannot switch full screen ") + (fullScreen ? "on" : "off") +
                             ": " + SDL_GetError());
        return;
    }
    fullScreen_ = fullScreen;
    engine::Log::Info(std::string("window: full screen ") + (fullScreen ? "on" : "off"));
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// With the window's own frame buffer bound, this reads the back buffer, whose contents are
// undefined after a swap, so call it after drawing and before Swap.
engine::Texture Window::ReadPixels() const {
    engine::Texture picture;
    SizeInPixels(picture.width, picture.height);
    const size_t row = static_cast<size_t>(picture.width) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(picture.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.pixels.resize(bottomUp.size());
    // GL delivers the bottom row first, while the picture starts at the top: with a height of 3,
    // row 0 is copied from row 2.
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(
            bottomUp.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(picture.height - 1 - y)), row,
            picture.pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
        // An opaque picture, whatever alpha the blending left in the frame buffer.
        for (size_t x = 3; x < row; x += 4)
            picture.pixels[row * static_cast<size_t>(y) + x] = 255;
    }
    return picture;
}

}  // namespace desktop
