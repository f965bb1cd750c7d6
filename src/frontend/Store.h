#pragma once

#include "platform/engine/Component.h"

// The menu's coin store panel, on the panel's object. Its purchase buttons
// are wired to the ad manager by the scene; this is only the way out.
class Store : public engine::Component {
public:
    void Close();  // button handler
};
