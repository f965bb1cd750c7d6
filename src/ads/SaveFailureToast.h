#pragma once

#include <string>

#include "platform/engine/Component.h"

// Tells the player what became of their saved data, so that nobody plays on
// believing their progress is kept: at the first screen, that a store found
// at start could not be read and where its copy went; and once a run, that
// the game cannot save ("could not save: the disk is full"). It sits beside
// AdManager in the boot scene and watches the store from frame to frame: a
// save may fail before any screen that could say so exists.
class SaveFailureToast : public engine::Component {
public:
    std::string lostSavesNotice;  // set by the boot scene; empty when every store could be read

protected:
    void Update() override;

private:
    bool toldSaveFailure_ = false;
};
