#pragma once

#include "platform/engine/Component.h"

// Tells the player, once a run, that the game cannot save ("could not save:
// the disk is full"), so that nobody plays on believing their progress is
// kept. It sits beside AdManager in the boot scene and watches the store from
// frame to frame: a save may fail before any screen that could say so exists.
class SaveFailureToast : public engine::Component {
protected:
    void Update() override;  // the first failed save shows the toast, then the watch ends
};
