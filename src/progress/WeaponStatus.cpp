/*
 * Maps a weapon category to its status keys and writes those keys in bulk.
 */
#include "progress/WeaponStatus.h"

namespace progress {

NumberedTextKey WeaponStatus(int category, int n) {
    switch (category) {
        case 1:
            return PWepStatus(n);
        case 2:
            return SWepStatus(n);
        // Any category but 1 and 2 lands here, not only 3.
        default:
            return MWepStatus(n);
    }
}

void SetAllWeapons(prefs::Store& store, const WeaponCounts& counts, bool unlock) {
    const int countOf[] = {counts.primary, counts.secondary, counts.melee};
    for (int c = 1; c <= 3; ++c) {
        // Locking starts at 2, so weapon 1's key stays as it was.
        for (int n = unlock ? 1 : 2; n <= countOf[c - 1]; ++n) {
            Set(store, WeaponStatus(c, n), unlock ? Unlocked : Locked);
        }
    }
}

}  // namespace progress
