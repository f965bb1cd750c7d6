#pragma once

#include "platform/prefs/Store.h"

namespace progress {

inline constexpr int kMissions = 20;  // the missions the game has; each content file lists this many

// The mission controller when a mission is won, and the results screen after
// it, both open the next mission this way: "LevelsUnlocked" becomes
// `mission` + 1 when `mission` is the highest open one or past it, so a replay
// of an earlier mission changes nothing. True when it raised the key.
bool OpenMissionAfter(prefs::Store& store, int mission);

// The mission of 1 .. `missions` nearest to a saved number. The screen flow
// always saves one of them; a hand-edited or damaged store plays the nearest
// one instead of a mission that cannot be set up. With no missions the saved
// number is kept.
int NearestMission(int saved, int missions);

}  // namespace progress
