#include "progress/Missions.h"

#include <algorithm>

#include "progress/Keys.h"

namespace progress {

bool OpenMissionAfter(prefs::Store& store, int mission) {
    if (mission < Get(store, LevelsUnlocked)) return false;
    Set(store, LevelsUnlocked, mission + 1);
    return true;
}

int NearestMission(int saved, int missions) {
    return missions < 1 ? saved : std::clamp(saved, 1, missions);
}

}  // namespace progress
