/*
 * Reads the saved balance, adds to it in a wider type, clamps the result to what an int holds and
 * writes it back.
 */
#include "progress/Coins.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "progress/Keys.h"

namespace progress {

void AddCoins(prefs::Store& store, int coins, std::string_view what) {
    const int balance = Get(store, TotalMoney);
    // Widened before adding, because int overflow is undefined: 2147483647 + 50 is 2147483697
    // here, which the clamp brings back to 2147483647.
    const long long sum = static_cast<long long>(balance) + coins;
    const int kept = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (kept != sum) {
        engine::Log::Warning("TotalMoney: " + std::to_string(coins) + " coins of " + std::string(what) +
                             " added to " + std::to_string(balance) +
                             " pass what the balance can hold; it stops at " + std::to_string(kept));
    }
    Set(store, TotalMoney, kept);
}

}  // namespace progress
