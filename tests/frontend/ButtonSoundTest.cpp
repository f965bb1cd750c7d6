/*
 * Checks that a button's sound belongs to the press and not to the click. SoundingButton builds a
 * button with a click counter and a ButtonSound, and the tests compare that counter with the play
 * count of the sound source. Without an audio manager, or with the component disabled, the button
 * must still press normally.
 */
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "frontend/ButtonSound.h"

namespace fronttest {
namespace {

class ButtonSoundTest : public FrontendFixture {
protected:
    // A button carrying the sound; `clicks` counts its click handler.
    engine::Button& SoundingButton(int sound) {
        // The button is added before ButtonSound, which logs an error on an object that has none.
        // The pointer is declared outside the lambda so that the button can be returned after
        // Build ends.
        engine::Button* button = nullptr;
        world.Build([&] {
            engine::GameObject& object = world.CreateObject("Button");
            button = &object.AddComponent<engine::Button>();
            button->AddListener([this] { ++clicks; });
            object.AddComponent<ButtonSound>().sound = sound;
        });
        return *button;
    }
    int clicks = 0;
};

TEST_F(ButtonSoundTest, TheSoundStartsWhenTheFingerGoesDown) {
    AddAudio();
    engine::Button& button = SoundingButton(1);
    ASSERT_TRUE(button.PointerDown());
    EXPECT_EQ(SoundPlaying(), "select.wav");
    EXPECT_EQ(clicks, 0);
    button.PointerUp();
    // Still 1 after the release: letting go must not start the sound again.
    EXPECT_EQ(Sounds().playCount(), 1);
}

TEST_F(ButtonSoundTest, AButtonPressesSilentlyWithoutAnAudioManager) {
    engine::Button& button = SoundingButton(0);
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(log.Contains("AudioManager"));
}

TEST_F(ButtonSoundTest, ADisabledSoundStaysQuiet) {
    AddAudio();
    engine::Button& button = SoundingButton(0);
    button.gameObject().GetComponent<ButtonSound>()->SetEnabled(false);
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(Sounds().playCount(), 0);
}

TEST_F(ButtonSoundTest, AnObjectWithoutAButtonIsNamedInTheLog) {
    engine::GameObject& panel = world.CreateObject("Panel");
    panel.AddComponent<ButtonSound>();
    EXPECT_TRUE(log.Contains("ButtonSound: Panel has no button"));
}

}  // namespace
}  // namespace fronttest
