#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/PlayerInput.h"
#include "platform/desktop/SurfaceTextures.h"
#include "platform/desktop/WindowSettings.h"
#include "platform/desktop/models/ModelLoader.h"

namespace engine {
class World;
}

namespace desktop {

// The game on a desktop: the window that draws the world, the mouse, touches
// and keys that reach it, and the speakers that play its sounds. It only
// reads the world and feeds its input, between frames; the caller steps the
// world.
//
// The window's code and its libraries (SDL2, OpenGL, fonts and sound) live in
// a module of their own, loaded when a window opens, so that a headless run
// starts without them.
class FrontEnd {
public:
    // Null, with `problem` saying why, when the window's module cannot be
    // loaded, or there is no display, no font or no OpenGL. No sound device is
    // no reason to stop: the game plays silently, with a warning.
    static std::unique_ptr<FrontEnd> Open(const WindowSettings& settings, const std::filesystem::path& assets,
                                          std::string& problem);
    virtual ~FrontEnd() = default;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // ------------------------------------------------------------ each frame, in this order
    // Feeds what the player did since the last call into the world by the
    // rules of `input()`, whose frame hooks go around the game's frame. While
    // a mission plays the pointer is hidden, its motion the look; a panel or
    // a pause gives it back.
    virtual void HandleEvents(engine::World& world) = 0;
    virtual bool closeRequested() const = 0;  // the window was closed
    // Draws the world, brings its sound up to date and shows the frame, then
    // waits out the rest of the frame when the frame cap asks for it.
    virtual void Present(engine::World& world) = 0;
    // Real seconds since the last call, at most `kLongestFrame`: a stall (a
    // dragged window, a debugger) is one long frame, not a leap of the game.
    virtual float FrameSeconds() = 0;
    static constexpr float kLongestFrame = 0.1f;

    // ------------------------------------------------------------ called by others
    // Draws the world and writes what the window shows into a PNG file.
    virtual bool Screenshot(engine::World& world, const std::filesystem::path& file,
                            std::string& problem) = 0;
    // Opens a web page in the desktop's browser.
    virtual bool OpenInBrowser(const std::string& link, std::string& problem) = 0;
    std::filesystem::path screenshotFolder = ".";  // where F12 saves
    // False while a script plays: the window only shows the run, and neither
    // the player's input nor the window's size reaches the game, so the run
    // is the one the script makes headless.
    bool playerInput = true;
    PlayerInput& input() { return input_; }
    // The enemies', weapons' and pickups' models, being read while the window
    // opens; the window takes them once read, and closes itself, saying why in
    // `stopped`, when one cannot be drawn.
    std::shared_ptr<const models::ModelLoader> models;
    std::string stopped;
    // The surfaces' textures, decoded while the window opened; uploaded before a mission is drawn.
    std::shared_ptr<const std::vector<SurfaceTexture>> textures;
    virtual std::string description() const = 0;  // window, GL and sound, for the log
    virtual std::string statistics() const = 0;   // frames drawn and their times
    // When the program started, as its static objects were made: the window's start-up times count from it.
    static std::chrono::steady_clock::time_point ProgramStart();

protected:
    FrontEnd() = default;

    PlayerInput input_;
};

}  // namespace desktop
