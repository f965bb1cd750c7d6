#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "app/Game.h"
#include "mission/BodyRotateSegmentEnemy.h"
#include "mission/GameManager.h"
#include "platform/desktop/UiDrawList.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Ui.h"
#include "platform/engine/WorldFixture.h"
#include "platform/kit/Blasts.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/EnemyBody.h"
#include "platform/kit/Footsteps.h"
#include "platform/kit/HitFeedback.h"
#include "platform/kit/HitSparks.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "progress/Keys.h"
#include "scenes/MissionHud.h"
#include "scenes/MissionScene.h"

namespace {

class MissionSceneTest : public ::testing::TestWithParam<int> {
protected:
    void Open(const char* scene, int level, int primary) {
        auto store = std::make_unique<prefs::MemoryStore>();
        progress::Set(*store, progress::SelectedLevel, level);
        progress::Set(*store, progress::SelWeapon1, primary);
        progress::Set(*store, progress::SelWeapon2, 1);
        progress::Set(*store, progress::SelWeapon3, 1);
        game_ = std::make_unique<Game>(std::move(store), std::make_unique<engine::ScriptedApplication>());
        game_->world().LoadScene(scene);
        for (int i = 0; i < 10; ++i)
            game_->Frame(1.0f / 60);
    }

    // Declared before game_ and so destroyed after it: the sink still exists while the Game is
    // torn down.
    engine::CapturingSink log_;
    std::unique_ptr<Game> game_;
};

// Every theme holds all twenty missions; only the chosen one is shown, the
// player stands at its start and its enemies are registered for the target.
TEST_P(MissionSceneTest, ShowsOnlyTheChosenLevelWithThePlayerAtItsStart) {
    const int level = GetParam();
    const MissionSpec& spec = Game::Content().missions.missions[level - 1];
    for (int theme = 1; theme <= 3; ++theme) {
        Open(ThemeOf(theme).scene, level, 2);
        engine::World& world = game_->world();
        for (int n = 1; n <= 20; ++n) {
            engine::GameObject* o = world.Find("Levels/Level" + std::to_string(n));
            ASSERT_NE(o, nullptr) << "level " << n;
            EXPECT_EQ(o->activeInHierarchy(), n == level) << "level " << n;
        }
        engine::Vec3 at = world.Find("Player")->transform().position();
        EXPECT_NEAR(at.x, spec.start.x, 0.05f);
        EXPECT_NEAR(at.z, spec.start.z, 0.05f);
        ASSERT_NE(kit::NpcRegistry::instance, nullptr);
        EXPECT_EQ(kit::NpcRegistry::instance->npcs.size(), spec.enemies.size());
        EXPECT_GE(static_cast<int>(spec.enemies.size()), GameManager::instance->levelTarget);
        EXPECT_EQ(world.Find("Levels/Level" + std::to_string(level) + "/AmmoStation") != nullptr, level >= 3);
        ASSERT_NE(kit::WeaponManager::instance, nullptr);
        EXPECT_EQ(kit::WeaponManager::instance->weaponOrder[1]->weaponName,
                  Game::Content().weapons.primary[1].name);
    }
}

// Every enemy, the cell's defenders too, stands in a body of its kind's rig;
// no two of one kind start alike, in tint or in where their idle is.
TEST_P(MissionSceneTest, EveryEnemyHasABodyOfItsKindAndNoTwoOfAKindStartAlike) {
    const int level = GetParam();
    const MissionSpec& spec = Game::Content().missions.missions[level - 1];
    Open("Theme1", level, 2);
    const RigContent& rigs = Game::Content().rigs.Get();
    std::vector<const kit::EnemyBody*> bodies;
    for (const char* group : {"Enemies", "Defenders"}) {
        engine::GameObject* parent =
            game_->world().Find("Levels/Level" + std::to_string(level) + "/" + group);
        if (!parent) parent = game_->world().Find(group);
        if (!parent) continue;
        for (const engine::GameObject* enemy : parent->children()) {
            const auto* body = enemy->GetComponent<kit::EnemyBody>();
            ASSERT_NE(body, nullptr) << enemy->Path();
            ASSERT_TRUE(body->attached()) << enemy->Path();
            EXPECT_EQ(&body->skeleton(), &rigs.at(body->model).skeleton) << enemy->Path();
            bodies.push_back(body);
            if (!enemy->activeInHierarchy()) continue;  // a sleeping defender takes its hold on waking
            // The upper body is held at its lean over the clips.
            const engine::GameObject* upper = game_->world().Find(enemy->Path() + "/UpperBody");
            ASSERT_NE(upper, nullptr) << enemy->Path();
            const auto* hold = upper->GetComponent<BodyRotateSegmentEnemy>();
            ASSERT_NE(hold, nullptr) << enemy->Path();
            EXPECT_EQ(hold->rotateSegment, body->skeleton().Find("chest"));
            EXPECT_LT(engine::Angle(body->pose().turns[hold->rotateSegment],
                                    engine::Quat::Euler(hold->segmentRotateDegree, 0, 0)),
                      0.01f)
                << enemy->Path();
        }
    }
    const size_t defenders = spec.cell ? spec.cell->defenders.size() : 0;
    EXPECT_EQ(bodies.size(), spec.enemies.size() + defenders);
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const kit::EnemyBody& a = *bodies[i];
            const kit::EnemyBody& b = *bodies[j];
            if (a.model != b.model) continue;
            EXPECT_FALSE(a.tint.r == b.tint.r && a.tint.b == b.tint.b) << i << " and " << j;
            EXPECT_NE(a.idlePhase, b.idlePhase) << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionSceneTest, ::testing::Values(1, 3, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

using HitZoneTest = MissionSceneTest;

// Whether a shot from `from` at `target` strikes the head of `enemy` first.
bool HeadShot(engine::World& world, engine::Vec3 from, engine::Vec3 target, const engine::GameObject& enemy) {
    kit::RaycastHit hit;
    if (!kit::PhysicsWorld::instance->Raycast(from, target - from, 10, hit, world.Find("Player")))
        return false;
    const auto* part = dynamic_cast<const kit::BodyPart*>(hit.zone);
    return part && part->isHead() && &part->gameObject() == &enemy;
}

// The head zone is where the head is drawn: a shot at the head bone's place, from in front while the
// enemy stands, from above once it is down, is a head shot for each kind in each of its clips and
// through its ragdoll's fall.
TEST_F(HitZoneTest, AShotAtTheHeadBoneIsAHeadShotForEachKindInEachClip) {
    Open("Theme1", 7, 2);
    engine::World& world = game_->world();
    std::vector<std::string> kinds;
    for (engine::GameObject* enemy : world.Find("Levels/Level7/Enemies")->children()) {
        auto* body = enemy->GetComponent<kit::EnemyBody>();
        ASSERT_NE(body, nullptr);
        if (std::find(kinds.begin(), kinds.end(), body->model) != kinds.end()) continue;
        kinds.push_back(body->model);
        SCOPED_TRACE(body->model);
        const int head = body->skeleton().Find("head");
        auto shoot = [&](const std::string& when, bool fromAbove) {
            const engine::Vec3 at = body->BonePosition(head);
            const engine::Vec3 ahead = enemy->transform().forward();
            const engine::Vec3 from =
                fromAbove ? at + engine::Vec3{0, 3, 0} : at + engine::Vec3{ahead.x, 0, ahead.z} * 2;
            EXPECT_TRUE(HeadShot(world, from, at, *enemy)) << when;
        };
        for (std::string_view clip : kit::kBodyClips) {
            if (clip == "death" && enemy->GetComponent<kit::EnemyDamage>()->hasDeathAnimation == false)
                continue;
            ASSERT_TRUE(body->animator().Play(clip, 0, true));
            const float length = body->animator().current()->length;
            for (float t = 0; t <= length; t += length / 8) {
                shoot(std::string(clip) + " at " + std::to_string(t), clip == "death" && t > length / 2);
                body->animator().Advance(length / 8);
            }
        }
        auto& damage = *enemy->GetComponent<kit::EnemyDamage>();
        damage.ApplyDamage(1e6f, true);
        if (damage.death() != kit::EnemyDamage::Death::Ragdoll) continue;
        for (int frame = 0; frame < 240; ++frame) {
            game_->Frame(1.0f / 60);
            if (frame % 10 == 0) shoot("fallen " + std::to_string(body->ragdoll()->fallen()), true);
        }
        EXPECT_TRUE(body->ragdoll()->resting());
    }
    EXPECT_EQ(kinds.size(), 4u);
}

using MissionHudTest = MissionSceneTest;

// The HUD's feedback watches the player the scene built, and the minimap
// camera draws into the HUD's minimap frame.
TEST_F(MissionHudTest, TheHitFeedbackAndTheMinimapAreWiredToThePlayerAndTheHud) {
    Open("Theme1", 1, 1);
    engine::World& world = game_->world();
    const auto* marker = world.Find("CanvasMain/HUD/HitMarker")->GetComponent<kit::HitMarker>();
    ASSERT_NE(marker, nullptr);
    const WeaponContent& weapons = Game::Content().weapons;
    EXPECT_EQ(marker->weapons.size(),
              weapons.primary.size() + weapons.secondary.size() + weapons.melee.size());
    const auto* flash = world.Find("CanvasMain/HUD/DamageFlash")->GetComponent<kit::DamageFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->player, world.Find("Player")->GetComponent<kit::Player>());
    const auto* map = world.Find("MiniMapCam")->GetComponent<engine::MapView>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->screen, world.Find("CanvasMain/HUD/Minimap")->GetComponent<engine::RectTransform>());
}

// Mission 1's first hints name the controls the player last played with.
TEST_F(MissionHudTest, TheTutorialsFirstHintsNameTheMouseAndKeysAtADesk) {
    Open("Theme1", 1, 1);
    engine::World& world = game_->world();
    auto words = [&](const char* panel) {
        return world.Find(std::string("CanvasMain/") + panel + "/Message")
            ->GetComponent<engine::Text>()
            ->text;
    };
    using Controls = engine::Input::Controls;
    struct Row {
        Controls controls;
        const char* help1;
        const char* help2;
    };
    for (const Row& row :
         {Row{Controls::Touch, "Touch the right half of the screen to aim", "Touch the left half to move"},
          Row{Controls::MouseAndKeys, "Move the mouse to aim", "Walk with W, A, S, D or the arrow keys"},
          Row{Controls::Touch, "Touch the right half of the screen to aim", "Touch the left half to move"}}) {
        world.input().controls = row.controls;
        world.Find("CanvasMain/Help2")->SetActive(true);
        game_->Frame(1.0f / 60);
        EXPECT_EQ(words("Help1"), row.help1);
        EXPECT_EQ(words("Help2"), row.help2);
    }
}

// White on snow or sand alike: every text the HUD writes over the view, its
// banners and the counter included, lies on a picture of its own or on one
// drawn under it.
TEST_F(MissionHudTest, EveryTextOverTheViewLiesOnABacking) {
    Open("Theme1", 5, 1);
    engine::World& world = game_->world();
    for (const char* banner : {"CanvasMain/MissionComplete", "CanvasMain/HeadShot", "CanvasMain/GrenadeHelp",
                               "CanvasMain/HUD/CollectText", "CanvasMain/HUD/ChargingHUD"})
        world.Find(banner)->SetActive(true);
    world.Find("CanvasMain/HUD/ChargingHUD/TimeLeft")->GetComponent<engine::Text>()->text = "2:00";
    world.Find("FPSCanvas/FPS")->GetComponent<engine::Text>()->text = "60.00 FPS";
    const desktop::UiDrawList list = desktop::UiDrawList::Collect(world);
    const auto& items = list.items();
    std::vector<std::string> bare;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].text || items[i].overlay || items[i].text->color.a <= 0) continue;
        bool backed = false;
        for (size_t j = 0; j <= i && !backed; ++j) {
            const engine::Rect& under = items[j].rect;
            const engine::Rect& text = items[i].rect;
            backed = items[j].image && items[j].image->color.a > 0 &&
                     std::fabs(under.x - text.x) + std::fabs(text.width) / 2 <=
                         std::fabs(under.width) / 2 + 0.5f &&
                     std::fabs(under.y - text.y) + std::fabs(text.height) / 2 <=
                         std::fabs(under.height) / 2 + 0.5f;
        }
        if (!backed) bare.push_back(items[i].object->Path());
    }
    EXPECT_EQ(bare, std::vector<std::string>{});
}

// Walking straight into an enemy of each kind stops short of its body: the camera never
// enters it. Once the enemy is dead, its body no longer stands in the way.
TEST_F(HitZoneTest, WalkingIntoAnEnemyStopsShortOfItsBody) {
    Open("Theme1", 7, 2);
    engine::World& world = game_->world();
    engine::GameObject& player = *world.Find("Player");
    auto& walker = *player.GetComponent<kit::CharacterController>();
    const engine::Transform& camera = world.Find("Player/Camera")->transform();
    kit::Player::instance->maximumHitPoints = kit::Player::instance->hitPoints = 1e9f;
    std::vector<std::string> kinds;
    for (engine::GameObject* enemy : world.Find("Levels/Level7/Enemies")->children()) {
        const std::string& kind = enemy->GetComponent<kit::EnemyBody>()->model;
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        kinds.push_back(kind);
        SCOPED_TRACE(kind);
        const engine::Vec3 at = enemy->transform().position();
        const engine::Vec3 ahead = enemy->transform().forward();
        player.transform().SetPosition(at + engine::Vec3{ahead.x, 0, ahead.z}.Normalized() * 3);
        for (int frame = 0; frame < 90; ++frame) {
            const engine::Vec3 to = enemy->transform().position() - player.transform().position();
            walker.Move(engine::Vec3{to.x, 0, to.z}.Normalized() * 0.05f);
            game_->Frame(1.0f / 60);
            for (const kit::BodyPart* zone : enemy->GetComponents<kit::BodyPart>()) {
                ASSERT_GT(engine::Distance(camera.position(), zone->WorldCenter()), zone->radius + 0.2f)
                    << "the zone on bone " << zone->bone << " at frame " << frame;
            }
        }
        const engine::Vec3 to = enemy->transform().position() - player.transform().position();
        EXPECT_LT(std::hypot(to.x, to.z), 1.5f);  // it walked up to the body, not stopped far off

        enemy->GetComponent<kit::EnemyDamage>()->ApplyDamage(1e6f, true);
        const engine::Vec3 before = player.transform().position();
        walker.Move(engine::Vec3{to.x, 0, to.z}.Normalized() * 0.3f);
        EXPECT_GT(engine::Distance(player.transform().position(), before), 0.29f);
        enemy->SetActive(false);
    }
    EXPECT_EQ(kinds.size(), 4u);
}

using EnemyShotTest = MissionSceneTest;

// A player who stands at the start of a mission of troopers, and of one with a sentry, takes no
// point of damage without its attacker's shot in the same frame: the flash at its weapon, the
// streak from there to the player and its sound, and a hunter's fire clip. The HUD marks the side
// it came from.
TEST_F(EnemyShotTest, EveryBlowThePlayerTakesComesWithItsAttackersShotInTheSameFrame) {
    for (int level : {2, 6}) {
        SCOPED_TRACE("mission " + std::to_string(level));
        Open("Theme1", level, 1);
        engine::World& world = game_->world();
        kit::Player& player = *kit::Player::instance;
        player.maximumHitPoints = player.hitPoints = 1e6f;
        const auto* marks = world.Find("Player/Camera/HurtDirection")->GetComponent<HurtDirection>();
        ASSERT_NE(marks, nullptr);
        struct Watched {
            const kit::EnemyShot* shot;
            const engine::AudioSource* voice;
            const kit::EnemyBody* body;
            int shots, plays;
        };
        std::vector<Watched> enemies;
        bool sentry = false;
        for (engine::GameObject* enemy :
             world.Find("Levels/Level" + std::to_string(level) + "/Enemies")->children()) {
            const auto* shot = enemy->GetComponent<kit::EnemyShot>();
            ASSERT_NE(shot, nullptr) << enemy->Path();
            ASSERT_GE(shot->hand, 0) << enemy->Path();
            enemies.push_back(
                {shot, enemy->GetComponent<engine::AudioSource>(), shot->body, shot->shots(), 0});
            ASSERT_NE(enemies.back().voice, nullptr);
            enemies.back().plays = enemies.back().voice->playCount();
            sentry = sentry || enemy->GetComponent<kit::EnemyDamage>()->gameAi;
        }
        EXPECT_EQ(sentry, level == 6);
        int blows = 0, sentryBlows = 0, misses = 0;
        bool marked = false;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            const float before = player.hitPoints;
            game_->Frame(1.0f / 60);
            bool hitters = false;
            for (Watched& e : enemies) {
                if (e.shot->shots() == e.shots) continue;
                e.shots = e.shot->shots();
                SCOPED_TRACE(e.shot->gameObject().Path() + " at frame " + std::to_string(frame));
                EXPECT_EQ(e.voice->playCount(), ++e.plays);
                // A hunter's body fires with it; a sentry's keeps its aim, since its pose decides
                // where the player's shots land and its blows come on a clock of their own.
                const bool hunter = !e.shot->gameObject().GetComponent<kit::EnemyDamage>()->gameAi;
                EXPECT_EQ(e.body->animator().current()->name == "fire", hunter);
                EXPECT_TRUE(e.shot->muzzleFlash->activeInHierarchy());
                EXPECT_TRUE(e.shot->streak->activeInHierarchy());
                EXPECT_LT(engine::Distance(e.shot->muzzleFlash->transform().position(), e.shot->from()),
                          1e-3f);
                EXPECT_LT(engine::Distance(e.shot->from(), e.body->BonePosition(e.shot->hand)), 0.6f);
                const engine::Vec3 chest = player.transform().position() + engine::Vec3{0, 1.2f, 0};
                const engine::Transform& streak = e.shot->streak->transform();
                if (e.shot->hit()) {
                    EXPECT_NEAR(engine::Distance(e.shot->to(), chest), 1.5f, 1e-3f);
                    EXPECT_GT(engine::Dot(streak.forward(), (chest - e.shot->from()).Normalized()), 0.99f);
                    hitters = true;
                } else {
                    // A miss streaks past him, wide of his chest.
                    const engine::Vec3 line = e.shot->to() - e.shot->from();
                    const float along = engine::Dot(chest - e.shot->from(), line.Normalized());
                    const engine::Vec3 nearest = e.shot->from() + line.Normalized() * along;
                    EXPECT_GT(engine::Distance(nearest, chest), 0.5f);
                    ++misses;
                }
                EXPECT_LT(
                    engine::Distance(streak.position(), engine::Lerp(e.shot->from(), e.shot->to(), 0.5f)),
                    1e-3f);
                if (!hunter) ++sentryBlows;
            }
            if (player.hitPoints < before) {
                ++blows;
                EXPECT_TRUE(hitters) << "a blow without a shot that hit at frame " << frame;
            }
            // By the next frame at the latest, the HUD marks the side the shot came from.
            EXPECT_TRUE(!marked || marks->Shown(ViewSide::Ahead) || marks->Shown(ViewSide::Right) ||
                        marks->Shown(ViewSide::Behind) || marks->Shown(ViewSide::Left))
                << "frame " << frame;
            marked = hitters;
        }
        EXPECT_GE(blows, 4);
        EXPECT_GT(misses, 0);
        EXPECT_EQ(sentryBlows, level == 6 ? 7 : 0);  // at 1 s, 4 s, ... 19 s of its watch
    }
}

// The side of the view a blow came from, flat on the ground, each side a quarter turn about its
// middle; and the HUD's mark for each side lies on that edge of the screen.
TEST(HurtDirectionTest, TheMarkIsOnTheSideOfTheViewTheShotCameFrom) {
    struct Row {
        const char* what;
        engine::Vec3 eye, forward, shooter;
        ViewSide side;
    };
    const Row rows[] = {
        {"straight ahead", {0, 1.6f, 0}, {0, 0, 1}, {0, 1, 10}, ViewSide::Ahead},
        {"ahead, 40 degrees right", {0, 1.6f, 0}, {0, 0, 1}, {6.43f, 1, 7.66f}, ViewSide::Ahead},
        {"50 degrees right", {0, 1.6f, 0}, {0, 0, 1}, {7.66f, 1, 6.43f}, ViewSide::Right},
        {"right", {0, 1.6f, 0}, {0, 0, 1}, {10, 1, 0}, ViewSide::Right},
        {"left", {0, 1.6f, 0}, {0, 0, 1}, {-10, 1, 1}, ViewSide::Left},
        {"behind", {0, 1.6f, 0}, {0, 0, 1}, {0, 1, -10}, ViewSide::Behind},
        {"behind, 30 degrees left", {0, 1.6f, 0}, {0, 0, 1}, {-5, 1, -8.66f}, ViewSide::Behind},
        {"high above and ahead", {0, 1.6f, 0}, {0, 0, 1}, {0, 40, 2}, ViewSide::Ahead},
        {"looking east, shot from the north", {5, 1.6f, 5}, {1, 0, 0}, {5, 1, 20}, ViewSide::Left},
        {"looking down and south, shot from the west",
         {0, 1.6f, 0},
         {0, -0.9f, -0.4f},
         {-9, 1, 0},
         ViewSide::Right},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SideOfView(row.eye, row.forward, row.shooter), row.side) << row.what;
}

}  // namespace

using MissionSoundTest = MissionSceneTest;

// A mission is heard as the game places its sounds: the theme's ambience
// loops, the player's steps sound of the theme's ground as he walks, each
// weapon fires a sound of its own, and the enemies are heard from where they stand.
TEST_F(MissionSoundTest, EachThemeIsHeardOnItsOwnGround) {
    struct Case {
        int theme;
        std::string step;
        const char* ambience;
    };
    for (const Case& c :
         {Case{1, "step-sand", "ambience-desert.wav"}, Case{2, "step-snow", "ambience-frozen.wav"},
          Case{3, "step-resin", "ambience-hive.wav"}}) {
        SCOPED_TRACE(c.ambience);
        Open(ThemeOf(c.theme).scene, 1, 2);
        engine::World& world = game_->world();
        const auto& ambience = *world.Find("Ambience")->GetComponent<engine::AudioSource>();
        EXPECT_TRUE(ambience.isPlaying() && ambience.loop);
        ASSERT_NE(ambience.playingClip(), nullptr);
        EXPECT_EQ(ambience.playingClip()->name, c.ambience);

        const auto& voice = *world.Find("Player/Feet")->GetComponent<engine::AudioSource>();
        world.touchControls().SetAxis("Joystick", "Vertical", 1);
        std::set<std::string> heard;
        for (int frame = 0; frame < 120; ++frame) {
            game_->Frame(1.0f / 60);
            if (voice.isPlaying()) heard.insert(voice.playingClip()->name);
        }
        world.touchControls().SetAxis("Joystick", "Vertical", 0);
        EXPECT_EQ(heard, (std::set<std::string>{c.step + "-1.wav", c.step + "-2.wav"}));

        std::set<std::string> shots;
        size_t weapons = 0;
        for (const engine::GameObject* held : world.Find("Player/Camera/Weapons")->children()) {
            const auto* weapon = held->GetComponent<kit::Weapon>();
            if (!weapon || !weapon->fireSound || weapon->doesNotReload) continue;
            ++weapons;
            shots.insert(weapon->fireSound->name);
        }
        EXPECT_EQ(shots.size(), weapons);
        EXPECT_GE(weapons, 12u);
        for (const engine::GameObject* enemy : world.Find("Levels/Level1/Enemies")->children())
            EXPECT_EQ(enemy->GetComponent<engine::AudioSource>()->spatialBlend, 1) << enemy->Path();
    }
}

using EffectPoolTest = MissionSceneTest;

// Ten minutes of a fight on mission 3: the rifle fires without a pause on the walls, the ground and
// the enemies, and a grenade goes every two seconds. The impacts and blasts never add an object:
// the world holds what it held after its first grenade, give or take the grenades in flight.
TEST_F(EffectPoolTest, TenMinutesOfFireAndGrenadesMakeNoObjects) {
    Open("Theme3", 3, 1);
    engine::World& world = game_->world();
    kit::Player& player = *kit::Player::instance;
    kit::WeaponManager& weapons = *kit::WeaponManager::instance;
    kit::Weapon& rifle = *weapons.current();
    kit::Weapon& grenade = *weapons.grenadeOrder.front();
    const auto* sparks = world.Find("HitSparks")->GetComponent<kit::HitSparks>();
    const auto* blasts = world.Find("Blasts")->GetComponent<kit::Blasts>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(blasts, nullptr);
    for (engine::GameObject* enemy : world.Find("Levels/Level3/Enemies")->children())
        enemy->GetComponent<kit::EnemyDamage>()->hitPoints = 1e9f;  // a fight that never ends
    engine::Transform& body = player.transform();
    int before = 0, most = 0, impacts = 0, bursts = 0;
    constexpr int kFrames = 10 * 60 * 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        player.hitPoints = player.maximumHitPoints;
        rifle.bulletsLeft = rifle.bulletsPerClip;
        // Round and round, now at the ground, now level at the walls and whoever stands there.
        body.SetRotation(engine::Quat::Euler(0, static_cast<float>(frame % 720) / 2, 0));
        rifle.Fire(false);
        if (frame % 60 == 0) {
            grenade.ammo = grenade.maxAmmo;
            grenade.Fire(true);
            ++bursts;
        }
        game_->Frame(1.0f / 30);
        if (frame == 4 * 30) before = enginetest::CountObjects(world);  // the first grenade has burst
        if (frame > 4 * 30) most = std::max(most, enginetest::CountObjects(world) - before);
        impacts = rifle.impacts();
        ASSERT_LE(sparks->burning(), kit::HitSparks::kBursts);
        ASSERT_LE(blasts->showing(), kit::Blasts::kBlasts);
    }
    EXPECT_EQ(world.Find("Levels/Level3")->activeInHierarchy(), true) << "still the same fight";
    EXPECT_GT(rifle.shotsFired(), kFrames / 8);
    EXPECT_EQ(impacts, rifle.shotsFired()) << "every shot struck something inside the walls";
    EXPECT_EQ(sparks->holesShown(), kit::HitSparks::kHoles);
    EXPECT_LE(most, 4) << "no more than the grenades in flight, each with its fuse";
    EXPECT_GT(bursts, 250);
}
