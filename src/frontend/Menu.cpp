/*
 * Opens the main menu and answers its buttons. Start restores normal game time, keeps the display
 * awake, reports the page and schedules the fly-in, which moves three button groups by the timings
 * in the FlyIn constants. A panel opens by being shown while its board grows from nothing and a
 * sound plays. Scene objects and managers are tested for null before use, so a missing one costs
 * its own part of the menu and not the rest.
 */
#include "frontend/Menu.h"

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr float kBoardGrowTime = 1.5f;  // seconds a panel's board takes to grow in

void Play(int sound) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(sound);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// One group of the fly-in: each button starts `offset` units above (below when
// negative) where it was designed to stand and lands there.
struct FlyIn {
    float offset;        // canvas units, y up
    float time;          // seconds
    float firstDelay;    // seconds before the first button leaves
    float delayPerStep;  // seconds added for each following button
};
constexpr FlyIn kRight{-800, 0.5f, 0.1f, 0};
// The third top button leaves after 0 + 2 * 0.1 = 0.2 seconds and lands at 0.7.
constexpr FlyIn kTop{500, 0.5f, 0, 0.1f};
constexpr FlyIn kBottom{-500, 0.2f, 0, 0.1f};

void Fly(engine::TweenSystem& tweens, const std::vector<engine::GameObject*>& buttons, const FlyIn& group) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::GameObject* button = buttons[i];
        // A skipped entry still counts in i, so the buttons after it keep their delays.
        if (!button) continue;
        tweens.MoveFrom(*button, {.y = button->transform().position().y + group.offset},
                        {.time = group.time,
                         .delay = group.firstDelay + static_cast<float>(i) * group.delayPerStep,
                         .ease = engine::Ease::EaseOutExpo});
    }
}

// The board grows from nothing to the scale it rests at.
void Grow(engine::TweenSystem& tweens, engine::GameObject* board) {
    if (board) {
        tweens.ScaleFrom(*board, {0, 0, 0}, {.time = kBoardGrowTime, .ease = engine::Ease::EaseInCubic});
    }
}

}  // namespace

void Menu::Start() {
    const engine::SceneReference references[] = {
        {SettingsPannel, "SettingsPannel"}, {SettingsBoard, "SettingsBoard"}, {StorePanel, "StorePanel"},
        {StoreBoard, "StoreBoard"},         {StoryPannel, "StoryPannel"},     {StoryBoard, "StoryBoard"},
        {StoryTexts[0], "StoryTexts[0]"},   {StoryTexts[1], "StoryTexts[1]"},
    };
    engine::CheckSet("Menu", references);

    engine::World& w = world();
    w.screen().sleepTimeout = engine::kSleepNeverSleep;
    if (AdManager::instance) {
        AdManager::instance->RunActions(AdManager::PageType::Menu,
                                        progress::Get(w.prefs(), progress::SelectedLevel), 0);
    }
    w.time().timeScale = 1;
    // Written only when the key is absent, so a value already saved stays as it is.
    if (!progress::Has(w.prefs(), progress::StoryShown))
        progress::Set(w.prefs(), progress::StoryShown, progress::True);
    // The store and story panels are not touched here and open in whatever state the scene gives
    // them.
    SetShown(SettingsPannel, false);
    Invoke("TweenInMenu", 0, [this] { TweenInMenu(); });
}

// The resting heights are read from the buttons as this runs, so it should run once per opening: a
// second run during the flight would take a height in mid-air for the resting place.
void Menu::TweenInMenu() {
    engine::TweenSystem& tweens = world().tweens();
    Fly(tweens, ButtonsRight, kRight);
    Fly(tweens, ButttonsTop, kTop);
    Fly(tweens, ButtonsBottom, kBottom);
}

// ---------------------------------------------------------------- buttons

void Menu::GotoWeaponSel() {
    world().LoadScene("WeaponSelection");
}

void Menu::ShowSettings() {
    SetShown(SettingsPannel, true);
    // The growth ends at the scale the board has when it begins, so full size is restored first.
    // Otherwise, reopening the panel during an earlier growth could leave the board small.
    if (SettingsBoard) SettingsBoard->transform().SetLocalScale(engine::Vec3::One());
    Grow(world().tweens(), SettingsBoard);
    Play(kMenuOpenSound);
}

// The panel, not its board, is set back to full size; the board then grows from nothing.
void Menu::ShowStore() {
    SetShown(StorePanel, true);
    if (StorePanel) StorePanel->transform().SetLocalScale(engine::Vec3::One());
    Grow(world().tweens(), StoreBoard);
    Play(kMenuOpenSound);
}

void Menu::ShowStory() {
    Play(kMenuOpenSound);
    SetShown(StoryPannel, true);
    Grow(world().tweens(), StoryBoard);
}

void Menu::HideStory() {
    SetShown(StoryPannel, false);
    Play(kMenuCloseSound);
}

void Menu::StoryNext() {
    // The first page's own state decides: while it is active the button turns the page, and
    // afterwards it closes the story. No handler here shows the first page again, so a story
    // closed from the second page reopens there. An unset first page counts as already turned.
    if (StoryTexts[0] && StoryTexts[0]->activeSelf()) {
        StoryTexts[0]->SetActive(false);
        SetShown(StoryTexts[1], true);
        Play(kMenuOpenSound);
    } else {
        HideStory();
    }
}

void Menu::ShowAchievements() {
    if (AdManager::instance) AdManager::instance->ShowAchievements();
}

void Menu::ShowLeadeBoard() {
    if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
}

void Menu::mGames() {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
}
