/*
 * Opens the store from the menu, closes it again and checks that sound 3 plays, the panel goes and
 * the Play button shows.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace menutest {
namespace {

using StoreTest = MenuFixture;

TEST_F(StoreTest, CloseHidesThePanelWithTheCloseSound) {
    AddAudioManager();
    OpenMenu();
    Press("Canvas/Store");
    EXPECT_EQ(SoundOf([&] { Press("Canvas/StorePanel/StoreBoard/Close"); }), 3);
    EXPECT_FALSE(Shown("Canvas/StorePanel"));
    EXPECT_TRUE(Shown("Canvas/Play"));
}

}  // namespace
}  // namespace menutest
