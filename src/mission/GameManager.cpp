#include "mission/GameManager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdManager.h"
#include "frontend/AudioManager.h"
#include "mission/Cell.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/TouchControls.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "progress/Keys.h"
#include "progress/Missions.h"

GameManager* GameManager::instance = nullptr;

namespace {

// Kills needed per mission; any other number, only reachable with testLevel, needs 2.
constexpr std::array<int, 20> kLevelTargets{1, 2, 4, 6, 9, 7, 8, 11, 9, 12, 8, 4, 6, 9, 7, 8, 11, 9, 12, 13};
static_assert(kLevelTargets.size() == progress::kMissions);
constexpr int kOtherLevelTarget = 2;

constexpr double kCompletionDelay = 1.5;     // deciding kill to banner
constexpr double kResultsDelay = 2;          // banner to results scene
constexpr double kFailDelay = 1.5;           // let die to failed scene
constexpr double kBannerTime = 2;            // headshot banner and grenade hint stay this long
constexpr double kGrenadeTextDelay = 0.1;    // the kit has filled its grenade stack by then
constexpr int kTutorialLastStoredLevel = 4;  // tutorial only while the saved mission is this or lower
constexpr int kMeleeSlot = 3;
constexpr int kGrenadeSlot = 4;
constexpr int kGrenadesPerVideo = 3;
constexpr int kMissionStartSound = 6;
constexpr std::string_view kLookPad = "Touchpad";  // the touch control that turns the view

// Both overloads pass over a null reference silently; ReportMissingReferences has already named
// the missing scene references at set-up.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}
// A missing object counts as hidden, so callers can go on to use the pointer once this returns
// true.
bool Shown(const engine::GameObject* object) {
    return object && object->activeSelf();
}
void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
std::string Ratio(int a, int b) {
    return std::to_string(a) + "/" + std::to_string(b);
}

// Logs a missing manager under the caller's name and returns null, so callers need only a null
// check and no message of their own.
kit::WeaponManager* Weapons(std::string_view operation) {
    if (!kit::WeaponManager::instance) {
        engine::Log::Error("GameManager." + std::string(operation) + ": the mission has no weapon manager");
    }
    return kit::WeaponManager::instance;
}

// The first entry of the kit's grenade order stands for the whole grenade stock here: its ammo is
// both the number shown and the one refilled. An empty list and a null first entry are handled
// alike.
kit::Weapon* FirstGrenade(std::string_view operation) {
    kit::WeaponManager* weapons = Weapons(operation);
    if (!weapons) return nullptr;
    if (weapons->grenadeOrder.empty() || !weapons->grenadeOrder.front()) {
        engine::Log::Error("GameManager." + std::string(operation) + ": the weapon manager has no grenades");
        return nullptr;
    }
    return weapons->grenadeOrder.front();
}

// Whether a touch control is pushed off its centre this frame.
bool Pushed(const engine::TouchControls& controls, std::string_view control) {
    return controls.GetAxis(control, "Horizontal") != 0 || controls.GetAxis(control, "Vertical") != 0;
}

// Where a touch or click began this frame, if one did.
std::optional<engine::Vec2> BeganPoint(const engine::Input& input) {
    // Touches come before the mouse, and the first one that began wins. A finger held down since
    // an earlier frame does not count, so one touch cannot close two tutorial panels in turn.
    for (const engine::Touch& touch : input.touches()) {
        if (touch.phase == engine::TouchPhase::Began) return touch.position;
    }
    if (input.GetMouseButtonDown(0)) return input.mousePosition();
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void GameManager::Awake() {
    // The start cue is heard over silence; the music comes back under the mission.
    if (AudioManager::instance) {
        AudioManager::instance->StopMusic(true);
        AudioManager::instance->PlaySound(kMissionStartSound);
        AudioManager::instance->StopMusic(false);
    }
    if (AdManager::instance) {
        // This passes on the saved number as stored, before NearestMission brings it into range.
        AdManager::instance->RunActions(AdManager::PageType::InGame,
                                        progress::Get(world().prefs(), progress::SelectedLevel), 0);
    }
    curwep = 1;
    instance = this;
    // The kit gets a pointer to a member of this object, so OnDestroy has to withdraw it before
    // the member is gone.
    kit::MissionHooks::current = &hooks_;
    ReportMissingReferences();

    const int storedLevel = progress::Get(world().prefs(), progress::SelectedLevel);
    // With testLevel the number already in SelectedLevel is kept and not brought into range, so
    // the methods that index by it check the bounds themselves.
    if (!testLevel) SelectedLevel = NearestMission(storedLevel);

    SetShown(RefillCircle, false);
    SetShown(CellActivator, false);
    SetShown(CellCollector, false);
    PlacePlayerAndLevel();

    // The saved number decides as well as the one played: with testLevel on mission 1, a saved 3
    // shows the tutorial and a saved 9 does not.
    if (SelectedLevel == 1 && storedLevel <= kTutorialLastStoredLevel) {
        SetShown(Help1, true);
        SetShown(nextwepIcon, false);
    }
    Invoke("UpdateGrenadeText", kGrenadeTextDelay, [this] { UpdateGrenadeText(); });

    SwitchLevelTarget();
    headShots = 0;
    // Recorded at once, so that the stored result names this mission even before the first kill or
    // headshot.
    RecordResult();
}

// The screen flow always saves a mission of the scene; anything else (a
// hand-edited or damaged store) plays the nearest one instead of a mission
// that cannot be set up.
int GameManager::NearestMission(int saved) const {
    const int missions = static_cast<int>(Levels.size());
    const int nearest = progress::NearestMission(saved, missions);
    if (nearest == saved) return saved;
    engine::Log::Warning("GameManager: saved mission " + std::to_string(saved) + " is not one of 1.." +
                         std::to_string(missions) + "; playing mission " + std::to_string(nearest));
    return nearest;
}

// Each pointer is cleared only while it still refers to this manager, so one that has registered
// since keeps its place.
void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (kit::MissionHooks::current == &hooks_) kit::MissionHooks::current = nullptr;
}

// A scene without these cannot show or run its mission; each missing one is
// named once here rather than skipped silently frame after frame.
void GameManager::ReportMissingReferences() const {
    const engine::SceneReference references[] = {
        {RefillCircle, "RefillCircle"},
        {CellActivator, "CellActivator"},
        {CellCollector, "CellCollector"},
        {EnemyIndicator, "EnemyIndicator"},
        {CanvasMain, "CanvasMain"},
        {Player, "Player"},
        {Level1Help, "Level1Help"},
        {HUD, "HUD"},
        {HealthText, "HealthText"},
        {HealthBarFill, "HealthBarFill"},
        {curwepIcon, "curwepIcon"},
        {nextwepIcon, "nextwepIcon"},
        {AmmoText, "AmmoText"},
        {FadeImage, "FadeImage"},
        {SavePopUp, "SavePopUp"},
        {PausePanel, "PausePanel"},
        {Help1, "Help1"},
        {Help2, "Help2"},
        {Help3, "Help3"},
        {Help4, "Help4"},
        {MissionCompleteObj, "MissionCompleteObj"},
        {grenadeCountText, "grenadeCountText"},
        {targetText, "targetText"},
        {headShotAnimObj, "headShotAnimObj"},
        {grenedeHelpTextAnim, "grenedeHelpTextAnim"},
        {watchVideoForGrenadePopUp, "watchVideoForGrenadePopUp"},
    };
    engine::CheckSet("GameManager", references);
}

// Mission numbers start at 1 and the lists at 0, so mission 3 uses entry 2 of both. A missing
// start position leaves the player where the scene put it, and the level is still switched on.
void GameManager::PlacePlayerAndLevel() {
    const int index = SelectedLevel - 1;
    if (index >= 0 && index < static_cast<int>(PlayerPos.size()) && PlayerPos[index] && Player) {
        Player->transform().SetPosition(PlayerPos[index]->position());
        Player->transform().SetRotation(PlayerPos[index]->rotation());
    } else {
        engine::Log::Error("GameManager: no start position for mission " + std::to_string(SelectedLevel));
    }
    for (engine::GameObject* level : Levels)
        SetShown(level, false);
    if (index >= 0 && index < static_cast<int>(Levels.size()) && Levels[index]) {
        Levels[index]->SetActive(true);
    } else {
        engine::Log::Error("GameManager: no level object for mission " + std::to_string(SelectedLevel));
    }
    // The player is shown last, when its position, its rotation and the level around it are set.
    SetShown(Player, true);
    SetShown(FadeImage, false);
}

// Static and read from the run's state, so another scene can ask for the result without a live
// manager. The reference follows later calls of RecordResult.
const GameManager::MissionResult& GameManager::lastResult(engine::World& world) {
    return progress::Run(world).lastMission;
}

// Copies the counters as they are now, so it has to be called again after each change to one of
// them.
void GameManager::RecordResult() {
    progress::Run(world()).lastMission = {SelectedLevel, enemiesKilled, headShots};
}

// ---------------------------------------------------------------- per frame

void GameManager::Update() {
    // A cell that charges in no time is full at once.
    if (Shown(chargingHUD) && ChargeStatus && Cell::instance) {
        const Cell& cell = *Cell::instance;
        // The bar shows the part already charged: with a ChargeTime of 120 and 30 seconds left it
        // is 1 - 0.25 = 0.75.
        ChargeStatus->fillAmount = cell.ChargeTime > 0 ? 1 - cell.timeleft / cell.ChargeTime : 1;
    }
    SetText(AmmoText, Ratio(curBulletsLeft, curAmmo));
    if (SelectedLevel == 1) TutorialTouch();
}

// The first two panels close with a touch on the half of the screen they
// point at; the exact middle belongs to neither half. Turning the view with the
// look pad without a touch (a desk's mouse, a pad's stick) counts as the right
// half's touch, and pushing the movement stick so (the keys) as the left half's.
void GameManager::TutorialTouch() {
    const engine::TouchControls& controls = world().touchControls();
    const std::optional<engine::Vec2> point = BeganPoint(world().input());
    const int half = world().screen().width / 2;
    const bool right = Pushed(controls, kLookPad) || (point && point->x > half);
    const bool left = Pushed(controls, JoyStick) || (point && point->x < half);
    if (Shown(Help1) && right) {
        Help1->SetActive(false);
        Invoke("HelpMove", 1, [this] { HelpMove(); });
    }
    if (Shown(Help2) && left) {
        Help2->SetActive(false);
        Invoke("showShootHelp", 2, [this] { showShootHelp(); });
    }
}

// ---------------------------------------------------------------- target and ending

std::vector<int> GameManager::LevelTargets() {
    return {kLevelTargets.begin(), kLevelTargets.end()};
}

// Mission 3 reads entry 2 and needs 4 kills, while a test mission 21 lies past the table and needs
// 2. The label is rewritten here because its second number has changed.
void GameManager::SwitchLevelTarget() {
    const bool listed = SelectedLevel >= 1 && SelectedLevel <= static_cast<int>(kLevelTargets.size());
    levelTarget = listed ? kLevelTargets[SelectedLevel - 1] : kOtherLevelTarget;
    UpdateTargetText();
}

void GameManager::UpdateTargetText() {
    SetText(targetText, Ratio(enemiesKilled, levelTarget));
}

// Kills during the delay schedule it again; the first scene change ends the mission.
void GameManager::CheckTarget() {
    // At or above the target, so kills beyond the deciding one pass the test too.
    if (enemiesKilled >= levelTarget)
        Invoke("LevelCompleted", kCompletionDelay, [this] { LevelCompleted(); });
}

void GameManager::LevelCompleted() {
    SetShown(MissionCompleteObj, true);
    Invoke("LoadLevelComplete", kResultsDelay, [this] { LoadLevelComplete(); });
    progress::OpenMissionAfter(world().prefs(), SelectedLevel, progress::Opens::FromHighestOrPast);
}

void GameManager::LoadLevelComplete() {
    world().LoadScene("LevelComplete");
}

void GameManager::LevelFail() {
    world().LoadScene("LevelFailed");
}

void GameManager::ShowHeadShot() {
    SetShown(headShotAnimObj, false);  // hidden first, so that its animation starts over
    SetShown(headShotAnimObj, true);
    Invoke("HideHeadShot", kBannerTime, [this] { HideHeadShot(); });
    ++headShots;
    RecordResult();
}

void GameManager::HideHeadShot() {
    SetShown(headShotAnimObj, false);
}

// ---------------------------------------------------------------- pause, help, leaving

void GameManager::PauseGame(bool pause) {
    // Stopping the game and showing the panel are separate, so that the level help can stop it
    // without the pause panel.
    PauseForAction(pause);
    SetShown(PausePanel, pause);
}

// A stick left pushed while the game stops would walk the player on resume,
// so it is released on both sides of the change.
void GameManager::PauseForAction(bool pause) {
    engine::TouchControls& controls = world().touchControls();
    controls.Reset(JoyStick);
    // Resuming sets the scale to 1 rather than to whatever it was before the pause.
    world().time().timeScale = pause ? 0 : 1;
    SetShown(HUD, !pause);
    if (!pause) controls.Reset(JoyStick);
}

void GameManager::ShowLevelHelp(bool show) {
    SetShown(Level1Help, show);
    PauseForAction(show);
}

// Does the same as ShowLevelHelp(true) but takes no argument; the method itself adds no delay.
void GameManager::DelayedLevelHelp() {
    SetShown(Level1Help, true);
    PauseForAction(true);
}

void GameManager::Replay() {
    world().LoadScene(world().activeScene().buildIndex());
}

void GameManager::Home() {
    world().LoadScene("Menu");
}

// ---------------------------------------------------------------- mission-1 tutorial

void GameManager::HelpMove() {
    // The tutorial goes on in steps: a touch closes Help1, this shows Help2 a second later, and
    // the touch that closes Help2 leads to Help3 after two more. The game keeps running behind
    // those first two panels.
    SetShown(Help2, true);
}

// Unlike the first two panels, this one stops the game, and a touch on the screen does not close
// it in TutorialTouch; hideShootHelp has to be called to set time going again.
void GameManager::showShootHelp() {
    SetShown(Help3, true);
    world().time().timeScale = 0;
}

void GameManager::hideShootHelp() {
    SetShown(Help3, false);
    world().time().timeScale = 1;
    // Awake hid this icon for the tutorial; it returns now, ahead of the panel about switching
    // weapons.
    SetShown(nextwepIcon, true);
    Invoke("showSwitchHelp", 2, [this] { showSwitchHelp(); });
}

void GameManager::showSwitchHelp() {
    SetShown(Help4, true);
    world().time().timeScale = 0;
}

void GameManager::hideSwitchHelp() {
    SetShown(Help4, false);
    world().time().timeScale = 1;
}

// ---------------------------------------------------------------- weapons

// Forward reads the kit, so a switch the kit made on its own is followed;
// backward steps from what the HUD shows.
void GameManager::Changeweapon(bool next) {
    // Forward cycles through slots 1 and 2: from 1 to 2, and from 2 or anything higher back to 1.
    // Backward, 1 wraps to 2, while 4, the slot GranadeWeapon marks, goes to 3.
    if (next) {
        kit::WeaponManager* weapons = Weapons("Changeweapon");
        if (!weapons) return;
        const int following = weapons->currentWeapon + 1;
        curwep = following > 2 ? 1 : following;
    } else {
        curwep = curwep - 1 > 0 ? curwep - 1 : 2;
    }
    UpdateHUDweapons();
}

void GameManager::ChangeweaponCyclic() {
    kit::WeaponManager* weapons = Weapons("ChangeweaponCyclic");
    if (!weapons) return;
    curwep = weapons->currentWeapon;
    // While the game is stopped only curwep is brought into line with the kit; neither the weapon
    // nor the icons change.
    if (world().time().timeScale > 0) Changeweapon(true);
}

// Takes the slot the kit holds now and redraws the HUD for it, which also asks the kit to select
// that same slot again.
void GameManager::DefaultWeapon() {
    kit::WeaponManager* weapons = Weapons("DefaultWeapon");
    if (!weapons) return;
    curwep = weapons->currentWeapon;
    UpdateHUDweapons();
}

void GameManager::UpdateHUDweapons() {
    SetShown(AmmoText, curwep != kMeleeSlot);
    if (kit::WeaponManager* weapons = Weapons("UpdateHUDweapons")) {
        // The selection is a routine started on the weapon manager, not on this component. If
        // there is no manager, the icons below are still updated.
        weapons->StartCoroutine(weapons->SelectWeapon(curwep, false, false));
    }
    const int index = curwep - 1;
    // One index serves both lists, so each needs an entry for the slot; slot 4, for example, needs
    // four in both. Otherwise the icons shown before stay.
    if (index < 0 || index >= static_cast<int>(wepSprites.size()) ||
        index >= static_cast<int>(WepSrpites2.size())) {
        engine::Log::Error("GameManager.UpdateHUDweapons: no icon for weapon slot " + std::to_string(curwep));
        return;
    }
    if (curwepIcon) curwepIcon->sprite = wepSprites[index];
    if (nextwepIcon) nextwepIcon->sprite = WepSrpites2[index];
}

// The HUD's grenade button marks the grenade slot only; the weapon in hand
// and the HUD stay as they are.
void GameManager::GranadeWeapon() {
    curwep = kGrenadeSlot;
}

// ---------------------------------------------------------------- grenades

void GameManager::UpdateGrenadeText() {
    if (kit::Weapon* grenades = FirstGrenade("UpdateGrenadeText")) {
        SetText(grenadeCountText, std::to_string(grenades->ammo));
    }
}

void GameManager::ShowGrenedeHelpTxt() {
    // A call while the hint is up changes nothing, so it neither prolongs the hint nor schedules a
    // second hiding.
    if (Shown(grenedeHelpTextAnim)) return;
    SetShown(grenedeHelpTextAnim, true);
    Invoke("HideGrenedeHelp", kBannerTime, [this] { HideGrenedeHelp(); });
}

void GameManager::HideGrenedeHelp() {
    SetShown(grenedeHelpTextAnim, false);
}

void GameManager::ShowWatchVideoForGrenade() {
    world().time().timeScale = 0;
    SetShown(watchVideoForGrenadePopUp, true);
}

void GameManager::CloseWatchVideoForGrenade() {
    world().time().timeScale = 1;
    SetShown(watchVideoForGrenadePopUp, false);
}

void GameManager::AddGrenadeAfterVideo() {
    // Without an ad manager the offer stays open and the game stopped until
    // CloseWatchVideoForGrenade is called.
    if (!AdManager::instance) return;
    // A failed or skipped video changes nothing: the offer stays open, the game paused.
    AdManager::instance->ShowRewardVideoWithCallback(Guard([this](bool rewarded) {
        if (rewarded) AddGrenades();
    }));
}

void GameManager::AddGrenades() {
    CloseWatchVideoForGrenade();
    // The stock is set to three, not raised by three: one grenade left becomes 3, not 4. The label
    // is refreshed afterwards because it reads this number.
    if (kit::Weapon* grenades = FirstGrenade("AddGrenades")) grenades->ammo = kGrenadesPerVideo;
    UpdateGrenadeText();
}

// ---------------------------------------------------------------- nuclear cell

void GameManager::cellActions() {
    // One action serves both ends of the cell's road, and the state picks which. A cell that is
    // charging or already collected is left alone, but both prompts are hidden in every case.
    if (Cell* cell = Cell::instance) {
        if (cell->State == CellState::Charged) {
            cell->Collect();
        } else if (cell->State == CellState::Static) {
            cell->StartCharging();
        }
    } else {
        engine::Log::Error("GameManager.cellActions: the mission has no cell");
    }
    SetShown(CellActivator, false);
    SetShown(CellCollector, false);
}

// ---------------------------------------------------------------- health, station, revive

void GameManager::UpdateHealth() {
    kit::Player* player = kit::Player::instance;
    if (!player) {
        engine::Log::Error("GameManager.UpdateHealth: the mission has no player");
        return;
    }
    // The casts drop any fraction, and the bar is worked out from the same whole numbers as the
    // text, so the two agree: 50 of 100 fills it to 0.5.
    Health = static_cast<int>(player->hitPoints);
    maxHealth = static_cast<int>(player->maximumHitPoints);
    SetText(HealthText, Ratio(Health, maxHealth));
    // A maximum of zero or less would make the division below meaningless, so the bar is emptied
    // instead; the text has already been written.
    if (maxHealth <= 0) {
        engine::Log::Warning("GameManager.UpdateHealth: maximum hit points " + std::to_string(maxHealth));
        if (HealthBarFill) HealthBarFill->fillAmount = 0;
        return;
    }
    if (HealthBarFill) HealthBarFill->fillAmount = static_cast<float>(Health) / static_cast<float>(maxHealth);
}

void GameManager::ammoFRefillStatus(float value) {
    if (RefillCircle) RefillCircle->fillAmount = value;
}

// The offer is made once per mission. LifeGiven is set when the offer appears, not when it is
// accepted, so the next call goes straight to LetHimDie.
void GameManager::ShowSavePopup() {
    if (LifeGiven) {
        LetHimDie();
        return;
    }
    SetShown(FadeImage, true);
    SetShown(SavePopUp, true);
    world().time().timeScale = 1;  // the world goes on behind the offer
    LifeGiven = true;
}

void GameManager::LetHimDie() {
    SetShown(SavePopUp, false);
    world().time().timeScale = 1;
    // Set before Die is called, so that anything Die sets off already finds the flag.
    PlayerDead = true;
    SetShown(FadeImage, false);
    if (kit::Player::instance) {
        kit::Player::instance->Die();
    } else {
        engine::Log::Error("GameManager.LetHimDie: the mission has no player");
    }
    Invoke("LevelFail", kFailDelay, [this] { LevelFail(); });
}

void GameManager::saveAndResume() {
    if (kit::Player* player = kit::Player::instance) {
        // Half of the maximum, so 100 gives 50. UpdateHealth comes last in this method in order to
        // show the new value.
        player->hitPoints = player->maximumHitPoints / 2;
    } else {
        engine::Log::Error("GameManager.saveAndResume: the mission has no player");
    }
    SetShown(SavePopUp, false);
    world().time().timeScale = 1;
    SetShown(FadeImage, false);
    UpdateHealth();
}

// ---------------------------------------------------------------- what the kit reports

void GameManager::Hooks::EnemyKilled() {
    // The count goes up first, because the record, the label and the check all read it. With a
    // target of 4, the fourth kill shows 4/4 and schedules the completion.
    ++mission_.enemiesKilled;
    mission_.RecordResult();
    mission_.UpdateTargetText();
    mission_.CheckTarget();
}

// Only stores the two numbers; Update writes them to the label on every frame.
void GameManager::Hooks::SetAmmoDisplay(int magazine, int reserve) {
    mission_.curBulletsLeft = magazine;
    mission_.curAmmo = reserve;
}
