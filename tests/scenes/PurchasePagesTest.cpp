#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "progress/Keys.h"
#include "scenes/ProductContent.h"
#include "scenes/PurchasePages.h"
#include "scenes/Scenes.h"
#include "store/InAppOfferPage.h"

namespace {

// The offer pages' price labels read the saved prices themselves each time
// they show, so the discount form shows them even with no purchase
// controller around to ask (one placed in a later scene, say).
TEST(PurchasePagesTest, TheDiscountFormsPriceLabelsShowTheSavedPricesOfTheirProducts) {
    struct Row {
        const char* page;
        const char* full;      // saved price of the full-price product
        const char* discount;  // and of its discounted twin
    };
    engine::Log::SetStderrEnabled(false);
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    ProductContent products;
    products.unlockAllLevelsIndex = 1;
    products.levelsDiscountIndex = 4;
    products.unlockAllUpgradesIndex = 2;
    products.upgradesDiscountIndex = 5;
    SceneServices services;
    services.products = &products;
    world.Build([&] { BuildPurchasePages(world, services); });
    for (int index = 0; index < 6; ++index)
        progress::Set(store, progress::NonConsumableProductPrice(index), "$" + std::to_string(index) + ".99");

    for (const Row& row :
         {Row{"LevelsInAppPage", "$1.99", "$4.99"}, Row{"UpgradesInAppPage", "$2.99", "$5.99"}}) {
        SCOPED_TRACE(row.page);
        InAppOfferPage* page = world.Find(row.page)->GetComponent<InAppOfferPage>();
        ASSERT_NE(page, nullptr);
        page->IsShowDiscountPop = true;
        page->Open();
        const std::string form = std::string(row.page) + "/PopUp/DiscountPop/";
        EXPECT_EQ(world.Find(form + "OriginalPrice")->GetComponent<engine::Text>()->text, row.full);
        EXPECT_EQ(world.Find(form + "DiscountPrice")->GetComponent<engine::Text>()->text, row.discount);
        page->Close();  // one popup at a time
    }
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
