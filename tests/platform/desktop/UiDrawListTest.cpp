/*
 * Checks the order in which the interface is drawn and which button a press reaches. The draw list
 * is collected afresh from the world's canvases, sorted by their order, and its hit test answers
 * from the topmost item down, so drawing and pressing agree. The pointer builds on that: it
 * remembers the button pressed by each mouse or finger and clicks it only if the release lands on
 * it too. The tests build small canvases from shared helpers and compare paths, hits and counts of
 * clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/UiDrawList.h"
#include "platform/desktop/UiPointer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

using desktop::UiDrawList;
using desktop::UiPointer;
using engine::GameObject;
using engine::Vec2;

class UiDrawListTest : public ::testing::Test {
protected:
    GameObject& Canvas(const std::string& name, int order) {
        GameObject& canvas = world.CreateObject(name);
        canvas.AddComponent<engine::Canvas>().sortingOrder = order;
        canvas.AddComponent<engine::RectTransform>(Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
        return canvas;
    }
    // Places an object with a picture relative to its parent. The tests' numbers treat the
    // position as the centre, so a size of 200 x 80 reaches 100 to each side and 40 up and down.
    GameObject& Widget(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& object = world.CreateObject(name, &parent);
        object.transform().SetLocalPosition({at.x, at.y, 0});
        object.AddComponent<engine::RectTransform>(size);
        object.AddComponent<engine::Image>("panel");
        return object;
    }
    // The listener keeps a reference to the caller's counter, so the button must not be clicked
    // after that counter is gone.
    engine::Button& ButtonAt(GameObject& parent, const std::string& name, Vec2 at, int& clicks) {
        engine::Button& button = Widget(parent, name, at, {200, 80}).AddComponent<engine::Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // The paths of the drawn items from bottom to top. A canvas has no picture of its own here, so
    // it shows up only as the first part of its children's paths.
    std::vector<std::string> Order() {
        std::vector<std::string> paths;
        const UiDrawList list = UiDrawList::Collect(world);
        for (const desktop::UiItem& item : list.items())
            paths.push_back(item.object->Path());
        return paths;
    }
    void Frame() { world.Step(1.0f / 60); }

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

TEST_F(UiDrawListTest, CanvasesDrawBySortingOrderAndEachObjectBeforeItsChildren) {
    // Created first but drawn last, because its order of 700 outweighs the order of creation.
    GameObject& top = Canvas("Popup", 700);
    Widget(top, "Panel", {0, 0}, {600, 400});
    GameObject& page = Canvas("Page", 0);
    GameObject& list = Widget(page, "List", {0, 0}, {800, 600});
    Widget(list, "First", {0, 100}, {100, 50});
    Widget(list, "Second", {0, -100}, {100, 50});
    Widget(page, "Hidden", {0, 0}, {10, 10}).SetActive(false);
    GameObject& alsoZero = Canvas("Toast", 0);  // equal orders keep the scene's order
    Widget(alsoZero, "Line", {0, -300}, {400, 40});

    EXPECT_EQ(Order(), (std::vector<std::string>{"Page/List", "Page/List/First", "Page/List/Second",
                                                 "Toast/Line", "Popup/Panel"}));
}

TEST_F(UiDrawListTest, ThePointerPressesOnlyWhatIsOnTop) {
    int under = 0, over = 0;
    GameObject& page = Canvas("Page", 0);
    ButtonAt(page, "Play", {0, -20}, under);  // its top edge lies under the popup's panel
    GameObject& popup = Canvas("Popup", 700);
    // Covers y from -50 to 250, while Play covers -60 to 20. That leaves a strip of Play from -60
    // to -50 uncovered, which the hit at -55 below uses.
    GameObject& panel = Widget(popup, "Panel", {0, 100}, {600, 300});
    engine::Button& claim = ButtonAt(panel, "Claim", {0, 0}, over);
    // Lies over the whole button and is drawn after it, so it is what the pointer meets first.
    GameObject& caption = world.CreateObject("Text", &claim.gameObject());
    caption.AddComponent<engine::RectTransform>(Vec2{200, 80});
    caption.AddComponent<engine::Text>("CLAIM");
    Frame();

    const UiDrawList list = UiDrawList::Collect(world);
    EXPECT_EQ(list.HitTest({0, 100}), &claim) << "the caption over the button hands the press to its button";
    EXPECT_EQ(list.HitTest({0, 0}), nullptr) << "the popup's panel covers the page's button";
    EXPECT_EQ(list.HitTest({0, -55}), page.Find("Play")->GetComponent<engine::Button>());
    EXPECT_EQ(list.HitTest({500, 300}), nullptr);
    claim.interactable = false;
    // A button that cannot be pressed still blocks: the press does not fall through to anything
    // below.
    EXPECT_EQ(UiDrawList::Collect(world).HitTest({0, 100}), nullptr);
    // Whatever is drawn last belongs to Claim, be it the button or its caption, so its look
    // follows the button's state.
    EXPECT_EQ(UiDrawList::Collect(world).items().back().look, desktop::ButtonLook::Unpressable);
    popup.SetActive(false);
    EXPECT_NE(UiDrawList::Collect(world).HitTest({0, 0}), nullptr)
        << "a closed popup lets the page be pressed";
}

// An enemy's indicator copied onto the canvas after its panels still lies under them, and under
// the buttons it crosses, and takes no press.
TEST_F(UiDrawListTest, MarksOnTheViewDrawUnderTheirCanvasAndLetPressesThrough) {
    int clicks = 0;
    GameObject& canvas = Canvas("CanvasMain", 0);
    GameObject& hud = Widget(canvas, "HUD", {0, 0}, {200, 200});
    Widget(hud, "Crosshair", {0, 0}, {40, 40}).AddComponent<engine::ViewOverlay>();
    engine::Button& close = ButtonAt(canvas, "Close", {0, -60}, clicks);
    // Reaches from -150 to 150, so it crosses Close, which covers -100 to -20, and it is made
    // after Close, so plain scene order would put it on top.
    GameObject& indicator = Widget(canvas, "Indicator", {0, 0}, {60, 300});
    indicator.AddComponent<engine::ViewOverlay>();
    Widget(indicator, "Glow", {0, 0}, {60, 60});
    // A mark on a higher canvas goes beneath that canvas only, so it still comes after everything
    // of CanvasMain.
    Widget(Canvas("Popup", 1), "Mark", {0, 300}, {10, 10}).AddComponent<engine::ViewOverlay>();

    // The marks come first, even ahead of a parent as with Crosshair and HUD, and a mark takes its
    // children along, as Indicator does Glow.
    EXPECT_EQ(Order(), (std::vector<std::string>{"CanvasMain/HUD/Crosshair", "CanvasMain/Indicator",
                                                 "CanvasMain/Indicator/Glow", "CanvasMain/HUD",
                                                 "CanvasMain/Close", "Popup/Mark"}));
    const UiDrawList list = UiDrawList::Collect(world);
    EXPECT_EQ(list.HitTest({0, -60}), &close);
    EXPECT_EQ(list.HitTest({0, 120}), nullptr) << "the HUD's own picture still takes the touch";
    EXPECT_EQ(list.HitTest({0, 300}), nullptr);
}

TEST_F(UiDrawListTest, APressClicksWhenLetGoOverTheSameButton) {
    int clicks = 0, downs = 0, ups = 0;
    GameObject& page = Canvas("Page", 0);
    engine::Button& play = ButtonAt(page, "Play", {0, 0}, clicks);
    play.AddPointerDownListener([&downs] { ++downs; });
    play.AddPointerUpListener([&ups] { ++ups; });
    Frame();
    UiPointer pointer;

    // Down and up fall on different points of the same button, which spans 100 to each side and 40
    // up and down, so the small slip still clicks.
    EXPECT_TRUE(pointer.Down(world, UiPointer::kMouse, {10, 10}));
    EXPECT_EQ(UiDrawList::Collect(world).items().back().look, desktop::ButtonLook::Pressed);
    EXPECT_TRUE(pointer.Up(world, UiPointer::kMouse, {-20, 5}));
    EXPECT_EQ(clicks, 1);

    pointer.Down(world, UiPointer::kMouse, {0, 0});
    // The button is let go all the same: its up listener runs, bringing ups to 2 below, and it is
    // no longer held. Only the click is left out.
    EXPECT_FALSE(pointer.Up(world, UiPointer::kMouse, {0, 300})) << "dragged off the button: no click";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(play.held());

    EXPECT_FALSE(pointer.Down(world, 0, {0, 300})) << "a finger beside every button presses nothing";
    // Released over the button but not pressed there, so there is nothing to click.
    EXPECT_FALSE(pointer.Up(world, 0, {0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawListTest, AButtonThatGoesWhileHeldIsForgotten) {
    int clicks = 0;
    GameObject& page = Canvas("Page", 0);
    engine::Button& play = ButtonAt(page, "Play", {0, 0}, clicks);
    Frame();
    UiPointer pointer;
    pointer.Down(world, 0, {0, 0});
    // Two fingers hold the same button, so that both ways of ending a press, Up for one and Cancel
    // for the other, meet a button that is gone.
    pointer.Down(world, 1, {0, 0});
    world.Destroy(play.gameObject());
    // From here on the reference to play must not be used, as its object has been destroyed.
    Frame();
    EXPECT_FALSE(pointer.Up(world, 0, {0, 0}));
    pointer.Cancel();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
