#include "scenes/MissionHud.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "mission/Cell.h"
#include "mission/ControlsCaption.h"
#include "mission/FPSHUD.h"
#include "mission/GameManager.h"
#include "mission/InputControl.h"
#include "mission/MissionComletePage.h"
#include "mission/SaveGame.h"
#include "mission/Timer.h"
#include "mission/TypeWriter.h"
#include "platform/engine/OnScreenJoystick.h"
#include "platform/engine/OnScreenTouchpad.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/HitFeedback.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "progress/Keys.h"
#include "scenes/UiBuild.h"

namespace {

using namespace uibuild;

constexpr Color kPanel{0.05f, 0.08f, 0.1f, 0.85f};
constexpr Color kBacking{0, 0, 0, 0.45f};  // behind the HUD's texts, so that they read on snow as on rock

// A small panel with a message, shown as the game goes on.
GameObject& MessagePanel(World& world, GameObject& parent, const char* name, Vec2 position,
                         const char* message) {
    GameObject& panel = Picture(world, parent, name, position, {300, 110}, "panel", kPanel).gameObject();
    Label(world, panel, "Message", {0, 0}, {276, 90}, message, 24);
    panel.SetActive(false);
    return panel;
}

// The words of a panel's message at a desk, beside its own for a touch screen.
void DeskWords(GameObject& panel, const char* mouseAndKeys) {
    ControlsCaption& caption = panel.AddComponent<ControlsCaption>();
    caption.text = panel.Find("Message")->GetComponent<engine::Text>();
    caption.touch = caption.text->text;
    caption.mouseAndKeys = mouseAndKeys;
}

// A message with a button under it that waits for the player over the dimmed
// screen, in a box that grows downward by `extraHeight` for more buttons.
GameObject& MessagePanel(World& world, GameObject& parent, const char* name, const char* message,
                         const char* buttonName, std::function<void()> onButton, float extraHeight = 0) {
    GameObject& panel = Picture(world, parent, name, {0, 0}, kFullScreen, "", kDim).gameObject();
    Picture(world, panel, "Box", {0, -extraHeight / 2}, {520, 200 + extraHeight}, "panel", kPanel);
    Label(world, panel, "Message", {0, 30}, {480, 100}, message, 30);
    Press(world, panel, buttonName, {0, -60}, {180, 60}, "button", buttonName, std::move(onButton));
    panel.AddComponent<engine::PointerPanel>();
    panel.SetActive(false);
    return panel;
}

// A text over the view, on a backing of its own.
engine::Text& HudText(World& world, GameObject& parent, const char* name, Vec2 position, Vec2 size,
                      const char* text, int fontSize) {
    engine::Text& label = Label(world, parent, name, position, size, text, fontSize);
    label.gameObject().AddComponent<engine::Image>("").color = kBacking;
    return label;
}

GameObject& Banner(World& world, GameObject& parent, const char* name, Vec2 position, Vec2 size,
                   const char* text, int fontSize) {
    GameObject& banner = HudText(world, parent, name, position, size, text, fontSize).gameObject();
    banner.SetActive(false);
    return banner;
}

// Marks on the view, under the rest of the HUD and never in a pointer's way:
// the red flush of a blow taken, the cross-hair and the mark of a shot that
// lands with any weapon the player may hold.
void AddHitFeedback(World& world, GameObject& hud, const GameObject& player) {
    GameObject& flashObject =
        Picture(world, hud, "DamageFlash", {0, 0}, kFullScreen, "", {0.85f, 0.05f, 0.02f, 0}).gameObject();
    flashObject.AddComponent<engine::ViewOverlay>();
    kit::DamageFlash& flash = flashObject.AddComponent<kit::DamageFlash>();
    flash.player = player.GetComponent<kit::Player>();
    engine::Text& crosshair = Label(world, hud, "Crosshair", {0, 0}, {40, 40}, "+", 34);
    crosshair.color = {1, 1, 1, 0.85f};
    crosshair.gameObject().AddComponent<engine::ViewOverlay>();
    engine::Text& mark = Label(world, hud, "HitMarker", {0, 0}, {60, 60}, "\u00d7", 56);
    mark.color = {1, 0.25f, 0.15f, 0};
    mark.gameObject().AddComponent<engine::ViewOverlay>();
    kit::HitMarker& marker = mark.gameObject().AddComponent<kit::HitMarker>();
    // The player is still hidden while the scene is built: look among hidden objects too.
    if (const auto* weapons = player.GetComponentInChildren<kit::WeaponManager>(true)) {
        for (const auto* list :
             {&weapons->primaryCandidates, &weapons->secondaryCandidates, &weapons->meleeCandidates})
            marker.weapons.insert(marker.weapons.end(), list->begin(), list->end());
    }
}

// A bar along each edge of the view, all hidden until a blow comes from its side.
void AddHurtDirection(World& world, const GameObject& player) {
    auto* rig = player.GetComponentInChildren<kit::CameraRig>(true);
    if (!rig) return;
    GameObject& holder = world.CreateObject("HurtDirection", &rig->gameObject());
    HurtDirection& direction = holder.AddComponent<HurtDirection>();
    direction.rig = rig;
    const char* names[] = {"Ahead", "Right", "Behind", "Left"};
    for (int i = 0; i < 4; ++i) {
        GameObject& mark = world.CreateObject(names[i], &holder);
        mark.SetActive(false);
        mark.AddComponent<engine::Renderer>(engine::Renderer::Shape::Box, Vec3::One(),
                                            Color{1, 0.08f, 0.04f, 0});
        direction.marks[i] = &mark;
    }
}

}  // namespace

ViewSide SideOfView(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 point) {
    const engine::Vec3 ahead{forward.x, 0, forward.z};
    const engine::Vec3 toward{point.x - eye.x, 0, point.z - eye.z};
    if (ahead.Length() < 1e-4f || toward.Length() < 1e-4f) return ViewSide::Ahead;
    const float angle = engine::Angle(ahead, toward);
    if (angle <= 45) return ViewSide::Ahead;
    if (angle >= 135) return ViewSide::Behind;
    return engine::Cross(ahead, toward).y < 0 ? ViewSide::Left : ViewSide::Right;
}

void HurtDirection::Start() {
    if (kit::NpcRegistry::instance) shotsSeen_ = kit::NpcRegistry::instance->shotsAtPlayer;
}

// Each bar lies along its edge of the view, a twentieth of the view's height thick and half its
// side long, a little way before the eye: sized by the view's angle, zoomed or not.
void HurtDirection::Place() {
    constexpr float kAhead = 0.2f;  // metres before the eye, nearer than anything else
    constexpr float kThick = 0.05f;
    const float fieldOfView = rig ? rig->currentFieldOfView() : 65;
    const float halfHeight = kAhead * std::tan(fieldOfView * engine::kDeg2Rad / 2);
    const float halfWidth = halfHeight * engine::kCanvasWidth / engine::kCanvasHeight;
    const float thick = 2 * halfHeight * kThick;
    const Vec3 places[] = {{0, halfHeight - thick / 2, kAhead},
                           {halfWidth - thick / 2, 0, kAhead},
                           {0, -halfHeight + thick / 2, kAhead},
                           {-halfWidth + thick / 2, 0, kAhead}};
    for (int i = 0; i < 4; ++i) {
        if (!marks[i]) continue;
        engine::Transform& t = marks[i]->transform();
        t.SetLocalPosition(places[i]);
        t.SetLocalScale(i % 2 == 0 ? Vec3{halfWidth, thick, 0.001f} : Vec3{thick, halfHeight, 0.001f});
    }
}

// A blow shows its mark at full strength in the frame it is seen; the fading starts with the next.
void HurtDirection::Update() {
    const kit::NpcRegistry* registry = kit::NpcRegistry::instance;
    const kit::Player* player = kit::Player::instance;
    int struck = -1;
    if (registry && player && registry->shotsAtPlayer != shotsSeen_) {
        shotsSeen_ = registry->shotsAtPlayer;
        const engine::Transform& view = player->transform();
        struck = static_cast<int>(SideOfView(view.position(), view.forward(), registry->lastShotFrom));
        left_[struck] = seconds;
    }
    const float dt = world().time().deltaTime;
    for (int i = 0; i < 4; ++i) {
        if (i != struck) left_[i] = std::max(0.0f, left_[i] - dt);
        GameObject* mark = marks[i];
        if (!mark) continue;
        if (auto* look = mark->GetComponent<engine::Renderer>())
            look->color.a = seconds > 0 ? strength * left_[i] / seconds : 0;
        if (mark->activeSelf() != (left_[i] > 0)) mark->SetActive(left_[i] > 0);
    }
    Place();
}

void BuildMissionHud(World& world, GameManager& m, InputControl& input, std::vector<std::string> briefing,
                     engine::MapView& map) {
    GameObject& canvas = uibuild::Canvas(world, "CanvasMain");
    m.CanvasMain = &canvas;

    // ---- the HUD, hidden while paused
    GameObject& hud = Node(world, canvas, "HUD", {0, 0}, kFullScreen);
    m.HUD = &hud;
    AddHitFeedback(world, hud, input.gameObject());
    AddHurtDirection(world, input.gameObject());
    // Laid out so that nothing covers anything else: the read-outs along the top, the weapon in
    // hand and its ammunition in the bottom right corner beside the gun's model, the stick under
    // the left thumb with the weapon and grenade buttons beside it, the rest under the right thumb.
    m.targetText = &HudText(world, hud, "Target", {0, 320}, {200, 50}, "0/0", 40);
    m.AmmoText = &HudText(world, hud, "Ammo", {540, -312}, {200, 44}, "0/0", 32);
    GameObject& bar =
        Picture(world, hud, "HealthBar", {-470, 330}, {300, 26}, "bar-back", {0, 0, 0, 0.6f}).gameObject();
    m.HealthBarFill = &Picture(world, bar, "Fill", {0, 0}, {300, 26}, "bar-fill", {0.85f, 0.15f, 0.1f, 1});
    m.HealthText = &Label(world, bar, "Text", {0, 0}, {300, 26}, "100/100", 22);
    m.curwepIcon = &Picture(world, hud, "Weapon", {540, -245}, {160, 80}, "icon-primary");
    m.wepSprites = {"icon-primary", "icon-secondary", "icon-melee", "icon-grenade"};
    m.WepSrpites2 = {"next-secondary", "next-melee", "next-primary", "next-primary"};

    // The look pad is the right half, under the buttons there; the movement stick sits under the
    // left thumb, clear of them.
    Node(world, hud, "Touchpad", {engine::kCanvasWidth / 4, 0},
         {engine::kCanvasWidth / 2, engine::kCanvasHeight})
        .AddComponent<engine::OnScreenTouchpad>();
    {
        GameObject& base =
            Picture(world, hud, "Joystick", {-480, -210}, {260, 260}, "joystick-base").gameObject();
        engine::OnScreenJoystick& stick = base.AddComponent<engine::OnScreenJoystick>();
        stick.knob = Picture(world, base, "Knob", {0, 0}, {100, 100}, "joystick-knob")
                         .gameObject()
                         .GetComponent<engine::RectTransform>();
    }

    // A desktop's keys and a gamepad's buttons for the HUD's buttons; walking and looking need none.
    auto bind = [](engine::Button& button, std::vector<std::string> keys) {
        button.gameObject().AddComponent<engine::KeyBinding>(std::move(keys));
    };
    engine::Button& fire = Press(world, hud, "Fire", {500, -100}, {170, 170}, "btn-fire", "", {});
    fire.AddPointerDownListener([&input] { input.Fire(true); });
    fire.AddPointerUpListener([&input] { input.Fire(false); });
    bind(fire, {"Mouse Left", "Pad Right Trigger"});
    engine::Button& jump = Press(world, hud, "Jump", {570, 50}, {110, 110}, "btn-jump", "", {});
    jump.AddPointerDownListener([&input] { input.Jump(true); });
    jump.AddPointerUpListener([&input] { input.Jump(false); });
    bind(jump, {"Space", "Pad A"});
    bind(Press(world, hud, "Crouch", {440, 50}, {110, 110}, "btn-crouch", "", [&input] { input.Crouch(); }),
         {"C", "Pad B"});
    bind(Press(world, hud, "Zoom", {330, -70}, {100, 100}, "btn-zoom", "", [&input] { input.Zoom(); }),
         {"Mouse Right", "Pad Left Trigger"});
    engine::Button& next = Press(world, hud, "SwitchWeapon", {-220, -310}, {120, 76}, "next-secondary", "",
                                 [&m] { m.ChangeweaponCyclic(); });
    m.nextwepIcon = next.gameObject().GetComponent<engine::Image>();
    bind(next, {"Q", "Pad Y"});
    bind(Press(world, hud, "NextWeapon", {-120, -310}, {56, 50}, "btn-next", ">",
               [&m] { m.Changeweapon(true); }),
         {"Wheel Up", "Pad Right"});
    bind(Press(world, hud, "PrevWeapon", {-320, -310}, {56, 50}, "btn-prev", "<",
               [&m] { m.Changeweapon(false); }),
         {"Wheel Down", "Pad Left"});
    engine::Button& grenade = Press(world, hud, "Grenade", {-10, -300}, {100, 100}, "btn-grenade", "",
                                    [&input] { input.GrenadeThrow(); });
    m.grenadeCountText = &Label(world, grenade.gameObject(), "Count", {30, -30}, {36, 30}, "0", 24);
    bind(grenade, {"G", "Pad Left Shoulder"});
    // Esc is the back key everywhere else; in a mission it pauses, as P does.
    bind(Press(world, hud, "Pause", {600, 320}, {70, 70}, "btn-pause", "", [&m] { m.PauseGame(true); }),
         {"P", "Escape", "Pad Start"});
    bind(Press(world, hud, "Help", {520, 320}, {70, 70}, "btn-help", "?", [&m] { m.ShowLevelHelp(true); }),
         {"H", "Pad Back"});

    // The station's refill fills a ring beside the ammunition it tops up.
    m.RefillCircle = &Picture(world, hud, "RefillCircle", {395, -300}, {80, 80}, "ring", {0.2f, 0.8f, 1, 1});
    // The banners in the middle keep to bands of their own, top down: the charge, a head shot,
    // the mission's end, then the cell's call or the grenades' word (never in the same mission).
    GameObject& charging =
        Picture(world, hud, "ChargingHUD", {0, 255}, {420, 60}, "panel", kPanel).gameObject();
    m.chargingHUD = &charging;
    m.ChargeStatus =
        &Picture(world, charging, "ChargeStatus", {0, 11}, {400, 24}, "bar-fill", {0.3f, 1, 0.4f, 1});
    Timer& chargeTimer =
        Label(world, charging, "TimeLeft", {0, -16}, {200, 24}, "", 22).gameObject().AddComponent<Timer>();
    chargeTimer.text = chargeTimer.gameObject().GetComponent<engine::Text>();
    charging.SetActive(false);
    map.screen = Picture(world, hud, "Minimap", {-520, 190}, {220, 220}, "minimap-frame", {1, 1, 1, 0.8f})
                     .gameObject()
                     .GetComponent<engine::RectTransform>();
    m.CollectText =
        &HudText(world, hud, "CollectText", {0, 60}, {560, 44}, "The cell is charged: collect it!", 28)
             .gameObject();
    m.CollectText->SetActive(false);

    // Its copies, one per near enemy, are marks on the view like the cross-hair.
    GameObject& indicator =
        Picture(world, canvas, "EnemyIndicator", {0, 0}, {60, 300}, "indicator", {1, 0.2f, 0.1f, 0.8f})
            .gameObject();
    indicator.AddComponent<engine::ViewOverlay>();
    indicator.SetActive(false);
    m.EnemyIndicator = &indicator;

    // ---- the cell's prompts: on the canvas, since a prompt hides the HUD while it waits
    for (const char* name : {"CellActivator", "CellCollector"}) {
        bool charge = std::string_view(name) == "CellActivator";
        engine::Button& prompt =
            Press(world, canvas, name, {0, -80}, {260, 80}, charge ? "btn-charge" : "btn-collect",
                  charge ? "CHARGE THE CELL" : "COLLECT THE CELL", [&m] { m.cellActions(); });
        (charge ? m.CellActivator : m.CellCollector) = prompt.gameObject().GetComponent<engine::Image>();
        prompt.gameObject().AddComponent<engine::KeyBinding>(std::vector<std::string>{"E", "Pad X"});
        prompt.gameObject().AddComponent<engine::PointerPanel>();
        // The charge's countdown starts with the charge.
        if (charge) {
            prompt.AddListener([&chargeTimer] {
                if (Cell::instance && Cell::instance->State == CellState::Activated && chargeTimer.stop) {
                    chargeTimer.startTimer(Cell::instance->ChargeTime);
                }
            });
        }
    }

    // ---- banners
    // "MISSION COMPLETE" is its two titles, which drop in as its arrows slide in.
    m.MissionCompleteObj = &Banner(world, canvas, "MissionComplete", {0, 125}, {740, 60}, "", 48);
    {
        GameObject& banner = *m.MissionCompleteObj;
        MissionComletePage& page = banner.AddComponent<MissionComletePage>();
        page.Title1 = &Label(world, banner, "Title1", {-160, 0}, {300, 60}, "MISSION", 48).gameObject();
        page.Title2 = &Label(world, banner, "Title2", {160, 0}, {300, 60}, "COMPLETE", 48).gameObject();
        page.Arrow1 = &Picture(world, banner, "Arrow1", {-340, 0}, {50, 40}, "arrow-right").gameObject();
        page.Arrow2 = &Picture(world, banner, "Arrow2", {340, 0}, {50, 40}, "arrow-left").gameObject();
    }
    m.headShotAnimObj = &Banner(world, canvas, "HeadShot", {0, 190}, {560, 60}, "HEADSHOT!", 50);
    m.grenedeHelpTextAnim =
        &Banner(world, canvas, "GrenadeHelp", {0, 60}, {560, 44}, "Grenades unlock from mission 3", 28);

    // ---- mission-1 tutorial and the level help
    // The first two wait below the cross-hair, clear of the buttons; the others stop the game.
    m.Help1 = &MessagePanel(world, canvas, "Help1", {150, -185}, "Touch the right half of the screen to aim");
    DeskWords(*m.Help1, "Move the mouse to aim");
    m.Help2 = &MessagePanel(world, canvas, "Help2", {-190, -185}, "Touch the left half to move");
    DeskWords(*m.Help2, "Walk with W, A, S, D or the arrow keys");
    m.Help3 = &MessagePanel(world, canvas, "Help3", "Hold FIRE to shoot the enemy", "OK",
                            [&m] { m.hideShootHelp(); });
    m.Help4 = &MessagePanel(world, canvas, "Help4", "Switch weapons with this button", "OK",
                            [&m] { m.hideSwitchHelp(); });
    m.Level1Help = &MessagePanel(world, canvas, "LevelHelp", "Kill the enemies of the base to win", "Close",
                                 [&m] { m.ShowLevelHelp(false); });
    // The keys that open help close it, and Esc closes it as it closes the pause panel.
    m.Level1Help->Find("Close")->AddComponent<engine::KeyBinding>(
        std::vector<std::string>{"H", "Escape", "Pad Back"});

    // ---- the briefing types itself out when the mission opens, then closes;
    // mission 1 has its tutorial instead. It plays on: it keeps off the buttons,
    // between the stick, the grenade and the gun, and its tint backs it alone.
    if (!briefing.empty() && progress::Get(world.prefs(), progress::SelectedLevel) != 1) {
        GameObject& tint =
            Picture(world, canvas, "BriefingTint", {-105, -185}, {456, 130}, "", {0, 0, 0, 0.35f})
                .gameObject();
        GameObject& panel =
            Picture(world, canvas, "Briefing", {-105, -185}, {440, 120}, "panel", kPanel).gameObject();
        TypeWriter& writer = panel.AddComponent<TypeWriter>();
        writer.TextMsg = &Label(world, panel, "Text", {0, 0}, {420, 110}, "", 22);
        writer.AllMessages = std::move(briefing);
        writer.letterPause = 0.03f;
        writer.autoClose = true;
        writer.Tint = &tint;
    }

    // ---- frames per second, kept from the first mission on
    GameObject& fpsCanvas = uibuild::Canvas(world, "FPSCanvas", 10);
    // In the bottom right corner, where no page puts a button either; the settings can hide it.
    engine::Text& fps = HudText(world, fpsCanvas, "FPS", {575, -348}, {130, 22}, "", 16);
    fps.gameObject().AddComponent<FPSHUD>();

    // ---- pause panel
    GameObject& pause = Picture(world, canvas, "PausePanel", {0, 0}, kFullScreen, "", kDim).gameObject();
    Picture(world, pause, "Box", {0, 0}, {420, 400}, "panel", kPanel);
    Label(world, pause, "Title", {0, 140}, {380, 60}, "PAUSED", 44);
    Press(world, pause, "Resume", {0, 40}, {260, 70}, "button", "RESUME", [&m] { m.PauseGame(false); })
        .gameObject()
        .AddComponent<engine::KeyBinding>(std::vector<std::string>{"P", "Escape", "Pad Start"});
    Press(world, pause, "Replay", {0, -50}, {260, 70}, "button", "REPLAY", [&m] { m.Replay(); });
    Press(world, pause, "Home", {0, -140}, {260, 70}, "button", "HOME", [&m] { m.Home(); });
    pause.AddComponent<engine::PointerPanel>();
    pause.SetActive(false);
    m.PausePanel = &pause;

    // ---- grenade offer: the watch button asks for a rewarded video
    GameObject& offer = MessagePanel(
        world, canvas, "GrenadeOffer", "Out of grenades! Watch a video for 3 more", "Close",
        [&m] { m.CloseWatchVideoForGrenade(); }, 80);
    Press(world, offer, "Watch", {0, -130}, {250, 60}, "button", "WATCH VIDEO",
          [&m] { m.AddGrenadeAfterVideo(); });
    m.watchVideoForGrenadePopUp = &offer;

    // ---- revive: dimmer and popup with its countdown
    m.FadeImage = &Picture(world, canvas, "FadeImage", {0, 0}, kFullScreen, "", {0, 0, 0, 0.6f});
    GameObject& popup = Picture(world, canvas, "SavePopUp", {0, 0}, {520, 260}, "panel", kPanel).gameObject();
    Label(world, popup, "Message", {0, 70}, {480, 60}, "Continue the mission?", 34);
    engine::Image& countdown =
        Picture(world, popup, "Bar", {0, 0}, {440, 24}, "bar-fill", {1, 0.8f, 0.1f, 1});
    SaveGame& save = popup.AddComponent<SaveGame>();
    save.bar = &countdown;
    Press(world, popup, "Watch", {0, -80}, {260, 70}, "button", "WATCH VIDEO",
          [&save] { save.WatchVideoToContinue(); });
    popup.AddComponent<engine::PointerPanel>();
    popup.SetActive(false);
    m.SavePopUp = &popup;
}
