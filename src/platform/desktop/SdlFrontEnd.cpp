#include "platform/desktop/SdlFrontEnd.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/desktop/FontFile.h"
#include "platform/desktop/PngFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
#ifdef __EMSCRIPTEN__
#include "PageProbe.h"
#endif

namespace desktop {

namespace {

// Behind a screen with no 3D world and no picture of its own.
constexpr float kBackground[3] = {0.09f, 0.10f, 0.09f};
// The start-up screens have the machine to themselves this long after the
// first frame; then the 3D world's renderer is made and readied, well before a
// player can reach a mission (or earlier, when a frame draws the world).
constexpr double kWorldAfterSeconds = 0.5;
// Of a frame's spare time under the frame cap, at most this goes to uploading the sprites decoded ahead.
constexpr double kUploadMilliseconds = 2;

// The player's choice of the game's three, within what the window's configuration allows.
Quality QualityOf(Quality most, int chosen) {
    if (chosen < 2) {
        most.effects = false;
        most.textureSize = std::min(most.textureSize, 128);
    }
    if (chosen < 1) {
        most.shadows = false;
        most.textureSize = std::min(most.textureSize, 64);
    }
    return most;
}

double Seconds(std::uint64_t counts) {
    return static_cast<double>(counts) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Open(const WindowSettings& settings,
                                               const std::filesystem::path& assets, std::string& problem) {
    std::unique_ptr<SdlFrontEnd> front(new SdlFrontEnd());
    front->settings_ = settings;
    std::filesystem::path font = FindFontFile(settings.font, problem);
    if (font.empty()) return nullptr;
    // Decoding from now on, while the window and its GL come up.
    auto sprites = std::make_unique<PictureLoader>(assets / "sprites");
    front->window_ = Window::Open(settings, problem);
    if (!front->window_) return nullptr;
    int width = 0, height = 0;
    front->window_->SizeInPixels(width, height);
    front->box_ = Letterbox::Fit(width, height);  // for the pointer's events before the first frame
    std::unique_ptr<TextCache> text = TextCache::Open(font, problem);
    if (!text) return nullptr;
    // The 3D world's renderer waits (see kWorldAfterSeconds): no start-up screen draws it.
    front->ui_ = GlUi::Create(front->window_->gles(), std::move(sprites), std::move(text), problem);
    if (!front->ui_) return nullptr;
    // A gamepad is a player's choice, not a need: the game plays on without one.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning(std::string("window: no gamepads: ") + SDL_GetError());
    front->mixer_ = Mixer::Open(assets / "sounds", front->soundProblem_);
    if (!front->mixer_) engine::Log::Warning("window: " + front->soundProblem_ + "; the game plays silently");
    front->lastFrame_ = front->frameStarted_ = SDL_GetPerformanceCounter();
    return front;
}

SdlFrontEnd::~SdlFrontEnd() {
    // The controllers are closed while their subsystem is still up. The check on the next lines
    // covers a start in which it could not be initialised.
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string SdlFrontEnd::description() const {
    // The driver's name is asked for only with a mixer open: SDL returns null when no audio driver
    // is running, and a std::string cannot be made from null.
    return window_->description() +
           (mixer_ ? ", sound by SDL audio driver " + std::string(SDL_GetCurrentAudioDriver())
                   : ", no sound");
}

std::string SdlFrontEnd::statistics() const {
    if (frames_ == 0) return "no frame drawn";
    char line[160];
    std::snprintf(line, sizeof line, "%llu frames drawn, %.2f ms drawing and %.2f ms in all per frame; ",
                  static_cast<unsigned long long>(frames_),
                  drawSeconds_ * 1000 / static_cast<double>(frames_),
                  frameSeconds_ * 1000 / static_cast<double>(frames_));
    std::string all = line + times_.Line();
    if (mostDrawCalls_ > 0) {
        std::snprintf(line, sizeof line, "; the busiest 3D frame %d draw calls, %zu triangles",
                      mostDrawCalls_, mostTriangles_);
        all += line;
    }
    // The most memory the game has held at once, as the system counts it.
    std::ifstream status("/proc/self/status");
    for (std::string entry; std::getline(status, entry);) {
        if (entry.rfind("VmHWM:", 0) == 0) {
            all += "; peak memory " + std::to_string(std::atol(entry.c_str() + 6) / 1024) + " MB";
            break;
        }
    }
    return all;
}

// ---------------------------------------------------------------- input

namespace {

// The pad's buttons by the names KeyBinding gives them.
const char* PadButtonName(Uint8 button) {
    // Buttons without a name here give null, and Pad then ignores them.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "Pad A";
        case SDL_CONTROLLER_BUTTON_B:
            return "Pad B";
        case SDL_CONTROLLER_BUTTON_X:
            return "Pad X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Pad Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Pad Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Pad Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "Pad Left Shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "Pad Right Shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Pad Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Pad Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Pad Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Pad Right";
        default:
            return nullptr;
    }
}

}  // namespace

void SdlFrontEnd::Key(engine::World& world, const SDL_KeyboardEvent& key) {
    // The system's auto-repeat would otherwise look like a new press of a key that is still held.
    if (key.repeat) return;
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode code = key.keysym.scancode;
    // The press is used up here and never reaches input_, so a recording does not contain it. The
    // screenshot is taken at once, in the middle of handling events.
    if (down && code == SDL_SCANCODE_F12) {
        std::filesystem::path file =
            screenshotFolder / ("screenshot-" + std::to_string(++screenshots_) + ".png");
        std::string problem;
        if (Screenshot(world, file, problem)) {
            engine::Log::Info("window: screenshot saved to " + file.string());
        } else {
            engine::Log::Error("window: " + problem);
        }
        return;
    }
    // Named by where the key sits, not by what the layout prints on it: W, A, S, D stay a hand's walk.
    input_.Apply(world, desktop::desk::Key{SDL_GetScancodeName(code), down});
}

void SdlFrontEnd::Pad(engine::World& world, const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is an index into the current device list, while for a
            // removed one it is the instance id. The pads are stored by instance id, which stays
            // the same as other devices come and go.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts repeated opens of the same controller, so closing here gives back
                // only the extra one and the stored pad stays open.
                if (pads_.contains(id)) {
                    SDL_GameControllerClose(pad);
                } else {
                    pads_[id] = pad;
                    engine::Log::Info(std::string("window: gamepad ") + SDL_GameControllerName(pad));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto found = pads_.find(event.cdevice.which); found != pads_.end()) {
                SDL_GameControllerClose(found->second);
                pads_.erase(found);
                // A pad that is gone sends no releases for its buttons. The event lets go of
                // everything, including keys held on the keyboard.
                input_.Apply(world, desk::FocusLost{});  // whatever it held is let go
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = PadButtonName(event.cbutton.button))
                input_.Apply(world, desk::Key{name, event.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The triggers are buttons past half way.
            const bool left = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            if (!left && event.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
            // The axis runs from 0 to 32767 for a trigger, so 16383 is still up and 16384 is down.
            const bool down = event.caxis.value > SDL_JOYSTICK_AXIS_MAX / 2;
            // A moving trigger sends many events; remembering its last state passes on only the
            // crossings of the half-way point.
            bool& was = triggerDown_[left ? 0 : 1];
            if (down != was)
                input_.Apply(world, desk::Key{left ? "Pad Left Trigger" : "Pad Right Trigger", down});
            was = down;
            break;
        }
        default:
            break;
    }
}

// The first pad's sticks, y up as the touch controls count it, when they moved.
void SdlFrontEnd::PadSticks(engine::World& world) {
    if (pads_.empty()) return;
    // The map is ordered by instance id, so this is the connected pad with the lowest one, and
    // another takes over when it is removed.
    SDL_GameController* pad = pads_.begin()->second;
    auto axis = [pad](SDL_GameControllerAxis a) {
        // SDL's range is -32768 to 32767, so a full push to the negative side comes out a hair
        // beyond -1.
        return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / SDL_JOYSTICK_AXIS_MAX;
    };
    const desk::Sticks sticks{{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)},
                              {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)}};
    // A stick held still sends nothing, which also keeps unchanged positions out of the recording.
    if (sticks.move == sticks_.move && sticks.look == sticks_.look) return;
    sticks_ = sticks;
    input_.Apply(world, sticks);
}

void SdlFrontEnd::HandleEvents(engine::World& world) {
    // Capture is decided after a frame, so SDL's mouse mode follows at the next call, before any
    // new event is read. In relative mode the cursor is hidden and motion goes on past the
    // window's edge.
    if (playerInput && input_.captured() != relativeMouse_) {
        relativeMouse_ = input_.captured();
        SDL_SetRelativeMouseMode(relativeMouse_ ? SDL_TRUE : SDL_FALSE);
    }
    // SDL gives the mouse in window coordinates, which on a high-density display are coarser than
    // pixels. box_ is in pixels, so a point is scaled first: at scale 2, (100, 50) becomes (200,
    // 100).
    const float scale = window_->pixelScale();
    auto canvas = [&](int x, int y) {
        return box_.ToCanvas({static_cast<float>(x) * scale, static_cast<float>(y) * scale});
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Without player input the queue is still emptied, but only the request to close is acted
        // on.
        if (!playerInput && event.type != SDL_QUIT) continue;
        switch (event.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.Apply(world, desk::FocusLost{});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                Key(world, event.key);
                break;
            // Touches come as fingers; SDL's mouse events made from them would press twice.
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                input_.Apply(world, desk::MouseMove{canvas(event.motion.x, event.motion.y),
                                                    {static_cast<float>(event.motion.xrel),
                                                     static_cast<float>(event.motion.yrel)}});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID) break;
                input_.Apply(world, desk::MouseButton{event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                                      canvas(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEWHEEL:
                // A purely sideways scroll has y = 0 and is no notch.
                if (event.wheel.y != 0) input_.Apply(world, desk::Wheel{event.wheel.y});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Touch(world, event.tfinger);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                Pad(world, event);
                break;
            default:
                break;
        }
    }
    // Sticks are read once after the queue is empty, not for every axis event, so a fast-moving
    // stick gives at most one event per call.
    if (playerInput) PadSticks(world);
}

void SdlFrontEnd::Touch(engine::World& world, const SDL_TouchFingerEvent& finger) {
    int width = 0, height = 0;
    window_->SizeInPixels(width, height);
    // SDL gives a finger's place as a fraction of the window, so it is multiplied by the size in
    // pixels: 0.5 across 1920 is 960.
    const engine::Vec2 at{finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)};
    auto known = fingers_.find(finger.fingerId);
    if (known == fingers_.end()) {
        // A motion or release whose press was not seen, for instance because player input was off
        // then, has no id and is dropped.
        if (finger.type != SDL_FINGERDOWN) return;
        // SDL's finger ids can be any large numbers, while the game gets small ones from 0. The
        // new id is one above the highest in use: with 0 and 1 down, lifting 0 and pressing again
        // gives 2, and once all are lifted counting restarts at 0.
        int id = 0;
        for (const auto& [sdlId, gameId] : fingers_)
            id = std::max(id, gameId + 1);
        known = fingers_.emplace(finger.fingerId, id).first;
    }
    engine::TouchPhase phase = engine::TouchPhase::Moved;
    if (finger.type == SDL_FINGERDOWN) phase = engine::TouchPhase::Began;
    if (finger.type == SDL_FINGERUP) phase = engine::TouchPhase::Ended;
    input_.Apply(world, desk::Finger{known->second, phase, box_.ToCanvas(at)});
    // Erased only after the event has been sent, since the entry still supplies its id.
    if (finger.type == SDL_FINGERUP) fingers_.erase(known);
}

// ---------------------------------------------------------------- output

bool SdlFrontEnd::Draw(engine::World& world) {
    window_->SetFullScreen(world.screen().fullScreen);
    int width = 0, height = 0;
    window_->SizeInPixels(width, height);
    box_ = Letterbox::Fit(width, height);
    // The game measures touches in the canvas's pixels.
    if (playerInput && (box_.width != world.screen().width || box_.height != world.screen().height))
        input_.Apply(world, desk::CanvasSize{box_.width, box_.height});

    drawList_.Refill(world);
    const UiLayers layers = ui_->Plan(drawList_);
    // Each pixel is filled once where that can be: the bars beside the canvas
    // are cleared only where there are bars, and the canvas only when neither
    // the world nor an opaque layer covers it.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (box_.x != 0 || box_.y != 0 || box_.width != width || box_.height != height) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // GL counts rows from the bottom.
    const int bottom = height - box_.y - box_.height;
    glViewport(box_.x, bottom, box_.width, box_.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box_.x, bottom, box_.width, box_.height);
    bool worldDrawn = false;
    if (!layers.worldHidden && World3d(true)) {
        world3d_->Use(textures);
        worldDrawn = world3d_->Draw(world, box_, QualityOf(settings_.quality, world.graphicsQuality));
    }
    if (!layers.worldHidden && !worldDrawn) {
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (!layers.worldHidden) {
        mostDrawCalls_ = std::max(mostDrawCalls_, world3d_->drawCalls());
        mostTriangles_ = std::max(mostTriangles_, world3d_->triangles());
    }
    ui_->Draw(drawList_, layers, box_);
    glDisable(GL_SCISSOR_TEST);
    return layers.layered();
}

bool SdlFrontEnd::World3d(bool all) {
    if (world3dFailed_) return false;
    std::string problem;
    if (!world3d_) {
        world3d_ = GlWorld::Create(window_->gles(), problem);
        if (world3d_) {
            world3d_->Use(textures);
            if (models3d_) world3d_->UseModels(models3d_.get());
        }
    }
    bool built = world3d_ != nullptr;
    while (built && !world3d_->ready()) {
        built = world3d_->Prepare(problem);
        if (!all) break;
    }
    if (!built) {
        // No mission can be played unseen: the window closes, saying why.
        world3d_.reset();
        world3dFailed_ = true;
        closeRequested_ = true;
        engine::Log::Error("window: cannot draw the 3D world, so the window closes: " + problem);
    }
    return built;
}

// The log's account of how soon the player saw the game: the first frame and each screen's first.
void SdlFrontEnd::NoteFirstShown(const engine::World& world) {
    const std::string& scene = world.activeScene().name();
    if (frames_ > 0 && scene == lastScene_) return;
    lastScene_ = scene;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStart()).count();
    char after[64];
    std::snprintf(after, sizeof after, " %.1f ms after the start", ms);
    if (frames_ == 0) {
        firstShown_ = std::chrono::steady_clock::now();
        engine::Log::Info(std::string("window: first frame on screen") + after);
    }
    if (scenesShown_.insert(scene).second)
        engine::Log::Info("window: scene " + scene + " first on screen" + after + ", frame " +
                          std::to_string(frames_ + 1));
}

void SdlFrontEnd::Present(engine::World& world) {
#ifdef __EMSCRIPTEN__
    web::ShowWorld(world);
#endif
    const std::uint64_t drawStart = SDL_GetPerformanceCounter();
    const bool popUp = Draw(world);
    if (mixer_) mixer_->Sync(world);
    window_->Swap();
    NoteFirstShown(world);
    UploadModels();
    // A step of readying the 3D world's renderer a frame, after the start-up screens' time.
    if ((world3d_ && !world3d_->ready()) ||
        (!world3d_ && frames_ > 0 &&
         std::chrono::steady_clock::now() - firstShown_ >= std::chrono::duration<double>(kWorldAfterSeconds)))
        World3d(false);
    // One surface texture a frame goes up after the frame is shown, long before a mission asks for them.
    if (world3d_) world3d_->UploadSome();
    const std::uint64_t drawn = SDL_GetPerformanceCounter();
    drawSeconds_ += Seconds(drawn - drawStart);
    // Without vsync, or with a driver that claims it and does not wait, the cap keeps the frame rate.
    // Frames are due on a steady beat, so that a sleep cut to whole
    // milliseconds is made up by the next; a frame that fell behind by more
    // than a whole frame starts the beat again instead of rushing to catch up.
    if (settings_.frameCap > 0) {
        const auto frame = static_cast<std::uint64_t>(SDL_GetPerformanceFrequency() / settings_.frameCap);
        nextFrameDue_ = std::max(nextFrameDue_ + frame, drawn > frame ? drawn - frame : 0);
        // Half the time to spare goes to the sprites decoded ahead, so that a screen finds its own uploaded.
        if (nextFrameDue_ > drawn)
            ui_->UploadDecoded(std::min(kUploadMilliseconds, Seconds(nextFrameDue_ - drawn) * 1000 / 2));
        const std::uint64_t uploaded = SDL_GetPerformanceCounter();
        if (nextFrameDue_ > uploaded)
            SDL_Delay(static_cast<Uint32>(Seconds(nextFrameDue_ - uploaded) * 1000));
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    frameSeconds_ += Seconds(now - frameStarted_);
    times_.Add(Seconds(now - frameStarted_) * 1000, popUp);
    frameStarted_ = now;
    ++frames_;
}

void SdlFrontEnd::UploadModels() {
    if (!models || !stopped.empty() || (models3d_ && models3d_->uploaded())) return;
    std::string problem;
    if (!models3d_) {
        models3d_ = GlModels::Create(window_->gles(), models, problem);
        if (!models3d_) {
            stopped = problem;
            closeRequested_ = true;
            return;
        }
        if (world3d_) world3d_->UseModels(models3d_.get());
        ui_->drawView = [this](const engine::ModelView& view, const engine::Rect& r) {
            GLint canvas[4];
            glGetIntegerv(GL_VIEWPORT, canvas);
            const float ppu = box_.pixelsPerUnit();
            const float width = std::fabs(r.width), height = std::fabs(r.height);
            models3d_->DrawView(
                view,
                canvas[0] + static_cast<int>(std::lround((r.x - width / 2 + engine::kCanvasWidth / 2) * ppu)),
                canvas[1] +
                    static_cast<int>(std::lround((r.y - height / 2 + engine::kCanvasHeight / 2) * ppu)),
                static_cast<int>(std::lround(width * ppu)), static_cast<int>(std::lround(height * ppu)));
        };
    }
    if (!models3d_->Upload(kUploadMilliseconds, problem)) {
        stopped = problem;
        closeRequested_ = true;
    }
}

float SdlFrontEnd::FrameSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = Seconds(now - lastFrame_);
    // The clock moves to the present even when the result is cut, so time beyond kLongestFrame is
    // dropped and not made up in later frames.
    lastFrame_ = now;
    return static_cast<float>(std::min(seconds, static_cast<double>(kLongestFrame)));
}

bool SdlFrontEnd::Screenshot(engine::World& world, const std::filesystem::path& file, std::string& problem) {
    // The world is drawn afresh and read before the swap, because the back buffer's content is
    // undefined afterwards. This extra picture counts in no statistics and leaves the sound alone.
    Draw(world);
    engine::Texture picture = window_->ReadPixels();
    window_->Swap();
    return WritePng(file, picture, problem);
}

bool SdlFrontEnd::OpenInBrowser(const std::string& link, std::string& problem) {
    if (SDL_OpenURL(link.c_str()) == 0) return true;
    problem = SDL_GetError();
    return false;
}

}  // namespace desktop

// Has C linkage, so its symbol carries no C++ name mangling. The caller owns the returned object
// and must delete it; a null result means that opening failed and `problem` says why.
extern "C" desktop::FrontEnd* commando_open_front_end(const desktop::WindowSettings& settings,
                                                      const std::filesystem::path& assets,
                                                      std::string& problem) {
    return desktop::SdlFrontEnd::Open(settings, assets, problem).release();
}
