#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Button;
}

// On a button that opens the rating page. A player who has rated finds it
// unpressable, from the moment they rate and in every later run.
class RateBtnHandler : public engine::Component {
protected:
    void Awake() override;     // the first activation: attaches the press, unless rated already
    void OnEnable() override;  // listens for a rating while visible
    void OnDisable() override;

private:
    void OnRated();

    engine::Button* button_ = nullptr;  // on the same object
};
