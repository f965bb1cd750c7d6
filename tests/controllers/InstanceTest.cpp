#include <gtest/gtest.h>

#include "controllers/Instance.h"
#include "controllers/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/WorldFixture.h"

namespace controllerstest {
namespace {

controllers::Slot<controllers::Popup> slot;

// A popup that keeps its instance in `slot`, as the store's pages keep theirs in the registry,
// and leaves it only when told.
class CountingPopup : public engine::Component, public controllers::Popup {
public:
    static inline controllers::Instance<CountingPopup, controllers::Popup> instance{slot};

    void Open() override { ++opened; }
    void Close() override {}
    int opened = 0;
};

class InstanceTest : public enginetest::WorldTest {
protected:
    CountingPopup& Popup(const char* name) { return world.CreateObject(name).AddComponent<CountingPopup>(); }
};

TEST_F(InstanceTest, TheSlotAndTheInstanceHoldWhoTookItLast) {
    CountingPopup& first = Popup("First");
    CountingPopup& second = Popup("Second");
    CountingPopup::instance.Take(first);
    CountingPopup::instance.Take(second);

    slot.get()->Open();

    EXPECT_EQ(first.opened, 0);
    EXPECT_EQ(second.opened, 1);
    EXPECT_EQ(CountingPopup::instance.get(), &second);
}

TEST_F(InstanceTest, OnlyTheHolderLeaves) {
    CountingPopup& holder = Popup("Holder");
    CountingPopup& other = Popup("Other");
    CountingPopup::instance.Take(holder);

    CountingPopup::instance.Leave(other);
    EXPECT_EQ(slot.get(), &holder);
    CountingPopup::instance.Leave(holder);
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(CountingPopup::instance.get(), nullptr);
}

// A controller destroyed without leaving is not handed a call afterwards, by either way in.
TEST_F(InstanceTest, BothEmptyWhenTheControllerIsDestroyed) {
    CountingPopup& popup = Popup("Gone");
    CountingPopup::instance.Take(popup);
    Frames(1);

    world.Destroy(popup.gameObject());
    Frames(1);

    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(CountingPopup::instance.get(), nullptr);
}

}  // namespace
}  // namespace controllerstest
