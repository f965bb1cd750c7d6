/*
 * Checks that DontDestroy on a child keeps its whole tree across a scene change. The marker sits
 * on Child, yet the path Keeper/Child can be found in the second scene only if the parent survived
 * too; the unmarked Other must go.
 */
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "frontend/DontDestroy.h"

namespace fronttest {
namespace {

using DontDestroyTest = FrontendFixture;

TEST_F(DontDestroyTest, TheMarkedTreeOutlivesTheSceneAndTheRestGoes) {
    world.RegisterScene("First", 1, [](engine::World& w) {
        engine::GameObject& keeper = w.CreateObject("Keeper");
        w.CreateObject("Child", &keeper).AddComponent<DontDestroy>();
        w.CreateObject("Other");
    });
    world.RegisterScene("Second", 2, [](engine::World&) {});
    Open("First");
    Open("Second");
    EXPECT_NE(world.Find("Keeper/Child"), nullptr);
    EXPECT_EQ(world.Find("Other"), nullptr);
}

}  // namespace
}  // namespace fronttest
