#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenes/Content.h"

// The purchase catalogue as a scene author sets it: the store ids of the coin
// packs and of the non-consumable products, whose positions decide what each
// grants, the positions of the unlock-all products and their discounted
// twins, and the prices and names the simulated store lists for them.
struct ProductContent {
    std::vector<std::string> consumable;     // coin packs: 5000, 15000, 30000, 75000, 100000 coins
    std::vector<std::string> nonConsumable;  // no ads, all missions, all weapons, everything, then the twins
    int unlockAllLevelsIndex = 0;            // positions in nonConsumable
    int levelsDiscountIndex = 0;
    int unlockAllUpgradesIndex = 0;
    int upgradesDiscountIndex = 0;
    std::map<std::string, std::string> prices;  // the simulated store's price text by product id
    std::map<std::string, std::string> titles;  // and the name it lists each product under
};

// Reads and checks the catalogue, from a file or a text in memory; throws ContentError naming the
// file, the field and the problem.
ProductContent LoadProducts(const ContentText& content);
ProductContent LoadProducts(const std::filesystem::path& file);
