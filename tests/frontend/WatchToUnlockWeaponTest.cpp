/*
 * Builds a caption object and checks that the view count is set into its text, with a line break
 * before the last two words.
 */
#include "SelectionFixture.h"
#include "frontend/WatchToUnlockWeapon.h"

namespace {

class WatchToUnlockWeaponTest : public selectiontest::SelectionFixture {};

TEST_F(WatchToUnlockWeaponTest, TheCaptionNamesTheViewsOnTwoLines) {
    engine::GameObject& o = world.CreateObject("Caption");
    engine::Text& text = o.AddComponent<engine::Text>();
    world.Build([&] {
        WatchToUnlockWeapon& watch = o.AddComponent<WatchToUnlockWeapon>();
        // Count and label are both filled in inside the build callback, and the test steps no
        // frame before it reads the caption.
        watch.TotalViews = 5;
        watch.WatchText = &text;
    });
    EXPECT_EQ(text.text, "Watch 5 videos\nto unlock");
}

}  // namespace
