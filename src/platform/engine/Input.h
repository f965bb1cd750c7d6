#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ByName.h"
#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, origin bottom left
    Vec2 deltaPosition;  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Devices as the game reads them during a frame. The front end feeds events
// between frames; they take effect with the next frame, so "down this frame"
// is true for exactly one frame.
class Input {
public:
    // Reading, during a frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    bool GetBackKeyDown() const { return backFrame_ == frame_; }

    // Feeding, between frames.
    void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
    void FeedMouse(Vec2 position);
    void FeedMouseButton(int button, bool down);
    void FeedButton(std::string_view name, bool down);
    void FeedAxis(std::string_view name, float value);
    void FeedBackKey();

    // Called by the world when frame `frame` begins.
    void BeginFrame(int frame);

    // The player's choice for the mouse's look, set by the game's settings
    // and read by a desktop front end.
    float mouseSensitivity = 1;  // 1 is the front end's own speed
    bool invertLook = false;     // moving the mouse forward looks down

    // What the player plays with, as the front end last heard from it: the
    // game's hints name those controls.
    enum class Controls {
        Touch,         // a touch screen, or a mouse that plays as a finger
        MouseAndKeys,  // the mouse looks around, the keys walk
    };
    Controls controls = Controls::Touch;
    int pointerPanelsShown = 0;  // PointerPanels active in the scene now

private:
    struct ButtonState {
        bool held = false;
        int downFrame = -1;
        int upFrame = -1;
    };
    const ButtonState* FindButton(std::string_view name) const;
    void SetButton(ButtonState& state, bool down);

    struct ButtonEvent {
        std::string name;  // empty for a mouse button
        int mouseButton;
        bool down;
    };

    int frame_ = 0;
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
    std::vector<Touch> laterTouches_;  // held over to the next frame; kept to spare the allocation
    Vec2 mousePosition_;
    std::map<int, ButtonState> mouseButtons_;
    // Of the names fed so far.
    ByName<ButtonState> buttons_;
    ByName<float> axes_;
    std::vector<ButtonEvent> pendingButtons_;
    int backFrame_ = -1;
    bool backPending_ = false;
};

}  // namespace engine
