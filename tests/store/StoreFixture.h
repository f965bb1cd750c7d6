#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "TempFolder.h"
#include "app/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/prefs/SqliteStore.h"
#include "progress/Keys.h"
#include "store/BuyItem.h"
#include "store/InAppController.h"

namespace storetest {

inline constexpr float kFrame = 1.0f / 60;

// The whole game over the simulated store, its saved data on disk so that a
// later run (or a run after a crash) finds the store's books and our keys.
// Each test stays within the boot scene's first seconds, where the buttons it
// builds live.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() { engine::Log::SetStderrEnabled(false); }
    ~StoreTest() override {
        game.reset();
        engine::Log::SetStderrEnabled(true);
    }

    // A run on the same data; `knobs` are "KNOB VALUE" pairs for the store, set before it initialises.
    void StartRun(std::initializer_list<std::pair<std::string_view, std::string_view>> knobs = {}) {
        game.reset();
        game = std::make_unique<Game>(prefs::SqliteStore::Open(folder.path()),
                                      std::make_unique<engine::ScriptedApplication>());
        for (auto [knob, value] : knobs) {
            ASSERT_EQ(game->knobs().Set("purchases", knob, value), "");
        }
        game->Start();
        Frames(3);
    }
    void Knob(std::string_view knob, std::string_view value) {
        ASSERT_EQ(game->knobs().Set("purchases", knob, value), "");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->Frame(kFrame);
    }
    InAppController& controller() { return *InAppController::instance(); }
    prefs::Store& saved() { return game->store(); }
    int Coins() { return progress::Get(saved(), progress::TotalMoney); }
    const std::string& NonConsumable(int i) {
        return controller().NonConsumableProducts.at(static_cast<size_t>(i));
    }

    // Buys through the store with the sheet answered by the knob, and lets the answer arrive.
    void Buy(int index, bool nonConsumable, std::string_view answer = "buy") {
        Knob("confirm", answer);
        controller().BuyProductID(index, nonConsumable, nullptr);
        Frames(3);
    }

    // A button with a price label "Text" and a BuyItem, wired as the store panels wire theirs.
    BuyItem& MakeButton(int index, BuyItem::InAppCategory category, const char* name = "TestBuy") {
        BuyItem* item = nullptr;
        engine::World& world = game->world();
        world.Build([&] {
            engine::GameObject& object = world.CreateObject(name);
            engine::Button& button = object.AddComponent<engine::Button>();
            world.CreateObject("Text", &object).AddComponent<engine::Text>("BUY");
            item = &object.AddComponent<BuyItem>();
            item->Index = index;
            item->inAppCategory = category;
            button.AddListener([item] { item->BuyClicked(item->Index); });
        });
        return *item;
    }
    static engine::Button& ButtonOf(const engine::Component& c) {
        return *c.gameObject().GetComponent<engine::Button>();
    }
    static std::string PriceOf(const engine::Component& c) {
        return c.gameObject().Find("Text")->GetComponent<engine::Text>()->text;
    }
    // Hides and shows again: the button prepares itself anew.
    static void Reshow(const engine::Component& c) {
        c.gameObject().SetActive(false);
        c.gameObject().SetActive(true);
    }

    engine::CapturingSink sink;
    const testsupport::TempFolder folder{"store"};  // saved data that must outlive one run
    std::unique_ptr<Game> game;
};

using Category = BuyItem::InAppCategory;

}  // namespace storetest
