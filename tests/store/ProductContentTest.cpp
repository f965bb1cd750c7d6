/*
 * Loads product catalogues from TOML files and checks both outcomes: the game's own catalogue is
 * accepted in full, and each damaged one is refused with an exact message. The damaged texts are
 * mostly built from a good pair of lists and indices with one thing changed, then written to a
 * temporary folder and loaded from there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CaseName.h"
#include "StoreFixture.h"
#include "TempFolder.h"
#include "scenes/Content.h"
#include "scenes/ProductContent.h"

namespace storetest {
namespace {

// The smallest accepted number of consumables, and six non-consumables whose last two are the
// discounted twins of n1 and n2.
constexpr const char* kLists =
    "consumable = [\"c0\", \"c1\", \"c2\", \"c3\", \"c4\"]\n"
    "non_consumable = [\"n0\", \"n1\", \"n2\", \"n3\", \"n1d\", \"n2d\"]\n";
// Positions are counted from 0, so these point at n1, n1d, n2 and n2d in the list above.
constexpr const char* kIndices =
    "unlock_all_levels_index = 1\nlevels_discount_index = 4\n"
    "unlock_all_upgrades_index = 2\nupgrades_discount_index = 5\n";

TEST(ProductContent, TheGamesCatalogueLoads) {
    ProductContent products = LoadProducts(std::filesystem::path(COMMANDO_ASSETS_DIR) / "products.toml");
    EXPECT_EQ(products.consumable.size(), 5u);
    EXPECT_EQ(products.nonConsumable.size(), 6u);
    // Eleven is 5 plus 6: together with the rule that a price must name a listed product, it means
    // that no product lacks a price.
    EXPECT_EQ(products.prices.size(), 11u);
    // The purchase sheet names each product: none of ours may fall back to its id.
    for (const auto* list : {&products.consumable, &products.nonConsumable}) {
        for (const std::string& id : *list)
            EXPECT_TRUE(products.titles.contains(id)) << id << " has no title";
    }
}

// One damaged catalogue and the complaint it should cause. The complaint also names the case, so
// no two rows may share one.
struct Broken {
    std::string text;
    const char* complaint;  // the field and the problem, after the file's name
};
class ProductContentBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(ProductContentBroken, NamesTheFileTheFieldAndTheProblem) {
    const testsupport::TempFolder folder("products");
    const std::filesystem::path file = folder / "products.toml";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before it is loaded.
    std::ofstream(file) << GetParam().text;
    try {
        LoadProducts(file);
        // Reached only when loading did not throw. It records the failure and leaves the test, so
        // the handler below does not run for it.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        // The whole message is compared, so loading has to stop at the first problem and report
        // that one alone.
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + GetParam().complaint);
    }
}
// Some rows hold more than one problem and so fix the order of the checks. The second has an empty
// non_consumable list too, yet the short consumable list is reported. The one with "c2" twice also
// has indices beyond its four products, yet the duplicate comes first. With six products, index 6
// is just out of range. The first four positions are 0 to 3, so a discount index of 3 is refused
// while 4 passes.
INSTANTIATE_TEST_SUITE_P(
    ProductCases, ProductContentBroken,
    ::testing::Values(
        Broken{kIndices, "consumable: missing"},
        Broken{std::string("consumable = [\"c0\"]\nnon_consumable = []\n") + kIndices,
               "consumable: needs at least 5 ids, has 1"},
        Broken{std::string("consumable = [\"c0\", \"c1\", \"c2\", \"c3\", 4]\n") + kIndices,
               "consumable[4]: must be a product id"},
        Broken{std::string("consumable = [\"c0\", \"c1\", \"c2\", \"c3\", \"c4\"]\n"
                           "non_consumable = [\"n0\", \"n1\", \"c2\", \"n3\"]\n") +
                   kIndices,
               "c2: is listed twice"},
        Broken{std::string(kLists) + "unlock_all_levels_index = 6\n",
               "unlock_all_levels_index: must be a position in "
               "non_consumable, 0 to 5"},
        Broken{std::string(kLists) + "unlock_all_levels_index = 3\nlevels_discount_index = 4\n"
                                     "unlock_all_upgrades_index = 2\nupgrades_discount_index = 5\n",
               "unlock_all_levels_index: must be 1, the position of the product that opens every mission"},
        Broken{std::string(kLists) + "unlock_all_levels_index = 1\nlevels_discount_index = 4\n"
                                     "unlock_all_upgrades_index = 0\nupgrades_discount_index = 5\n",
               "unlock_all_upgrades_index: must be 2, the position of the product that opens every weapon"},
        Broken{std::string(kLists) + "unlock_all_levels_index = 1\nlevels_discount_index = 3\n"
                                     "unlock_all_upgrades_index = 2\nupgrades_discount_index = 5\n",
               "levels_discount_index: must be a position after the first 4, which grant their own effects"},
        Broken{
            std::string(kLists) + "unlock_all_levels_index = 1\nlevels_discount_index = 4\n"
                                  "unlock_all_upgrades_index = 2\nupgrades_discount_index = 0\n",
            "upgrades_discount_index: must be a position after the first 4, which grant their own effects"},
        Broken{std::string(kLists) + kIndices + "[prices]\nn9 = \"$1\"\n",
               "prices.n9: names no product of the lists"},
        Broken{std::string(kLists) + kIndices + "[prices]\nn1 = 2\n", "prices.n1: must be a price text"},
        Broken{std::string(kLists) + kIndices + "[titles]\nc9 = \"Coins\"\n",
               "titles.c9: names no product of the lists"},
        Broken{std::string(kLists) + kIndices + "[titles]\nc0 = \"\"\n", "titles.c0: must be a title text"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return testsupport::CaseName(info.param.complaint); });

}  // namespace
}  // namespace storetest
