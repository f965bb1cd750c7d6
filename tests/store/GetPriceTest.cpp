#include <gtest/gtest.h>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "progress/Keys.h"
#include "store/GetPrice.h"

namespace {

// A price label takes its product's saved price each time it is shown, and
// keeps its own text while none is saved.
TEST(GetPriceTest, ShowsTheSavedPriceOfItsProductWhenShown) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    engine::GameObject& label = world.CreateObject("Price");
    label.SetActive(false);
    engine::Text& text = label.AddComponent<engine::Text>("BUY");
    GetPrice& price = label.AddComponent<GetPrice>();
    price.IsNonConsumable = true;
    price.Index = 1;

    label.SetActive(true);
    EXPECT_EQ(text.text, "BUY");

    progress::Set(store, progress::NonConsumableProductPrice(1), "$2.99");
    progress::Set(store, progress::ConsumableProductPrice(1), "$1.99");
    EXPECT_EQ(text.text, "BUY");  // not until it is shown again
    label.SetActive(false);
    label.SetActive(true);
    EXPECT_EQ(text.text, "$2.99");
}

}  // namespace
