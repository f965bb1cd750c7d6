/*
 * Builds small canvases and checks the lines of text that LayoutFaults and HitProblem report about
 * them. The Scene helpers create objects with a position, a size and a picture, text or button; a
 * draw list collected from the world is then examined. Objects created later are drawn over
 * earlier ones, so the order of the calls in a case decides which widget covers which. Positions
 * are centres, relative to the parent when creating and to the canvas in the reports.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/UiDrawList.h"
#include "platform/desktop/UiLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// The order of the members matters, since they are initialised from the top down: the world takes
// the store and the application, and Canvas() creates its object in the world.
struct Scene {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    GameObject& canvas = Canvas();

    GameObject& Canvas() {
        GameObject& c = world.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        c.AddComponent<engine::RectTransform>(Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
        return c;
    }
    // The alpha goes into the image's colour, so 0 gives a picture that is there but can't be
    // seen.
    GameObject& Picture(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float alpha = 1) {
        GameObject& object = world.CreateObject(name, &parent);
        object.transform().SetLocalPosition({at.x, at.y, 0});
        object.AddComponent<engine::RectTransform>(size);
        object.AddComponent<engine::Image>("panel").color.a = alpha;
        return object;
    }
    GameObject& Label(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& object = world.CreateObject(name, &parent);
        object.transform().SetLocalPosition({at.x, at.y, 0});
        object.AddComponent<engine::RectTransform>(size);
        object.AddComponent<engine::Text>("OK");
        return object;
    }
    GameObject& Button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& object = Picture(parent, name, at, size);
        object.AddComponent<engine::Button>();
        return object;
    }
    // Collects a new draw list on each call, so the result follows the present state of the scene.
    // The tweens go along so that objects still moving in can be told from those at rest.
    std::vector<std::string> Faults() {
        return desktop::LayoutFaults(desktop::UiDrawList::Collect(world), world.tweens());
    }
};

struct Case {
    const char* what;
    std::function<void(Scene&)> build;
    std::vector<std::string> faults;  // each fault's line, in the order found
};

TEST(UiLayoutTest, FaultsAreOverlapsSpillsAndCoveredCentres) {
    const Case cases[] = {
        {"apart, and edges that only meet",
         [](Scene& s) {
             // A spans x from -50 to 50 and B from 50 to 150, so they share the edge at 50 and no
             // area.
             s.Picture(s.canvas, "A", {0, 0}, {100, 100});
             s.Picture(s.canvas, "B", {100, 0}, {100, 100});
             s.Picture(s.canvas, "C", {0, 200}, {100, 100});
         },
         {}},
        {"two that are not each other's overlap by a sliver",
         [](Scene& s) {
             // Ammo reaches up to y = -310 and Fps down to -315, an overlap 5 units high. The
             // widget drawn later is named first in the report.
             s.Label(s.canvas, "Ammo", {520, -330}, {220, 40});
             s.Label(s.canvas, "Fps", {560, -300}, {160, 30});
         },
         {"Canvas/Fps (560,-300 160x30) overlaps Canvas/Ammo (520,-330 220x40)"}},
        {"a label in its button and a button in its panel belong there",
         [](Scene& s) {
             // The text fills its button exactly and the button lies within the panel. Neither is
             // a fault, because each lies on its own ancestor.
             GameObject& panel = s.Picture(s.canvas, "Panel", {0, 0}, {500, 300});
             GameObject& close = s.Button(panel, "Close", {0, -60}, {180, 60});
             s.Label(close, "Text", {0, 0}, {180, 60});
         },
         {}},
        {"a caption lies on a sheet drawn before it; a sheet drawn over a button covers it",
         [](Scene& s) {
             // The sheet spans y from -290 to 290. The title, 185 to 255, lies wholly on it and is
             // no fault, while Accept, -360 to -280, crosses its lower edge by 10 and is one.
             s.Picture(s.canvas, "Sheet", {0, 0}, {1000, 580});
             s.Label(s.canvas, "Title", {0, 220}, {900, 70});
             s.Button(s.canvas, "Accept", {140, -320}, {240, 80});
             // The toast spans x from -60 to 340 and y from -350 to -250, which takes in Accept's
             // centre at (140, -320). That adds a line about the centre after the overlaps.
             s.Picture(s.canvas, "Toast", {140, -300}, {400, 100});
         },
         {"Canvas/Accept (140,-320 240x80) overlaps Canvas/Sheet (0,0 1000x580)",
          "Canvas/Toast (140,-300 400x100) overlaps Canvas/Sheet (0,0 1000x580)",
          "Canvas/Toast (140,-300 400x100) overlaps Canvas/Accept (140,-320 240x80)",
          "the centre of Canvas/Accept (140,-320 240x80) is under Canvas/Toast (140,-300 400x100)"}},
        {"a child sticks out of what it belongs to, and out of the screen",
         [](Scene& s) {
             // The button's right edge is at 190 + 50 = 240. The count's centre is at 190 + 35 =
             // 225, so its right edge is at 245, 5 units outside.
             GameObject& grenade = s.Button(s.canvas, "Grenade", {190, -280}, {100, 100});
             s.Label(grenade, "Count", {35, -35}, {40, 30});
             s.Picture(s.canvas, "Icons", {600, 0}, {100, 100});
         },
         {"Canvas/Grenade/Count (225,-315 40x30) sticks out of Canvas/Grenade (190,-280 100x100)",
          "Canvas/Icons (600,0 100x100) sticks out of the screen"}},
        {"what lies under a popup's dimmer is left out; what is over it counts",
         [](Scene& s) {
             s.Button(s.canvas, "Fire", {0, 0}, {170, 170});
             // A half-clear picture the size of the canvas counts as a dimmer. Fire lies below it,
             // so the popup over Fire gives no fault.
             s.Picture(s.canvas, "Dim", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, 0.5f);
             s.Picture(s.canvas, "Popup", {0, 0}, {400, 200});
             // The banner starts at y = 90 and the popup ends at 100, so these two overlap by 10
             // above the dimmer.
             s.Label(s.canvas, "Banner", {0, 120}, {300, 60});
         },
         {"Canvas/Banner (0,120 300x60) overlaps Canvas/Popup (0,0 400x200)"}},
        {"marks on the view, clear pictures and a popup on its way in take no place",
         [](Scene& s) {
             s.Button(s.canvas, "Close", {0, -60}, {180, 60});
             // Has the same rectangle as Close, but a scale of 0 leaves it no area to overlap
             // with.
             s.Button(s.canvas, "Growing", {0, -60}, {180, 60}).transform().SetLocalScale({0, 0, 1});
             s.Label(s.canvas, "Banner", {100, 200}, {300, 60});
             GameObject& popup = s.Picture(s.canvas, "Popup", {240, 100}, {300, 300});
             // At 380 wide the title would stick out of the 300 wide popup, and the popup would
             // overlap the banner. Neither is reported while the tween below is moving the popup
             // in.
             s.Label(popup, "Title", {0, 100}, {380, 60});
             s.world.tweens().MoveFrom(popup, {.y = 1000}, {.time = 1});
             // Lies across Close and its centre, but a ViewOverlay is left out of both checks.
             s.Picture(s.canvas, "Indicator", {0, 0}, {60, 300}).AddComponent<engine::ViewOverlay>();
             // At alpha 0 it overlaps nothing, yet it still counts as covering the centre of
             // Close, which gives the one line expected.
             s.Picture(s.canvas, "Flash", {0, -60}, {100, 100}, 0);
         },
         {"the centre of Canvas/Close (0,-60 180x60) is under Canvas/Flash (0,-60 100x100)"}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that no widget is left over from the one before.
        Scene scene;
        c.build(scene);
        EXPECT_EQ(scene.Faults(), c.faults) << c.what;
    }
}

TEST(UiLayoutTest, AHitProblemNamesWhatCoversTheCentre) {
    Scene s;
    GameObject& resume = s.Button(s.canvas, "Resume", {0, 40}, {260, 70});
    GameObject& arrow = s.Picture(s.canvas, "Arrow", {0, 0}, {60, 300});
    // Collects the draw list anew on each call, so every change made below shows in the next
    // answer.
    const auto problem = [&] { return desktop::HitProblem(desktop::UiDrawList::Collect(s.world), resume); };
    // The arrow spans x from -30 to 30 and y from -150 to 150, which takes in the button's centre
    // at (0, 40).
    EXPECT_EQ(problem(), "the centre of Canvas/Resume (0,40 260x70) is under Canvas/Arrow (0,0 60x300)");
    arrow.AddComponent<engine::ViewOverlay>();
    EXPECT_EQ(problem(), "");
    resume.GetComponent<engine::Button>()->interactable = false;
    EXPECT_EQ(problem(), "Canvas/Resume is not pressable");
    // The button is still not interactable here, so this also shows that being hidden is reported
    // ahead of not being pressable.
    resume.SetActive(false);
    EXPECT_EQ(problem(), "Canvas/Resume is not shown");
}

}  // namespace
