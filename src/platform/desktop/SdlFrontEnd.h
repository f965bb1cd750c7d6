#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop/FrameTimes.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/desktop/GlModels.h"
#include "platform/desktop/GlUi.h"
#include "platform/desktop/GlWorld.h"
#include "platform/desktop/Mixer.h"
#include "platform/desktop/Window.h"

namespace engine {
class World;
}

namespace desktop {

// The window's side of the front end, on SDL2 and OpenGL: the window that
// draws the world's widgets, the mouse, touches and keys that reach it, and
// the speakers that play its sounds.
//
// Keys: F12 saves a screenshot into the screenshot folder; every other key,
// the mouse, touches and gamepads reach the game through PlayerInput.
class SdlFrontEnd : public FrontEnd {
public:
    // Null, with `problem` saying why, when there is no display, no font or no OpenGL.
    // No sound device is no reason to stop: the game plays silently, with a warning.
    static std::unique_ptr<SdlFrontEnd> Open(const WindowSettings& settings,
                                             const std::filesystem::path& assets, std::string& problem);
    ~SdlFrontEnd() override;  // closes the gamepads

    void HandleEvents(engine::World& world) override;
    bool closeRequested() const override { return closeRequested_; }
    void Present(engine::World& world) override;
    float FrameSeconds() override;
    bool Screenshot(engine::World& world, const std::filesystem::path& file, std::string& problem) override;
    bool OpenInBrowser(const std::string& link, std::string& problem) override;
    std::string description() const override;
    std::string statistics() const override;

private:
    SdlFrontEnd() = default;
    // Returns whether a pop-up's dim or a flash lies over the screen.
    bool Draw(engine::World& world);
    void NoteFirstShown(const engine::World& world);
    // Takes the models once read and moves a few to the GPU, between frames;
    // a broken one closes the window.
    void UploadModels();
    // Makes the 3D world's renderer the first time it is asked for and takes
    // the next step of readying it, or with `all` every step left; false when
    // it cannot be made.
    bool World3d(bool all);
    void Touch(engine::World& world, const SDL_TouchFingerEvent& finger);
    void Pad(engine::World& world, const SDL_Event& event);
    void PadSticks(engine::World& world);
    void Key(engine::World& world, const SDL_KeyboardEvent& key);

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlWorld> world3d_;  // made a while after the first frame, or when first drawn
    bool world3dFailed_ = false;
    std::unique_ptr<GlUi> ui_;
    std::unique_ptr<GlModels> models3d_;  // once the models are read
    UiDrawList drawList_;                 // refilled every frame
    std::unique_ptr<Mixer> mixer_;        // null without a sound device
    std::string soundProblem_;
    WindowSettings settings_;
    Letterbox box_;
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
    FrameTimes times_;         // whole frames, one by one
    int mostDrawCalls_ = 0;    // in one frame of the 3D world
    size_t mostTriangles_ = 0;
    std::string lastScene_;  // of the last frame drawn
    std::set<std::string> scenesShown_;
    std::chrono::steady_clock::time_point firstShown_;  // the first frame's swap
};

}  // namespace desktop
