#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/kit/MissionHooks.h"
#include "progress/RunState.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
class World;
}  // namespace engine

// The controller of a running mission: sets up the chosen mission among the
// scene's level objects, keeps the HUD in step with the kit, counts kills and
// headshots, ends the mission and runs pause, help, tutorial and revive. One
// per mission scene; everything else in the mission reaches it through
// `instance`, the kit through kit::MissionHooks.
class GameManager : public engine::Component {
public:
    using MissionResult = progress::MissionResult;

    // ------------------------------------------------------------ fields, as the scene sets them
    bool testLevel = false;                        // keep the editor's SelectedLevel instead of the saved one
    engine::Image* RefillCircle = nullptr;         // ammunition station's progress ring; hidden at set-up
    static GameManager* instance;                  // the running mission's controller, null between missions
    engine::Image* CellActivator = nullptr;        // prompt that starts charging the nuclear cell
    engine::Image* CellCollector = nullptr;        // prompt that collects a charged cell
    engine::GameObject* chargingHUD = nullptr;     // charging panel of the cell
    engine::Image* ChargeStatus = nullptr;         // charge bar inside chargingHUD
    engine::GameObject* CollectText = nullptr;     // hint shown when a cell is charged
    engine::GameObject* EnemyIndicator = nullptr;  // template of the on-screen enemy indicator
    engine::GameObject* CanvasMain = nullptr;      // main HUD canvas; parent of the indicator clones
    int SelectedLevel = 0;                         // running mission, 1..20
    engine::GameObject* Player = nullptr;          // the kit's player body
    std::vector<engine::Transform*> PlayerPos;     // start pose per mission, index = mission - 1
    std::vector<engine::GameObject*> Levels;       // level object per mission, index = mission - 1
    engine::GameObject* Level1Help = nullptr;      // help panel of the level help operations
    engine::GameObject* HUD = nullptr;             // the whole HUD; hidden while paused
    std::string JoyStick = "Joystick";             // touch control released on every pause change
    int curwep = 1;                                // HUD slot: 1 primary, 2 secondary, 3 melee, 4 grenade
    int Health = 0, maxHealth = 0;                 // hit points last shown, truncated
    engine::Text* HealthText = nullptr;            // "Health/maxHealth"
    engine::Image* HealthBarFill = nullptr;        // Health / maxHealth
    engine::Image* curwepIcon = nullptr;           // icon of the weapon in hand
    std::vector<std::string> wepSprites;           // curwepIcon's sprite per slot, index = slot - 1
    engine::Image* nextwepIcon = nullptr;          // icon on the switch button; hidden in the tutorial
    std::vector<std::string> WepSrpites2;          // nextwepIcon's sprite per slot, index = slot - 1
    int curBulletsLeft = 0, curAmmo = 0;           // magazine and reserve of the firearm in hand
    engine::Text* AmmoText = nullptr;              // "curBulletsLeft/curAmmo", every frame
    bool PlayerDead = false;                       // the player has been let die
    engine::Image* FadeImage = nullptr;            // dimmer behind the revive popup; hidden at set-up
    engine::GameObject* SavePopUp = nullptr;       // revive popup
    engine::GameObject* PausePanel = nullptr;
    engine::GameObject* Help1 = nullptr;  // mission-1 tutorial panels, in order
    engine::GameObject* Help2 = nullptr;
    engine::GameObject* Help3 = nullptr;
    engine::GameObject* Help4 = nullptr;
    engine::GameObject* MissionCompleteObj = nullptr;  // mission-complete banner
    engine::Text* grenadeCountText = nullptr;
    engine::Text* targetText = nullptr;                       // "enemiesKilled/levelTarget"
    engine::GameObject* headShotAnimObj = nullptr;            // headshot banner
    engine::GameObject* grenedeHelpTextAnim = nullptr;        // hint that grenades come from mission 3 on
    engine::GameObject* watchVideoForGrenadePopUp = nullptr;  // grenades for a rewarded video
    bool LifeGiven = false;                                   // the revive offer has been used this mission
    int levelTarget = 0;                                      // kills needed to complete the mission
    int enemiesKilled = 0;                                    // kills counted toward the target
    int headShots = 0;                                        // headshots of the mission

    // The counters of the run's mission that ran last; still valid after its scene ended.
    static const MissionResult& lastResult(engine::World& world);

    // ------------------------------------------------------------ target and ending
    static std::vector<int> LevelTargets();  // kills needed per mission, index = mission - 1
    void SwitchLevelTarget();
    void UpdateTargetText();
    void CheckTarget();  // the target reached: completion 1.5 s later
    void LevelCompleted();
    void LoadLevelComplete();
    void LevelFail();
    void ShowHeadShot();
    void HideHeadShot();

    // ------------------------------------------------------------ pause, help, leaving (buttons)
    void PauseGame(bool pause);
    void PauseForAction(bool pause);  // as PauseGame, without the pause panel
    void ShowLevelHelp(bool show);
    void DelayedLevelHelp();
    void Replay();
    void Home();

    // ------------------------------------------------------------ mission-1 tutorial
    void HelpMove();
    void showShootHelp();
    void hideShootHelp();
    void showSwitchHelp();
    void hideSwitchHelp();

    // ------------------------------------------------------------ weapons
    void Changeweapon(bool next);
    void ChangeweaponCyclic();
    void DefaultWeapon();
    void UpdateHUDweapons();
    void GranadeWeapon();

    // ------------------------------------------------------------ grenades
    void UpdateGrenadeText();
    void ShowGrenedeHelpTxt();
    void HideGrenedeHelp();
    void ShowWatchVideoForGrenade();
    void CloseWatchVideoForGrenade();
    void AddGrenadeAfterVideo();  // the offer's watch button: grenades for a rewarded video
    void AddGrenades();           // a rewarded video was watched: the count becomes 3

    // ------------------------------------------------------------ nuclear cell (both prompt buttons)
    void cellActions();  // collects a charged cell or starts charging a waiting one; hides both prompts

    // ------------------------------------------------------------ health, station, revive
    void UpdateHealth();
    void ammoFRefillStatus(float value);
    void ShowSavePopup();
    void LetHimDie();
    void saveAndResume();

protected:
    void Awake() override;  // set-up: before any kit Start, which already reports to the mission
    void Update() override;
    void OnDestroy() override;

private:
    // The kit's view of this mission. Kept apart because the kit's questions
    // (PlayerDead, EnemyIndicator, CanvasMain) share their names with fields.
    class Hooks final : public kit::MissionHooks {
    public:
        explicit Hooks(GameManager& mission) : mission_(mission) {}
        void EnemyKilled() override;
        void HeadShot() override { mission_.ShowHeadShot(); }
        void UpdateHealth() override { mission_.UpdateHealth(); }
        void ShowSavePopup() override { mission_.ShowSavePopup(); }
        void Changeweapon(bool next) override { mission_.Changeweapon(next); }
        void UpdateGrenadeText() override { mission_.UpdateGrenadeText(); }
        void SetAmmoDisplay(int magazine, int reserve) override;
        bool PlayerDead() const override { return mission_.PlayerDead; }
        engine::GameObject* EnemyIndicator() const override { return mission_.EnemyIndicator; }
        engine::GameObject* CanvasMain() const override { return mission_.CanvasMain; }

    private:
        GameManager& mission_;
    };

    void ReportMissingReferences() const;
    int NearestMission(int saved) const;
    void PlacePlayerAndLevel();
    void TutorialTouch();
    void RecordResult();

    Hooks hooks_{*this};
};
