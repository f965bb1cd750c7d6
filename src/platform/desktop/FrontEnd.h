#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop/GlUi.h"
#include "platform/desktop/GlWorld.h"
#include "platform/desktop/Mixer.h"
#include "platform/desktop/PlayerInput.h"
#include "platform/desktop/Window.h"

namespace engine {
class World;
}

namespace desktop {

// The game on a desktop: the window that draws the world's widgets, the
// mouse, touches and keys that reach it, and the speakers that play its
// sounds. It only reads the world and feeds its input, between frames; the
// caller steps the world.
//
// Keys: F12 saves a screenshot into the screenshot folder; every other key,
// the mouse, touches and gamepads reach the game through PlayerInput.
class FrontEnd {
public:
    // Null, with `problem` saying why, when there is no display, no font or no OpenGL.
    // No sound device is no reason to stop: the game plays silently, with a warning.
    static std::unique_ptr<FrontEnd> Open(const WindowSettings& settings, const std::filesystem::path& assets,
                                          std::string& problem);
    ~FrontEnd();  // closes the gamepads
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // ------------------------------------------------------------ each frame, in this order
    // Feeds what the player did since the last call into the world by the
    // rules of `input()`, whose frame hooks go around the game's frame. While
    // a mission plays the pointer is hidden, its motion the look; a panel or
    // a pause gives it back.
    void HandleEvents(engine::World& world);
    bool closeRequested() const { return closeRequested_; }  // the window was closed
    // Draws the world, brings its sound up to date and shows the frame, then
    // waits out the rest of the frame when the frame cap asks for it.
    void Present(engine::World& world);
    // Real seconds since the last call, at most `kLongestFrame`: a stall (a
    // dragged window, a debugger) is one long frame, not a leap of the game.
    float FrameSeconds();
    static constexpr float kLongestFrame = 0.1f;

    // ------------------------------------------------------------ called by others
    // Draws the world and writes what the window shows into a PNG file.
    bool Screenshot(engine::World& world, const std::filesystem::path& file, std::string& problem);
    std::filesystem::path screenshotFolder = ".";  // where F12 saves
    // False while a script plays: the window only shows the run, and neither
    // the player's input nor the window's size reaches the game, so the run
    // is the one the script makes headless.
    bool playerInput = true;
    PlayerInput& input() { return input_; }
    std::string description() const;  // window, GL and sound, for the log
    std::string statistics() const;   // frames drawn and their mean times

private:
    FrontEnd() = default;
    void Draw(engine::World& world);
    void Touch(engine::World& world, const SDL_TouchFingerEvent& finger);
    void Pad(engine::World& world, const SDL_Event& event);
    void PadSticks(engine::World& world);
    void Key(engine::World& world, const SDL_KeyboardEvent& key);

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlWorld> world3d_;
    std::unique_ptr<GlUi> ui_;
    UiDrawList drawList_;           // refilled every frame
    std::unique_ptr<Mixer> mixer_;  // null without a sound device
    std::string soundProblem_;
    WindowSettings settings_;
    Letterbox box_;
    PlayerInput input_;
    bool relativeMouse_ = false;                          // SDL hides the pointer and reports its motion
    desk::Sticks sticks_{};                               // the first pad's, as last fed
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // plugged in; closed with the front end
    bool triggerDown_[2] = {false, false};                // left, right: past half way
    std::map<SDL_FingerID, int> fingers_;                 // SDL's finger ids to the game's, 0 upwards
    bool closeRequested_ = false;
    int screenshots_ = 0;
    // Clocks, in SDL's performance counts.
    std::uint64_t lastFrame_ = 0;     // FrameSeconds
    std::uint64_t frameStarted_ = 0;  // the statistics' frame
    std::uint64_t nextFrameDue_ = 0;  // the frame cap's beat
    std::uint64_t frames_ = 0;
    double drawSeconds_ = 0;   // drawing and swapping, all frames
    double frameSeconds_ = 0;  // whole frames, all frames
};

}  // namespace desktop
