#include <gtest/gtest.h>

#include "ads/OtherControllers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WorldFixture.h"

namespace adstest {
namespace {

// A popup that takes its place as the store's pages do, and leaves it only when told.
class CountingPopup : public engine::Component, public controllers::Popup {
public:
    void Open() override { ++opened; }
    void Close() override {}
    int opened = 0;
};

class OtherControllersTest : public enginetest::WorldTest {
protected:
    CountingPopup& Popup(const char* name) { return world.CreateObject(name).AddComponent<CountingPopup>(); }
    controllers::Place<controllers::Popup> place;
};

TEST_F(OtherControllersTest, APlaceHandsOnToWhoTookItLast) {
    CountingPopup& first = Popup("First");
    CountingPopup& second = Popup("Second");
    place.Take(first);
    place.Take(second);

    place.get()->Open();

    EXPECT_EQ(first.opened, 0);
    EXPECT_EQ(second.opened, 1);
}

TEST_F(OtherControllersTest, OnlyTheHolderLeavesThePlace) {
    CountingPopup& holder = Popup("Holder");
    CountingPopup& other = Popup("Other");
    place.Take(holder);

    place.Leave(other);
    EXPECT_EQ(place.get(), &holder);
    place.Leave(holder);
    EXPECT_EQ(place.get(), nullptr);
}

// A controller destroyed without leaving is not handed a call afterwards.
TEST_F(OtherControllersTest, APlaceEmptiesWhenItsControllerIsDestroyed) {
    CountingPopup& popup = Popup("Gone");
    place.Take(popup);
    Frames(1);

    world.Destroy(popup.gameObject());
    Frames(1);

    EXPECT_EQ(place.get(), nullptr);
}

}  // namespace
}  // namespace adstest
