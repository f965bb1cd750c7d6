/*
 * Checks the full-screen switch of the first launch: off at once, on again after a second, with a
 * stored flag that keeps later launches from switching at all.
 */
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "frontend/FullScreenController.h"
#include "progress/Keys.h"

namespace fronttest {
namespace {

using FullScreenControllerTest = FrontendFixture;

TEST_F(FullScreenControllerTest, TheFirstLaunchSwitchesOffAndOnASecondLater) {
    app.screen().fullScreen = true;
    world.CreateObject("FullScreen").AddComponent<FullScreenController>();
    EXPECT_FALSE(app.screen().fullScreen);
    // At 1/64 s a step this is 62 frames, 0.969 s, and the 0.05 s below adds 3 more to reach 1.016
    // s, so the switch must fall between the two checks.
    Advance(0.97);
    EXPECT_FALSE(app.screen().fullScreen);
    EXPECT_FALSE(progress::Has(store, progress::EnableFullScreen));
    Advance(0.05);
    EXPECT_TRUE(app.screen().fullScreen);
    EXPECT_EQ(progress::Get(store, progress::EnableFullScreen), 1);
}

TEST_F(FullScreenControllerTest, OnceDoneNothingSwitches) {
    // Both starting states are tried, because a stray switch to the state already set would go
    // unnoticed.
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        progress::Set(store, progress::EnableFullScreen, 1);
        app.screen().fullScreen = fullScreen;
        world.CreateObject("FullScreen").AddComponent<FullScreenController>();
        EXPECT_EQ(app.screen().fullScreen, fullScreen);
        Advance(2);
        EXPECT_EQ(app.screen().fullScreen, fullScreen);
    }
}

}  // namespace
}  // namespace fronttest
