#include <gmock/gmock.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

class SceneTest : public WorldTest {
  protected:
    void SetUp() override {
        world.RegisterScene("Boot", 0, [](engine::World& w) {
            engine::GameObject& keeper = w.CreateObject("Keeper");
            w.CreateObject("Child", &keeper);
            w.DontDestroyOnLoad(keeper);
            w.CreateObject("BootOnly");
        });
        world.RegisterScene("Menu", 1, [this](engine::World& w) {
            w.CreateObject("MenuRoot").AddComponent<Recorder>(journal, "menu");
        });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheStartOfTheNextFrame) {
    world.LoadScene("Boot");
    EXPECT_EQ(world.Find("BootOnly"), nullptr);
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "Boot");
    ASSERT_NE(world.Find("BootOnly"), nullptr);

    world.LoadScene(1);
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    EXPECT_EQ(world.Find("BootOnly"), nullptr);
    EXPECT_NE(world.Find("Keeper/Child"), nullptr);
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, LoadedEventFiresAfterTheObjectsAwoke) {
    std::vector<std::string> seen;
    world.OnSceneLoaded([&](const engine::Scene& s) {
        seen.push_back(s.name() + (journal.empty() ? " before awake" : " after " + journal.front()));
    });
    world.LoadScene("Menu");
    Frames(1);
    EXPECT_THAT(seen, ElementsAre("Menu after menu.Awake"));
}

TEST_F(SceneTest, ReplacedSceneObjectsAreDestroyedWithTheirHooks) {
    world.time().fixedDeltaTime = 10;  // no fixed step in these frames
    world.LoadScene("Menu");
    Frames(1);
    journal.clear();
    world.LoadScene("Menu");  // reloading the current scene
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("menu.OnDisable", "menu.OnDestroy", "menu.Awake", "menu.OnEnable",
                                     "menu.Start", "menu.Update", "menu.LateUpdate", "menu.OnPostRender"));
}

TEST_F(SceneTest, AsyncLoadReportsRisingProgressThenSwitches) {
    world.LoadScene("Boot");
    Frames(1);
    auto op = world.LoadSceneAsync("Menu");
    std::vector<float> progress;
    while (!op->isDone() && progress.size() < 100) {
        Frames(1);
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(world.activeScene().name(), "Boot");
        }
    }
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0);
    EXPECT_LT(progress[progress.size() - 2], 1);
    EXPECT_EQ(progress.back(), 1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
}

TEST_F(SceneTest, RoutineCanAwaitASceneLoad) {
    struct Loader : engine::Component {
        std::string after;
        engine::Routine Load() {
            auto op = world().LoadSceneAsync("Menu");
            co_await op;
            after = world().activeScene().name();
        }
    };
    world.LoadScene("Boot");
    Frames(1);
    // On a surviving object, so the routine outlives the scene it started in.
    engine::GameObject& keeper = *world.Find("Keeper");
    Loader& loader = keeper.AddComponent<Loader>();
    loader.StartCoroutine(loader.Load());
    Frames(world.asyncLoadFrames + 1);
    EXPECT_EQ(loader.after, "Menu");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    engine::CapturingSink log;
    world.LoadScene("Menu");
    Frames(1);
    world.LoadScene("Nowhere");
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST(SceneRegistryTest, RegisteringAPositionTwiceIsAStartUpError) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    world.RegisterScene("A", 0, [](engine::World&) {});
    EXPECT_THROW(world.RegisterScene("B", 0, [](engine::World&) {}), std::invalid_argument);
}

}  // namespace
}  // namespace enginetest
