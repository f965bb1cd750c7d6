/*
 * Checks how cover boxes are dressed as themed structures, first on loose boxes and then in whole
 * missions. The first test asks StructureFor for a choice, lets BuildStructure build it and
 * measures the result with ExpectPartsInside. The second loads missions through Game in all three
 * themes and compares the colliders, the cover and the props with the mission's spec. Both measure
 * drawn parts by the world-axis box that BoundsOf makes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/kit/Physics.h"
#include "platform/prefs/Store.h"
#include "progress/Keys.h"
#include "scenes/BaseLayout.h"
#include "scenes/MissionScene.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The box round a renderer's shape, whichever way it is turned, in world axes.
struct Bounds {
    // The least and greatest value on each axis, taken separately, so neither needs to be a real
    // corner of a turned shape.
    Vec3 low, high;
};

// Turns the eight corners of the scaled shape into world space and keeps the extremes. A 2 x 1 x 1
// shape turned 45 degrees about y reaches about 1.06 from its centre along x, not 1. The object
// must have a renderer, as it is dereferenced without a check.
Bounds BoundsOf(const GameObject& o) {
    const engine::Renderer& r = *o.GetComponent<engine::Renderer>();
    const engine::Transform& t = o.transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 half{r.size.x * scale.x / 2, r.size.y * scale.y / 2, r.size.z * scale.z / 2};
    // Starting from the centre works because it lies within the corners' span; starting from zero
    // would stretch the box to the world's origin.
    Bounds b{t.position(), t.position()};
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) {
                const Vec3 corner = t.position() + t.rotation() * Vec3{x * half.x, y * half.y, z * half.z};
                b.low = {std::min(b.low.x, corner.x), std::min(b.low.y, corner.y),
                         std::min(b.low.z, corner.z)};
                b.high = {std::max(b.high.x, corner.x), std::max(b.high.y, corner.y),
                          std::max(b.high.z, corner.z)};
            }
        }
    }
    return b;
}

// Lists a parent before its children. The pointers are borrowed from the scene and last no longer
// than its objects.
void Walk(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (const GameObject* child : o.children())
        Walk(*child, out);
}
// The list includes the object itself, so checks over it cover the root as well.
std::vector<const GameObject*> Subtree(const GameObject& o) {
    std::vector<const GameObject*> all;
    Walk(o, all);
    return all;
}

// The surfaces each theme's textures cover, by their material names.
const std::set<std::string>& SurfacesOf(const std::string& theme) {
    static const std::set<std::string> desert{"sand", "rock", "sandbags", "adobe", "metal", "wood"};
    static const std::set<std::string> frozen{"snow", "ice", "concrete", "steel", "wood"};
    static const std::set<std::string> hive{"night-ground", "resin", "chitin", "veins", "metal"};
    // Any name other than "frozen" and "hive" gets the desert surfaces.
    return theme == "frozen" ? frozen : theme == "hive" ? hive : desert;
}

// Every part lies inside the box within 2 cm, carries no collider and wears
// a texture of its theme.
void ExpectPartsInside(const GameObject& structure, Vec3 centre, const CoverBox& box, const Theme& theme) {
    constexpr float kSlack = 0.02f;
    int parts = 0;
    for (const GameObject* part : Subtree(structure)) {
        EXPECT_EQ(part->GetComponent<kit::BoxCollider>(), nullptr) << part->Path();
        const auto* renderer = part->GetComponent<engine::Renderer>();
        // An object without a renderer draws nothing, so it has no texture or bounds to check; the
        // collider rule above still holds for it.
        if (!renderer) continue;
        ++parts;
        const std::string prefix = std::string(theme.material) + "-";
        // A failure here leaves the function, which keeps substr below from being called with a
        // start past the end of a shorter name.
        ASSERT_TRUE(renderer->material.starts_with(prefix)) << part->Path() << ": " << renderer->material;
        // What follows the theme's prefix is the surface: "hive-resin" is looked up as "resin".
        EXPECT_TRUE(SurfacesOf(theme.material).contains(renderer->material.substr(prefix.size())))
            << part->Path() << ": " << renderer->material;
        const Bounds b = BoundsOf(*part);
        EXPECT_GE(b.low.x, centre.x - box.width / 2 - kSlack) << part->Path();
        EXPECT_LE(b.high.x, centre.x + box.width / 2 + kSlack) << part->Path();
        EXPECT_GE(b.low.z, centre.z - box.depth / 2 - kSlack) << part->Path();
        EXPECT_LE(b.high.z, centre.z + box.depth / 2 + kSlack) << part->Path();
        // Height is held at the top only; a part's lower edge is not compared with the box.
        EXPECT_LE(b.high.y, centre.y + box.height / 2 + kSlack) << part->Path();
    }
    // Counts drawn parts only, so a structure that was built empty cannot pass by having nothing
    // to check.
    EXPECT_GE(parts, 3) << structure.Path();
}

// What a box of each shape becomes in each theme, and that each structure
// fits the box it dresses whatever its size.
TEST(BaseLayoutTest, EachBoxBecomesItsThemesStructureForItsSizeInsideTheBox) {
    struct Row {
        int theme;
        CoverBox box;
        size_t index;
        Structure expected;
    };
    // wall is long along x and deepWall along z; within a theme both must give the same structure,
    // so the choice cannot depend on which way a box runs.
    const CoverBox small{3, -4, 2, 1.4f, 2}, wall{0, 0, 6, 1.2f, 1}, deepWall{0, 0, 0.9f, 1, 5},
        big{0, 0, 6, 2.6f, 3.2f}, odd{0, 0, 1.5f, 1.8f, 2.4f};
    // For small boxes the index varies the choice: in theme 1, indexes 0, 1 and 2 give crates,
    // barrels and sandbags, and 3 gives crates again. Walls keep their structure at index 0 and at
    // the other indexes tried.
    const Row rows[] = {
        {1, small, 0, Structure::Crates},     {1, small, 1, Structure::Barrels},
        {1, small, 2, Structure::Sandbags},   {1, odd, 3, Structure::Crates},
        {1, wall, 0, Structure::Sandbags},    {1, deepWall, 1, Structure::Sandbags},
        {1, big, 0, Structure::Container},    {2, small, 0, Structure::ConcreteBlock},
        {2, small, 1, Structure::SteelCrate}, {2, wall, 0, Structure::Barrier},
        {2, deepWall, 0, Structure::Barrier}, {2, big, 1, Structure::Container},
        {3, small, 0, Structure::AlienPod},   {3, odd, 1, Structure::PodCluster},
        {3, wall, 0, Structure::ResinWall},   {3, deepWall, 2, Structure::ResinWall},
        {3, big, 0, Structure::PodCluster},
    };
    engine::Log::SetStderrEnabled(false);
    prefs::MemoryStore store;
    engine::ScriptedApplication application;
    engine::World world(store, application);
    for (const Row& row : rows) {
        const Theme& theme = ThemeOf(row.theme);
        const Structure structure = StructureFor(row.box, theme, row.index);
        EXPECT_EQ(structure, row.expected) << theme.material << " box " << row.index;
        // The covers of earlier rows stay in the world under the same name, so each row works
        // through its own reference and never looks one up.
        GameObject& cover = world.CreateObject("Cover");
        // Half the height puts the box's base on the ground: the small box is 1.4 high, so its
        // centre is at 0.7.
        const Vec3 centre{row.box.x, row.box.height / 2, row.box.z};
        cover.transform().SetLocalPosition(centre);
        BuildStructure(world, cover, row.box, theme, row.index);
        ASSERT_EQ(cover.children().size(), 1u);
        // BuildStructure makes its own choice from the same box, theme and index; the name shows
        // that it agrees with StructureFor.
        EXPECT_EQ(cover.children()[0]->name, NameOf(structure));
        ExpectPartsInside(*cover.children()[0], centre, row.box, theme);
    }
    engine::Log::SetStderrEnabled(true);
}

// Runs a whole Game on a store that already holds the chosen mission. The log sink is declared
// before the game, so it is still there while the game is torn down.
class BaseLayoutSceneTest : public ::testing::TestWithParam<int> {
protected:
    engine::World& Open(const char* scene, int level) {
        auto store = std::make_unique<prefs::MemoryStore>();
        // Written before the store is moved into the game, which owns it from then on.
        progress::Set(*store, progress::SelectedLevel, level);
        // The new game is constructed before the old one is destroyed, and the world returned by
        // an earlier call ends with the old one.
        game_ = std::make_unique<Game>(std::move(store), std::make_unique<engine::ScriptedApplication>());
        game_->world().LoadScene(scene);
        game_->Frame(1.0f / 60);
        return game_->world();
    }

    engine::CapturingSink log_;
    std::unique_ptr<Game> game_;
};

// In each theme, every cover box of the mission stands where it did with
// its own collider, the only one it holds, under a structure built inside
// it; the props stand outside the walls with no collider, so the level's
// solids are the ground, the walls and the cover as before.
TEST_P(BaseLayoutSceneTest, TheCoverKeepsItsCollidersAndThePropsStandOutsideTheWalls) {
    const int level = GetParam();
    // Missions count from 1 and the list from 0, so mission 20 is entry 19.
    const MissionSpec& spec = Game::Content().missions.missions[level - 1];
    constexpr float kWallHeight = 4;
    for (int index = 1; index <= 3; ++index) {
        const Theme& theme = ThemeOf(index);
        engine::World& world = Open(theme.scene, level);
        const GameObject* built = world.Find("Levels/Level" + std::to_string(level));
        ASSERT_NE(built, nullptr);
        for (size_t i = 0; i < spec.cover.size(); ++i) {
            const CoverBox& box = spec.cover[i];
            // Cover names count from 1, while StructureFor below takes the index from 0.
            const GameObject* cover = built->Find("Cover" + std::to_string(i + 1));
            ASSERT_NE(cover, nullptr) << theme.scene << " cover " << i + 1;
            const auto* collider = cover->GetComponent<kit::BoxCollider>();
            ASSERT_NE(collider, nullptr);
            // Compared bit for bit, without tolerance: dressing a box must not move or resize its
            // collider at all.
            EXPECT_TRUE(SameBits(collider->size(), Vec3{box.width, box.height, box.depth}));
            EXPECT_TRUE(SameBits(cover->transform().position(), Vec3{box.x, box.height / 2, box.z}));
            // The cover object keeps the collider and draws nothing itself; its single child does
            // the drawing.
            EXPECT_EQ(cover->GetComponent<engine::Renderer>(), nullptr);
            ASSERT_EQ(cover->children().size(), 1u);
            EXPECT_EQ(cover->children()[0]->name, NameOf(StructureFor(box, theme, i)));
            ExpectPartsInside(*cover->children()[0], cover->transform().position(), box, theme);
        }

        std::set<std::string> solids;
        for (const GameObject* o : Subtree(*built)) {
            const std::string path = o->Path();
            // Fighters are not part of the level's fixed solids, so whatever stands under these
            // two groups is left out.
            if (path.find("/Enemies/") != std::string::npos || path.find("/Defenders/") != std::string::npos)
                continue;
            if (o->GetComponent<kit::BoxCollider>()) solids.insert(o->name);
        }
        std::set<std::string> expected{"Ground", "WallNorth", "WallSouth", "WallEast", "WallWest"};
        for (size_t i = 0; i < spec.cover.size(); ++i)
            expected.insert("Cover" + std::to_string(i + 1));
        // The station and the cell are expected only in missions whose spec has them.
        if (spec.hasStation) expected.insert("AmmoStation");
        if (spec.cell) expected.insert("Cell");
        EXPECT_EQ(solids, expected) << theme.scene;

        const GameObject* props = built->Find("Props");
        ASSERT_NE(props, nullptr);
        int shown = 0;
        for (const GameObject* o : Subtree(*props)) {
            if (!o->GetComponent<engine::Renderer>()) continue;
            ++shown;
            // Outside the walls' inner faces, or above them, or under the ground.
            const Bounds b = BoundsOf(*o);
            const float a = spec.arena;
            // Being clear on one side is enough. With an arena of 20, a prop from x = 19 to 21
            // reaches inside and passes only if it is clear along z or in height.
            const bool outside = b.low.x >= a || b.high.x <= -a || b.low.z >= a || b.high.z <= -a ||
                                 b.low.y >= kWallHeight || b.high.y <= 0;
            EXPECT_TRUE(outside) << o->Path();
        }
        // Without a least number of drawn props, an empty Props object would pass the loop above.
        EXPECT_GT(shown, 10) << theme.scene;
    }
}

// Each mission is opened in all three themes, which makes nine scenes in all.
INSTANTIATE_TEST_SUITE_P(Missions, BaseLayoutSceneTest, ::testing::Values(1, 10, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

}  // namespace
