#pragma once

#include <array>

// What a bought or restored product grants, by its position in the purchase
// controller's two lists. The catalogue (products.toml) names the products;
// it is checked against these positions when the game starts.
namespace progress::products {

inline constexpr std::array<int, 5> kCoinPacks{5000, 15000, 30000, 75000, 100000};  // coins, by position

// Positions among the non-consumable products. Each of the four ends the ads.
inline constexpr int kNoAds = 0;
inline constexpr int kAllMissions = 1;   // every mission open
inline constexpr int kAllWeapons = 2;    // every weapon open
inline constexpr int kEverything = 3;    // every mission and every weapon
inline constexpr int kUnlockOffers = 4;  // the positions above; discounted twins come after them

constexpr bool OpensAllMissions(int position) {
    return position == kAllMissions || position == kEverything;
}
constexpr bool OpensAllWeapons(int position) {
    return position == kAllWeapons || position == kEverything;
}

}  // namespace progress::products
