/*
 * Raises the "LevelsUnlocked" key after a win and clamps saved mission numbers.
 */
#include "progress/Missions.h"

#include <algorithm>

#include "progress/Keys.h"

namespace progress {

bool OpenMissionAfter(prefs::Store& store, int mission, Opens rule) {
    const int open = Get(store, LevelsUnlocked);
    // With 4 open, mission 5 raises the key to 6 under FromHighestOrPast and is refused under
    // FromHighest.
    if (rule == Opens::FromHighest ? mission != open : mission < open) return false;
    Set(store, LevelsUnlocked, mission + 1);
    return true;
}

int NearestMission(int saved, int missions) {
    return missions < 1 ? saved : std::clamp(saved, 1, missions);
}

}  // namespace progress
