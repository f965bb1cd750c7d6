#pragma once

#include "platform/prefs/Store.h"

namespace progress {

inline constexpr int kMissions = 20;  // the missions the game has; each content file lists this many

// Which won missions open the next one. The mission controller opens it after
// the highest open mission or one past it; the results screen, which covers a
// screen opened without the controller, only after the highest open one.
enum class Opens { FromHighestOrPast, FromHighest };

// The mission controller when a mission is won, and the results screen after
// it, both open the next mission this way: "LevelsUnlocked" becomes
// `mission` + 1 when `rule` lets `mission` open it, so a replay of an earlier
// mission changes nothing. True when it raised the key.
bool OpenMissionAfter(prefs::Store& store, int mission, Opens rule);

// The mission of 1 .. `missions` nearest to a saved number. The screen flow
// always saves one of them; a hand-edited or damaged store plays the nearest
// one instead of a mission that cannot be set up. With no missions the saved
// number is kept.
int NearestMission(int saved, int missions);

}  // namespace progress
