/*
 * Checks canvas layout, hit areas and button presses without a real pointer. Rectangles are worked
 * out from the transforms between an element and its canvas, while buttons are driven directly
 * through Press, or through PointerDown and PointerUp, and record their callbacks in order. No
 * test steps the world, so these results hold at once, without waiting for a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// The world is constructed from the two members above it, so they must stay declared first.
class UiTest : public ::testing::Test {
protected:
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

// The icon's centre is 100 + 2 * 10 = 120 across and 50 - 5 = 45 up. Its width is 40 * 0.5 * 2 =
// 40. The canvas's own position and scale of 3 must not enter into it.
TEST_F(UiTest, CanvasRectAppliesParentsUpToTheCanvas) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.transform().SetLocalPosition({640, 360, 0});  // the canvas is the frame of reference itself
    canvas.transform().SetLocalScale({3, 3, 1});
    GameObject& panel = world.CreateObject("Panel", &canvas);
    panel.transform().SetLocalPosition({100, 50, 0});
    panel.transform().SetLocalScale({2, 1, 1});
    GameObject& icon = world.CreateObject("Icon", &panel);
    icon.transform().SetLocalPosition({10, -5, 0});
    icon.transform().SetLocalScale({0.5f, 1, 1});
    auto& rect = icon.AddComponent<engine::RectTransform>(Vec2{40, 20});

    Rect r = rect.CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.y, 45);
    EXPECT_FLOAT_EQ(r.width, 40);
    EXPECT_FLOAT_EQ(r.height, 20);
}

TEST(UiRect, ContainsIncludesItsEdges) {
    // x and y are the centre, not a corner: this rectangle spans -10 to 30 across and -25 to -15
    // up.
    const Rect r{.x = 10, .y = -20, .width = 40, .height = 10};
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, -20}, true},      {{-10, -25}, true},    {{30, -15}, true},     {{30.5f, -20}, false},
        {{-10.5f, -20}, false}, {{10, -14.5f}, false}, {{10, -25.5f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
}

// The kind of handler decides the order first, and the order of adding only within a kind: "click
// 1" is added first but runs after down and up.
TEST_F(UiTest, PressRunsPointerDownUpThenClickHandlersInOrder) {
    GameObject& o = world.CreateObject("Play");
    auto& button = o.AddComponent<Button>();
    std::vector<std::string> calls;
    button.AddListener([&] { calls.push_back("click 1"); });
    button.AddPointerDownListener([&] { calls.push_back("down"); });
    button.AddPointerUpListener([&] { calls.push_back("up"); });
    button.AddListener([&] { calls.push_back("click 2"); });

    EXPECT_TRUE(button.Press());
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click 1", "click 2"}));
}

TEST_F(UiTest, HeldButtonIsReleasedEvenAfterItWasHidden) {
    GameObject& o = world.CreateObject("Fire");
    auto& button = o.AddComponent<Button>();
    std::vector<std::string> calls;
    button.AddPointerDownListener([&] { calls.push_back("down"); });
    button.AddPointerUpListener([&] { calls.push_back("up"); });
    button.AddListener([&] { calls.push_back("click"); });

    EXPECT_TRUE(button.PointerDown());
    EXPECT_TRUE(button.held());
    // Hiding the object while it is held must not leave it stuck: the release still reaches the up
    // handler, but no click follows. A second release finds nothing held and returns false.
    o.SetActive(false);
    EXPECT_TRUE(button.PointerUp());
    EXPECT_FALSE(button.held());
    EXPECT_FALSE(button.PointerUp());
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiTest, PressIsRefusedWhenNotInteractableOrHidden) {
    // Four separate ways to block a press: the button's own flag, its object, its parent's object
    // and the component's enabled state.
    const std::function<void(GameObject&, Button&)> blockers[] = {
        [](GameObject&, Button& b) { b.interactable = false; },
        [](GameObject& o, Button&) { o.SetActive(false); },
        [](GameObject& o, Button&) { o.parent()->SetActive(false); },
        [](GameObject&, Button& b) { b.SetEnabled(false); },
    };
    for (size_t i = 0; i < std::size(blockers); ++i) {
        // Blockers are not undone, so each round builds a new menu and button.
        GameObject& menu = world.CreateObject("Menu");
        GameObject& o = world.CreateObject("Play", &menu);
        auto& button = o.AddComponent<Button>();
        // Counts down and click handlers together, so a refused press may not run even the first
        // stage.
        int calls = 0;
        button.AddPointerDownListener([&] { ++calls; });
        button.AddListener([&] { ++calls; });
        blockers[i](o, button);

        EXPECT_FALSE(button.Pressable()) << "blocker " << i;
        EXPECT_FALSE(button.Press()) << "blocker " << i;
        EXPECT_EQ(calls, 0) << "blocker " << i;
    }
}

}  // namespace
