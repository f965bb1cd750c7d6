/*
 * Drives the settings panel through button presses and checks the result in three places: the
 * saved sound setting, the world's listener volume and which of the two sound buttons is showing.
 * Each test opens the menu first and then the panel, since the sound buttons sit inside it.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace menutest {
namespace {

using SettingsTest = MenuFixture;

constexpr const char* kOn = "Canvas/SettingsPannel/SettingsBoard/SoundOn";
constexpr const char* kOff = "Canvas/SettingsPannel/SettingsBoard/SoundOff";

TEST_F(SettingsTest, ToggleSoundTwiceRestoresFullVolume) {
    struct Row {
        const char* press;
        bool soundOn;
        float volume;
    };
    OpenMenu();
    Press("Canvas/Settings");
    // Each button names the present state, so pressing SoundOn turns the sound off. The rows run
    // in order on one open panel: the second starts from the silence the first left and brings the
    // volume from 0 back to 1.
    for (const Row& row : {Row{kOn, false, 0}, Row{kOff, true, 1}}) {
        SCOPED_TRACE(row.press);
        log.Clear();
        Press(row.press);
        EXPECT_TRUE(log.Contains("Toggle"));
        EXPECT_EQ(Settings::SoundOn(world), row.soundOn);
        EXPECT_EQ(world.listenerVolume, row.volume);
        EXPECT_EQ(Shown(kOn), row.soundOn);
        EXPECT_EQ(Shown(kOff), !row.soundOn);
    }
}

TEST_F(SettingsTest, CloseHidesThePanelWithTheCloseSound) {
    AddAudioManager();
    OpenMenu();
    Press("Canvas/Settings");
    EXPECT_EQ(SoundOf([&] { Press("Canvas/SettingsPannel/SettingsBoard/Close"); }), 3);
    EXPECT_FALSE(Shown("Canvas/SettingsPannel"));
    EXPECT_TRUE(Shown("Canvas/Play"));
}

// The choice outlives the menu: the next menu's panel is built with the off button showing.
TEST_F(SettingsTest, SoundStaysOffWhenTheMenuOpensAgain) {
    OpenMenu();
    Press("Canvas/Settings");
    Press(kOn);
    // Loading the scene afresh builds a new panel, so the buttons checked below get their state
    // from the setting and not from the earlier press.
    world.LoadScene("Menu");
    Frames(1);
    Press("Canvas/Settings");
    EXPECT_FALSE(Shown(kOn));
    EXPECT_TRUE(Shown(kOff));
    EXPECT_EQ(world.listenerVolume, 0);
}

}  // namespace
}  // namespace menutest
