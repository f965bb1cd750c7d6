/*
 * Checks the world's clock and the delayed calls that run on it, by stepping a world by hand,
 * mostly in frames of 1/60 s, and reading back times, step counts and a list of calls that ran.
 * The clock tests change the time scale between batches of frames while a component counts its
 * fixed steps. The delayed-call tests share one owner component and one list; each callback adds a
 * word to that list, so its content and order show what ran and when.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

struct Counter : engine::Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

class TimeTest : public WorldTest {};

TEST_F(TimeTest, GameTimeFollowsTheScaleWhileUnscaledTimeAlwaysRuns) {
    Frames(30);
    world.time().timeScale = 0;
    Frames(30);
    EXPECT_NEAR(world.time().time, 0.5, 1e-6);
    EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-6);
    EXPECT_EQ(world.time().deltaTime, 0);
    world.time().timeScale = 2;
    Frames(30);
    // The last 30 frames last 0.5 s and count double: 0.5 + 0 + 1.0 = 1.5.
    EXPECT_NEAR(world.time().time, 1.5, 1e-5);
}

TEST_F(TimeTest, FixedStepsCountGameTimeAndStandStillAtScaleZero) {
    Counter& c = world.CreateObject("A").AddComponent<Counter>();
    world.time().fixedDeltaTime = 0.02f;
    Frames(60);  // one second: fifty steps
    EXPECT_EQ(c.fixedSteps, 50);
    world.time().timeScale = 0;
    Frames(60);
    EXPECT_EQ(c.fixedSteps, 50);
    world.time().timeScale = 1;
    Frames(60);
    EXPECT_EQ(c.fixedSteps, 100);
}

TEST_F(TimeTest, LongFrameIsCutSoCatchUpStaysBounded) {
    Counter& c = world.CreateObject("A").AddComponent<Counter>();
    world.time().fixedDeltaTime = 0.02f;
    world.Step(10.0f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, world.time().maximumDeltaTime);
    // 17 steps of 0.02 s cover 0.34 s; uncut, ten seconds would take 500.
    EXPECT_LE(c.fixedSteps, 17);
}

class DelayedCallTest : public WorldTest {
protected:
    engine::Component& owner = world.CreateObject("Owner").AddComponent<Counter>();
    std::vector<std::string> calls;
};

TEST_F(DelayedCallTest, SameNameTwiceGivesTwoCallsInDueOrder) {
    owner.Invoke("Ping", 0.5, [this] { calls.push_back("late"); });
    owner.Invoke("Ping", 0.25, [this] { calls.push_back("early"); });
    // 20 frames are 0.33 s, between the two delays; 40 are 0.67 s, past both.
    Frames(20);
    EXPECT_THAT(calls, ElementsAre("early"));
    Frames(20);
    EXPECT_THAT(calls, ElementsAre("early", "late"));
    EXPECT_FALSE(owner.IsInvoking("Ping"));
}

TEST_F(DelayedCallTest, CancelByNameLeavesTheOthers) {
    owner.Invoke("A", 0.1, [this] { calls.push_back("A"); });
    owner.Invoke("B", 0.1, [this] { calls.push_back("B"); });
    EXPECT_TRUE(owner.IsInvoking("A"));
    owner.CancelInvoke("A");
    EXPECT_FALSE(owner.IsInvoking("A"));
    Frames(10);
    EXPECT_THAT(calls, ElementsAre("B"));
}

TEST_F(DelayedCallTest, ScaleZeroHoldsCallsAndResumingPicksUpTheRest) {
    owner.Invoke("Later", 1.0, [this] { calls.push_back("ran"); });
    Frames(30);
    world.time().timeScale = 0;
    Frames(600);
    EXPECT_TRUE(calls.empty());
    world.time().timeScale = 1;
    // 0.5 s ran before the pause, so 59 counted frames fall just short of 1 s and 61 pass it.
    Frames(29);
    EXPECT_TRUE(calls.empty());
    Frames(2);
    EXPECT_THAT(calls, ElementsAre("ran"));
}

TEST_F(DelayedCallTest, CallsEndWithTheirObject) {
    owner.Invoke("Later", 0.1, [this] { calls.push_back("ran"); });
    world.Destroy(owner.gameObject());
    Frames(20);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCallTest, ZeroDelayRunsInTheNextFrameNotThisOne) {
    struct Scheduler : engine::Component {
        std::vector<std::string>* calls = nullptr;
        void Update() override {
            // Schedules in one frame only, so the second frame's result comes from a single call.
            if (world().time().frameCount == 1) Invoke("Now", 0, [this] { calls->push_back("ran"); });
        }
    };
    world.CreateObject("S").AddComponent<Scheduler>().calls = &calls;
    Frames(1);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("ran"));
}

}  // namespace
}  // namespace enginetest
