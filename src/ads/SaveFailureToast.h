#pragma once

#include <string>

#include "platform/engine/Component.h"

// Tells the player what became of their saved data, so that nobody plays on
// believing their progress is kept: at the first screen, that a store found
// at start could not be read and where its copy went; then, while the game
// cannot save ("could not save: the disk is full"), at the first failed save,
// at each purchase that could not be kept and at each mission's end that left
// something unsaved, but not at every failed write. It sits beside AdManager
// in the boot scene and watches the store from frame to frame: a save may
// fail before any screen that could say so exists.
class SaveFailureToast : public engine::Component {
public:
    std::string lostSavesNotice;  // set by the boot scene; empty when every store could be read

protected:
    void Awake() override;      // listens for the result screens
    void Update() override;     // tells what the store's counts say is new
    void OnDestroy() override;  // stops listening

private:
    bool toldFailure_ = false;   // the first failed save was told
    int toldGroups_ = 0;         // groups not kept that were told
    bool missionEnded_ = false;  // a result screen opened since the last frame
    int sceneLoaded_ = -1;       // the world's handle of the listener
};
