#pragma once

#include "platform/engine/Component.h"

// Pushes the rigid body of its object along the ground: an entry point for a
// touch control that hands over its two axes. No mission flow calls it.
class MoveObject : public engine::Component {
public:
    // x pushes east, y north; scaled by the frame's game time.
    void Move(float x, float y);
};
