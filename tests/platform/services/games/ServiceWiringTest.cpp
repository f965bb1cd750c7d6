/*
 * Starts a whole game on a temporary folder with a scripted application, buys a product through
 * its purchase service, then starts a second game on the same folder. The first run answers
 * through the journal that the shop writes to, while the second is asked only what it owns, so the
 * purchase can reach it only through the files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../purchases/PurchaseRig.h"
#include "TempFolder.h"
#include "app/Game.h"
#include "platform/prefs/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using purchasetest::Journal;
using purchasetest::Shop;

std::unique_ptr<Game> StartGame(const fs::path& folder) {
    return std::make_unique<Game>(prefs::SqliteStore::Open(folder),
                                  std::make_unique<engine::ScriptedApplication>());
}

// The game owns the three services, gives each a file of its own next to the
// saved data, registers their knobs and ticks them every frame.
TEST(GameServicesWiring, TheGameKeepsEachServicesDataInAFileOfItsOwn) {
    engine::Log::SetStderrEnabled(false);
    const testsupport::TempFolder folder("services");
    Journal journal;
    {
        std::unique_ptr<Game> game = StartGame(folder.path());
        EXPECT_EQ(game->knobs().Set("purchases", "confirm", "buy"), "");
        EXPECT_EQ(game->knobs().Set("push", "token", "off"), "");
        EXPECT_EQ(game->knobs().Set("games", "signin", "accept"), "");
        Shop shop(journal);
        // Initialize takes this token beside the listener; it has to live until the last frame,
        // since a listener whose token is gone hears nothing.
        auto alive = std::make_shared<int>(0);
        purchases::ConfigurationBuilder builder;
        builder.AddProduct("no_ads", purchases::ProductType::NonConsumable);
        game->purchases().Initialize(shop, alive, builder);
        game->Frame(1.0f / 60);
        shop.controller->InitiatePurchase("no_ads");
        game->Frame(1.0f / 60);
        // Two frames are needed: the first takes the knob's answer, the second delivers the
        // purchase.
        game->Frame(1.0f / 60);
        EXPECT_EQ(journal, (Journal{"initialized", "bought no_ads"}));
        EXPECT_EQ(game->store().HasKey("transactions"), false);  // never among the game's keys
    }
    for (const char* file : {"prefs.sqlite3", "purchases.sqlite3", "push.sqlite3", "games.sqlite3"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;

    // The block above has closed the first game by now, so ownership is read back from disk.
    std::unique_ptr<Game> game = StartGame(folder.path());
    EXPECT_TRUE(game->purchases().ledger().Owns("no_ads"));
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
