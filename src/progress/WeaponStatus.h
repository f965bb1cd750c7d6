#pragma once

#include "progress/Keys.h"

// How many weapons each category holds; the status keys run from 1 to these.
struct WeaponCounts {
    int primary = 0;
    int secondary = 0;
    int melee = 0;
};

namespace progress {

// The ownership key of weapon n of a category: 1 primary, 2 secondary, 3 melee.
NumberedTextKey WeaponStatus(int category, int n);

// Every weapon of every category owned or, locking, all but each category's free first one locked.
void SetAllWeapons(prefs::Store& store, const WeaponCounts& counts, bool unlock);

}  // namespace progress
