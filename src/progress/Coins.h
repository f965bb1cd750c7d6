#pragma once

#include <string_view>

#include "platform/prefs/Store.h"

namespace progress {

// Adds `coins` to "TotalMoney", the player's balance. The balance is a saved
// int: a sum past the largest one (a hand-edited store near it, say) stops
// there, and one past the smallest stops at that, with a warning that names
// the amount and `what` it was, instead of wrapping round to the other end.
void AddCoins(prefs::Store& store, int coins, std::string_view what);

}  // namespace progress
