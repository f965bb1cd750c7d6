#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A hint's words for what the player plays with: its own on a touch screen,
// others that name the mouse and the keys at a desk. Chosen on every frame it
// shows, so that a player who changes hands reads about the controls in them.
class ControlsCaption : public engine::Component {
public:
    engine::Text* text = nullptr;  // the hint's label; set by the scene
    std::string touch;             // for a touch screen
    std::string mouseAndKeys;      // for a mouse that looks around and keys that walk

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Choose();
};
