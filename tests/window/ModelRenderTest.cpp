// Each of the game's models drawn alone, as the weapon screen draws its
// turntable, into a small window of its own under Xvfb: every kind of enemy
// skinned to a moment of its walk, and every weapon and pickup.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/GlModels.h"
#include "platform/desktop/ViewCulling.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/models/ModelLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelViews.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/kit/EnemyBody.h"
#include "platform/prefs/Store.h"
#include "scenes/RigContent.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels = fs::path(COMMANDO_TEST_DIR).parent_path() / "assets" / "models";
constexpr int kSize = 160;  // pixels, each side

// The share of pixels in which two pictures differ by more than a little.
double Different(const engine::Texture& a, const engine::Texture& b) {
    // Both pictures must have the same size: the loop is bounded by `a` alone and indexes `b` with
    // the same offsets. The step of 4 walks RGBA pixels, and alpha is left out of the sum.
    size_t different = 0;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        const int d = std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                      std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
        // The three channel differences are summed first, so a shift of 8 in each channel (24)
        // still counts as alike, while 9, 8 and 8 (25) counts as different.
        if (d > 24) ++different;
    }
    // Bytes divided by 4 give pixels. An empty picture gives 0 / 0, a NaN, which fails the
    // EXPECT_GT of the callers rather than passing it.
    return static_cast<double>(different) / static_cast<double>(a.pixels.size() / 4);
}

// The pixels not of the backdrop.
double Covered(const engine::Texture& picture) {
    // This relies on the caller having cleared to pure black: a pixel with any colour at all
    // counts, and a part of a model drawn fully black counts as backdrop.
    size_t covered = 0;
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4)
        covered += picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2] > 0 ? 1 : 0;
    return static_cast<double>(covered) / static_cast<double>(picture.pixels.size() / 4);
}

TEST(ModelRenderTest, EachEnemyKindAndEachWeaponDrawnAloneLooksUnlikeEveryOther) {
    // Set before the window opens, because SDL reads the variable when its video starts; the last
    // argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    desktop::WindowSettings settings;
    settings.width = settings.height = kSize;
    std::string problem;
    const std::unique_ptr<desktop::Window> window = desktop::Window::Open(settings, problem);
    ASSERT_TRUE(window) << problem;

    const RigContent rigs = LoadRigs(kModels / "rigs.toml");
    std::vector<std::string> kinds, things;
    for (const auto& [kind, rig] : rigs)
        kinds.push_back(kind);
    // A directory is listed in no particular order, so `things` may be ordered differently from
    // run to run; nothing below depends on the order, since pictures are compared pair by pair.
    for (const fs::directory_entry& entry : fs::directory_iterator(kModels)) {
        const std::string name = entry.path().stem().string();
        // Rigged models are already in `kinds`. The two pickups are held back so that the loader
        // is not given their names; they join `things` after the upload and are then drawn like
        // the weapons.
        if (entry.path().extension() == ".glb" && !rigs.contains(name) && name != "nuclear-cell" &&
            name != "ammo-station")
            things.push_back(name);
    }
    // Without these minimums, a nearly empty model folder would leave the loops below little to
    // compare and the test would pass.
    ASSERT_GE(kinds.size(), 4u);
    ASSERT_GE(things.size(), 13u);  // the weapons and the grenade
    auto loader = std::make_shared<const models::ModelLoader>(kModels, kinds, things);
    // Declared after the window, so it is destroyed first, while the window it draws with still
    // exists.
    std::unique_ptr<desktop::GlModels> gl = desktop::GlModels::Create(window->gles(), loader, problem);
    ASSERT_TRUE(gl) << problem;
    loader->Wait();
    for (int call = 0; call < 20 && !gl->uploaded(); ++call)  // a program a call, then every model
        ASSERT_TRUE(gl->Upload(1e6, problem)) << problem;
    // The loop above ends either when the upload is complete or when its 20 calls are spent; this
    // tells the two apart.
    ASSERT_TRUE(gl->uploaded());
    things.insert(things.end(), {"nuclear-cell", "ammo-station"});

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    std::vector<std::pair<std::string, engine::Texture>> drawn;
    // Takes one picture: clear to the black that Covered() expects, draw the subject through a
    // view of its own, and keep the pixels under its name. The pixels are read before the swap, as
    // the back buffer's contents are undefined after it.
    const auto draw = [&](const std::string& name, engine::GameObject& subject) {
        engine::ModelView& view = world.CreateObject("View").AddComponent<engine::ModelView>();
        view.subject = &subject;
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        gl->DrawView(view, 0, 0, kSize, kSize);
        drawn.emplace_back(name, window->ReadPixels());
        window->Swap();
        subject.SetActive(false);
    };
    for (const std::string& kind : kinds) {
        engine::GameObject& enemy = world.CreateObject(kind);
        kit::EnemyBody& body = enemy.AddComponent<kit::EnemyBody>();
        body.model = kind;
        body.Attach(rigs.at(kind).skeleton, rigs.at(kind).clips);
        // The pose is 0.3 s into the walk. Attach comes first because it hands over the rig's
        // clips, and the assertion stops on a rig that has no "walk".
        ASSERT_TRUE(body.animator().Play("walk", 0));
        body.animator().Advance(0.3f);
        draw(kind, enemy);
    }
    for (const std::string& thing : things) {
        engine::GameObject& object = world.CreateObject(thing);
        object.transform().SetLocalRotation(
            engine::Quat::Euler(0, 90, 0));  // side on, as the turntable turns it
        object.AddComponent<engine::Renderer>().model = thing;
        draw(thing, object);
    }
    // With the minimums above there are at least 4 + 13 + 2 = 19 pictures, and starting `b` at a +
    // 1 compares each pair once: 171 pairs. A share of 0.03 is 768 of the 160 x 160 = 25600
    // pixels.
    for (size_t a = 0; a < drawn.size(); ++a) {
        EXPECT_GT(Covered(drawn[a].second), 0.03) << drawn[a].first << " is not drawn";
        for (size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_GT(Different(drawn[a].second, drawn[b].second), 0.03)
                << drawn[a].first << " looks like " << drawn[b].first;
    }
}

// A crowd of troopers drawn as a mission draws them, near and far in the
// player's view and in a top view the size of the minimap's: the triangles a
// frame counts show which of a body's meshes each view chose, and its draws
// that the crowd went in one draw a material.
TEST(ModelRenderTest, ABodySmallOnTheScreenIsDrawnWithItsFarTriangles) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    desktop::WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    std::string problem;
    const std::unique_ptr<desktop::Window> window = desktop::Window::Open(settings, problem);
    ASSERT_TRUE(window) << problem;
    const RigContent rigs = LoadRigs(kModels / "rigs.toml");
    auto loader = std::make_shared<const models::ModelLoader>(kModels, std::vector<std::string>{"trooper"},
                                                              std::vector<std::string>{});
    std::unique_ptr<desktop::GlModels> gl = desktop::GlModels::Create(window->gles(), loader, problem);
    ASSERT_TRUE(gl) << problem;
    loader->Wait();
    for (int call = 0; call < 20 && !gl->uploaded(); ++call)
        ASSERT_TRUE(gl->Upload(1e6, problem)) << problem;
    ASSERT_TRUE(gl->uploaded());
    const models::Model& trooper = loader->set()->enemies.at("trooper");
    size_t far = 0;
    for (const models::Primitive& p : trooper.far)
        far += p.indices.size() / 3;
    // The far mesh must exist and be smaller than the full one, or the triangle counts below could
    // not tell which of them was drawn.
    ASSERT_GT(far, 0u);
    ASSERT_LT(far, trooper.triangles());

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    constexpr int kCrowd = 8;
    std::vector<engine::GameObject*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        engine::GameObject& enemy = world.CreateObject("Trooper");
        kit::EnemyBody& body = enemy.AddComponent<kit::EnemyBody>();
        body.model = "trooper";
        body.Attach(rigs.at("trooper").skeleton, rigs.at("trooper").clips);
        ASSERT_TRUE(body.animator().Play("idle", 0));
        body.animator().Advance(0.1f);
        crowd.push_back(&enemy);
    }
    const engine::Environment env;
    const glm::mat4 perspective = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9, 0.1f, 500.0f);
    // Looking straight down, the up vector has to be +z: +y would be parallel to the line of sight
    // and leave the view matrix undefined. The view is 80 m across and centred on z = 20, where
    // the minimap case puts the crowd.
    const glm::mat4 top = glm::orthoLH_NO(-40.0f, 40.0f, -40.0f, 40.0f, 0.1f, 500.0f) *
                          glm::lookAtLH(glm::vec3{0, 100, 20}, glm::vec3{0, 0, 20}, glm::vec3{0, 0, 1});
    struct Case {
        const char* view;
        float distance;  // metres ahead of the eye, the crowd side by side
        int viewport;    // pixels high
        bool fromAbove;
        size_t triangles;  // a body's
        size_t materials;  // the draws of the whole crowd: one a material
    };
    // What decides is the size on the screen, not the distance alone. At 4 m a metre is about 78
    // pixels high and at 40 m about 8; from above, 200 pixels over 80 m give 2.5 a metre. The
    // expected counts come from the loaded model, so they follow a changed asset.
    const Case cases[] = {
        {"near, in the player's view", 4, 360, false, trooper.triangles(), trooper.primitives.size()},
        {"far, in the player's view", 40, 360, false, far, trooper.far.size()},
        {"in the minimap", 20, 200, true, far, trooper.far.size()},
    };
    for (const Case& c : cases) {
        // Spacing grows with distance, so the crowd spans the same angle: 0.32 m apart at 4 m, 3.2
        // m at 40 m. The outermost stand at 0.28 of the distance to either side, inside the view,
        // so that culling drops none. The 3.5 centres eight bodies and goes with kCrowd.
        for (int i = 0; i < kCrowd; ++i)
            crowd[static_cast<size_t>(i)]->transform().SetLocalPosition(
                {(static_cast<float>(i) - 3.5f) * c.distance * 0.08f, 0, c.distance});
        const glm::mat4 viewProjection =
            c.fromAbove ? top
                        : perspective *
                              glm::lookAtLH(glm::vec3{0, 1.6f, 0}, glm::vec3{0, 1.6f, 1}, glm::vec3{0, 1, 0});
        // Repeats the eye positions inside the two view matrices; change them together.
        const glm::vec3 eye = c.fromAbove ? glm::vec3{0, 100, 20} : glm::vec3{0, 1.6f, 0};
        glViewport(0, 0, c.viewport, c.viewport);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A frame runs in this order: Begin, a Collect for each body, then Render. The counts
        // checked below have to be this frame's alone, as each case is compared for equality.
        gl->Begin();
        for (engine::GameObject* enemy : crowd)
            ASSERT_EQ(gl->Collect(*enemy), desktop::GlModels::Taken::Subtree);
        gl->Render(desktop::ViewVolume::Of(glm::value_ptr(viewProjection)), glm::value_ptr(viewProjection),
                   {eye.x, eye.y, eye.z}, env, !c.fromAbove, nullptr);
        window->Swap();
        // Triangles are counted for every body, so one trooper drawn with the other mesh breaks
        // the equality; draws are not multiplied by kCrowd, so drawing bodies one by one would
        // show in the second check.
        EXPECT_EQ(gl->triangles(), kCrowd * c.triangles) << c.view;
        EXPECT_EQ(static_cast<size_t>(gl->drawCalls()), c.materials) << c.view;
    }
}

}  // namespace
