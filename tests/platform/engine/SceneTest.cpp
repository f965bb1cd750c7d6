/*
 * Registers small scenes and checks when loading one replaces the current scene, what survives and
 * which events are sent. A plain LoadScene takes effect in the next frame; LoadSceneAsync spreads
 * over several and reports its progress through the operation it returns. An asynchronous load is
 * tied to the component that asked for it and ends if that is destroyed. The fixture registers
 * Boot and Menu without loading them, so each test loads the scene it starts from and runs a frame
 * before looking for objects.
 */
#include <gmock/gmock.h>

#include <functional>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

class SceneTest : public WorldTest {
protected:
    // Boot has one object that outlives a change of scene and one that doesn't, and Menu writes
    // its component's hooks into the journal. The tests tell from these what a load has done.
    void SetUp() override {
        world.RegisterScene("Boot", 0, [](engine::World& w) {
            engine::GameObject& keeper = w.CreateObject("Keeper");
            w.CreateObject("Child", &keeper);
            // Marks the parent alone; its child is kept along with it.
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
    // The load has been asked for but not carried out, so nothing of the scene exists before the
    // next frame.
    EXPECT_EQ(world.Find("BootOnly"), nullptr);
    Frames(1);
    EXPECT_EQ(world.activeScene().name(), "Boot");
    ASSERT_NE(world.Find("BootOnly"), nullptr);

    // Asks by build index this time; 1 is where Menu was registered.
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
        // The first journal entry shows whether Awake had already run when the event came.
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
    // Drops the hooks of the first load, so that just those of the reload are compared.
    journal.clear();
    world.LoadScene("Menu");  // reloading the current scene
    Frames(1);
    // The old object is taken down completely before the new one awakes, and the new one then goes
    // through its whole first frame.
    EXPECT_THAT(journal, ElementsAre("menu.OnDisable", "menu.OnDestroy", "menu.Awake", "menu.OnEnable",
                                     "menu.Start", "menu.Update", "menu.LateUpdate", "menu.OnPostRender"));
}

// A component of the current scene that asks for a load, as a screen's button would.
struct Requester : engine::Component {};

TEST_F(SceneTest, AsyncLoadReportsRisingProgressThenSwitches) {
    world.LoadScene("Boot");
    Frames(1);
    auto op = world.LoadSceneAsync("Menu", world.Find("BootOnly")->AddComponent<Requester>());
    std::vector<float> progress;
    // The limit of 100 frames keeps a load that never finishes from hanging the test.
    while (!op->isDone() && progress.size() < 100) {
        Frames(1);
        progress.push_back(op->progress());
        if (!op->isDone()) {
            EXPECT_EQ(world.activeScene().name(), "Boot");
        }
    }
    // Makes sure there are entries enough for the index progress.size() - 2 below.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0);
    // The last report before the end is still below 1, so 1 is kept for the moment the scene has
    // changed.
    EXPECT_LT(progress[progress.size() - 2], 1);
    EXPECT_EQ(progress.back(), 1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
}

TEST_F(SceneTest, RoutineCanAwaitASceneLoad) {
    struct Loader : engine::Component {
        std::string after;
        engine::Routine Load() {
            auto op = world().LoadSceneAsync("Menu", *this);
            // Resumes once the load is done, when the new scene is already the active one.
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

// Where the player ends up after asking for one scene and then another: the
// last request wins, and a load goes with the screen that asked for it.
TEST_F(SceneTest, OnlyTheLastRequestedLoadReplacesTheScene) {
    world.RegisterScene("Shop", 2, [](engine::World& w) { w.CreateObject("ShopRoot"); });
    struct Case {
        const char* name;
        std::function<void(engine::World&, Requester&)> requests;
        // The same name is also the one scene expected in the loaded events.
        const char* scene;  // where the player is once every load had time to finish
    };
    const Case cases[] = {
        {"an immediate load after an asynchronous one",
         [](engine::World& w, Requester& r) {
             // Replaced by the plain load below, although it was still under way.
             w.LoadSceneAsync("Shop", r);
             w.LoadScene("Menu");
         },
         "Menu"},
        {"an asynchronous load after an immediate one",
         [](engine::World& w, Requester& r) {
             w.LoadScene("Menu");
             w.LoadSceneAsync("Shop", r);
         },
         "Shop"},
        {"two asynchronous loads",
         [](engine::World& w, Requester& r) {
             w.LoadSceneAsync("Menu", r);
             w.LoadSceneAsync("Shop", r);
         },
         "Shop"},
        {"an unknown scene after a load",
         [](engine::World& w, Requester& r) {
             w.LoadSceneAsync("Shop", r);
             // No such scene is registered, so the request changes nothing and the load before it
             // goes on.
             w.LoadScene("Nowhere");
         },
         "Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.LoadScene("Boot");
        Frames(1);
        std::vector<std::string> loaded;
        const int handler = world.OnSceneLoaded([&](const engine::Scene& s) { loaded.push_back(s.name()); });
        // BootOnly is made anew by each load of Boot, so each case has its own requester, which
        // goes when the scene is replaced.
        c.requests(world, world.Find("BootOnly")->AddComponent<Requester>());
        // Three times the length of an asynchronous load, so that a replaced one would have had
        // time to finish and show up in the list.
        Frames(world.asyncLoadFrames * 3);
        // The handler holds a reference to this round's list, so it must be gone before the list
        // is.
        world.RemoveSceneLoaded(handler);
        EXPECT_EQ(world.activeScene().name(), c.scene);
        // Exactly one event: the load that was replaced does not send one.
        EXPECT_THAT(loaded, ElementsAre(c.scene));
    }
}

TEST_F(SceneTest, AnAsynchronousLoadEndsWithTheComponentThatAskedForIt) {
    world.LoadScene("Boot");
    Frames(1);
    engine::GameObject& screen = *world.Find("BootOnly");
    auto op = world.LoadSceneAsync("Menu", screen.AddComponent<Requester>());
    // Part of the way through the load, so the destroy below catches it unfinished.
    Frames(2);
    world.Destroy(screen);
    Frames(world.asyncLoadFrames * 2);
    EXPECT_EQ(world.activeScene().name(), "Boot");
    // The dropped operation stays unfinished, so code that waits for isDone() alone would wait for
    // good.
    EXPECT_FALSE(op->isDone());

    // One that outlives the scene change it asked for sees it through.
    auto kept = world.LoadSceneAsync("Menu", world.Find("Keeper")->AddComponent<Requester>());
    Frames(world.asyncLoadFrames + 1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_TRUE(kept->isDone());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    engine::CapturingSink log;
    world.LoadScene("Menu");
    Frames(1);
    world.LoadScene("Nowhere");
    Frames(1);
    // The scene loaded before stays active, and the log names the one that was not found.
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

// Uses a world of its own instead of the fixture, where positions 0 and 1 are already taken.
TEST(SceneRegistryTest, RegisteringAPositionTwiceIsAStartUpError) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world(store, app);
    world.RegisterScene("A", 0, [](engine::World&) {});
    // The name is a new one, so it is the position alone that clashes.
    EXPECT_THROW(world.RegisterScene("B", 0, [](engine::World&) {}), std::invalid_argument);
}

}  // namespace
}  // namespace enginetest
