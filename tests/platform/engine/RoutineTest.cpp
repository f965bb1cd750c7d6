/*
 * Runs coroutines on a component and compares the steps they note with the frames that have
 * passed. StartCoroutine runs a routine at once up to its first wait, and after that the world
 * resumes it as frames go by. The tests cover waits for frames, game time, real time, the end of a
 * frame and a condition, and a routine that awaits another. The rest stop routines by name, from
 * inside, through their caller, or by deactivating or destroying their object.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Runs small scripted routines and notes each step it reaches.
struct Runner : engine::Component {
    std::vector<std::string> steps;

    engine::Routine Waits() {
        steps.push_back("begin");
        co_await engine::NextFrame();
        steps.push_back("next frame");
        co_await engine::WaitForSeconds(1);
        steps.push_back("one game second");
    }
    engine::Routine RealWait() {
        co_await engine::WaitForSecondsRealtime(1);
        steps.push_back("one real second");
    }
    // Notes the number of the frame it resumes in, so that a test can tell the same frame from the
    // next.
    engine::Routine EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        steps.push_back("end of frame " + std::to_string(world().time().frameCount));
    }
    // Keeps just the pointer, so the flag must live as long as the routine may wait on it.
    engine::Routine Until(bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        steps.push_back("condition");
    }
    // Takes the name by value: the coroutine keeps its own copy across the waits, where a
    // reference to a temporary would dangle after the first one.
    engine::Routine Forever(std::string name) {
        for (;;) {
            steps.push_back(name);
            co_await engine::NextFrame();
        }
    }
    engine::Routine Child() {
        steps.push_back("child begin");
        co_await engine::WaitForSeconds(0.5);
        steps.push_back("child end");
    }
    engine::Routine Parent() {
        // Starts the child at once and resumes when it has ended.
        co_await Child();
        steps.push_back("parent after child");
    }
};

class RoutineTest : public WorldTest {
protected:
    Runner& runner = world.CreateObject("Runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenFollowsItsWaits) {
    runner.StartCoroutine(runner.Waits());
    EXPECT_THAT(runner.steps, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(runner.steps, ElementsAre("begin", "next frame"));
    // At 60 frames a second this stops just short of the full second. The two frames after it
    // leave room for rounding.
    Frames(59);
    EXPECT_EQ(runner.steps.size(), 2u);
    Frames(2);
    EXPECT_THAT(runner.steps, ElementsAre("begin", "next frame", "one game second"));
}

TEST_F(RoutineTest, ScaleZeroHoldsGameWaitsButNotRealTimeWaits) {
    runner.StartCoroutine(runner.Waits());
    runner.StartCoroutine(runner.RealWait());
    Frames(1);
    // Set after the first frame, when the game wait of 1 second has already begun.
    world.time().timeScale = 0;
    // Two seconds of real time, enough for the real wait, while no game time passes.
    Frames(120);
    EXPECT_THAT(runner.steps, ElementsAre("begin", "next frame", "one real second"));
    world.time().timeScale = 1;
    // The game wait takes up again where it was held and needs its full second now.
    Frames(61);
    EXPECT_EQ(runner.steps.back(), "one game second");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterRenderingOfTheSameFrame) {
    bool rendered = false;
    world.SetRenderer([&] { rendered = true; });
    // Starts the routine from an Update in frame 1, so that its wait begins before that frame is
    // rendered. Started from the test itself, it would begin outside a frame.
    struct Starter : engine::Component {
        Runner* runner = nullptr;
        void Update() override {
            if (world().time().frameCount == 1) runner->StartCoroutine(runner->EndOfFrame());
        }
    };
    world.CreateObject("Starter").AddComponent<Starter>().runner = &runner;
    Frames(1);
    EXPECT_TRUE(rendered);
    EXPECT_THAT(runner.steps, ElementsAre("end of frame 1"));
}

TEST_F(RoutineTest, ConditionWaitEndsOnTheFirstFrameItHolds) {
    bool flag = false;
    runner.StartCoroutine(runner.Until(&flag));
    Frames(5);
    EXPECT_TRUE(runner.steps.empty());
    flag = true;
    Frames(1);
    EXPECT_THAT(runner.steps, ElementsAre("condition"));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatRoutine) {
    runner.StartCoroutine("a", runner.Forever("a"));
    engine::RoutineHandle b = runner.StartCoroutine("b", runner.Forever("b"));
    runner.StopCoroutine("a");
    Frames(2);
    // Each routine notes one step when started; after the stop, two frames add two more of b.
    EXPECT_THAT(runner.steps, ElementsAre("a", "b", "b", "b"));
    EXPECT_TRUE(b.IsRunning());
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    engine::RoutineHandle h = runner.StartCoroutine(runner.Forever("tick"));
    Frames(1);
    runner.gameObject().SetActive(false);
    runner.gameObject().SetActive(true);
    Frames(3);
    // One step from the start and one from the first frame. Turning the object on again does not
    // bring the routine back.
    EXPECT_EQ(runner.steps.size(), 2u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    engine::RoutineHandle h = runner.StartCoroutine(runner.Forever("tick"));
    world.Destroy(runner.gameObject());
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    engine::RoutineHandle h = runner.StartCoroutine(runner.Parent());
    // The child's first step is there before a frame has run, because awaiting it runs it up to
    // its own wait.
    EXPECT_THAT(runner.steps, ElementsAre("child begin"));
    // The child's half second is 30 frames, and one more leaves room for rounding.
    Frames(31);
    EXPECT_THAT(runner.steps, ElementsAre("child begin", "child end", "parent after child"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheAwaitedRoutine) {
    runner.StartCoroutine("parent", runner.Parent());
    runner.StopCoroutine("parent");
    // Twice the child's wait, so it would have noted its end if it were still running.
    Frames(60);
    EXPECT_THAT(runner.steps, ElementsAre("child begin"));
}

TEST_F(RoutineTest, RoutineMayStopItselfWhileRunning) {
    struct SelfStopper : engine::Component {
        int ticks = 0;
        engine::Routine Run() {
            for (;;) {
                // The stop does not cut the routine off here: it goes on to the next co_await and
                // is not resumed from there, so the count stays at 3 through 10 frames.
                if (++ticks == 3) StopCoroutine("self");
                co_await engine::NextFrame();
            }
        }
    };
    auto& s = world.CreateObject("S").AddComponent<SelfStopper>();
    s.StartCoroutine("self", s.Run());
    Frames(10);
    EXPECT_EQ(s.ticks, 3);
}

}  // namespace
}  // namespace enginetest
