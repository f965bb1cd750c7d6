#pragma once

#include "platform/engine/World.h"
#include "scenes/LevelContent.h"

// The mission screen "LevelSelection": a grid of one button per mission with
// its number and lock overlay, the detail area with the picture, title and
// briefing of the mission pointed at, the play button and the way back to
// the weapon screen. Pictures and briefings come from `levels`.
void BuildLevelSelectionScene(engine::World& world, const LevelContent& levels);
