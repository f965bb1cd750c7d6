/*
 * Builds the rating page and the sharing page, each as a dimmed canvas that survives scene
 * changes, with a page component on its root and a panel of labels and buttons. The component is
 * added first, because the buttons' actions refer to it; its fields are then pointed at the parts
 * it works with. Both pages take the same sorting order.
 */
#include "scenes/RateSharePages.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "scenes/UiBuild.h"
#include "store/RatePage.h"
#include "store/SharePage.h"

namespace {

using namespace uibuild;

constexpr int kStars = 5;
constexpr float kStarSpacing = 100;

// What the pages say when the remote configuration gives no text.
constexpr const char* kRateDesc = "Enjoying the fight, Commando? Tell us how we are doing.";
constexpr const char* kShareDesc = "Call in reinforcements: share Commando with your friends.";

// Sets up what both pages need at their root: the canvas at the given order, the dim image on it,
// and the mark that keeps it, with its children, over a scene change.
GameObject& PageCanvas(World& world, const char* name, int sortingOrder) {
    GameObject& canvas = uibuild::Canvas(world, name, sortingOrder);
    canvas.AddComponent<engine::Image>().color = kDim;
    world.DontDestroyOnLoad(canvas);
    return canvas;
}

// Empty stars to press, each with its filled star over it, hidden until picked.
void BuildStars(World& world, GameObject& panel, RatePage& page) {
    for (int i = 0; i < kStars; ++i) {
        // A fresh constant in each turn, captured by value: the loop's `i` is gone by the time a
        // star is pressed.
        const int count = i + 1;
        // Integer division puts the middle star of five at 0: the stars stand at -200, -100, 0,
        // 100 and 200. An even count would sit off centre.
        const float x = kStarSpacing * static_cast<float>(i - kStars / 2);
        engine::Button& star =
            uibuild::Press(world, panel, "Star" + std::to_string(count), {x, -10}, {90, 90}, "star-empty", "",
                           [&page, count] { page.StarClick(count); });
        // Pushed from left to right, so the fill of star N is at index N - 1.
        page.FillStars.push_back(
            &uibuild::Picture(world, star.gameObject(), "Fill", {0, 0}, {90, 90}, "star-full").gameObject());
    }
}

void BuildRatePage(World& world, int sortingOrder) {
    GameObject& root = PageCanvas(world, "RatePage", sortingOrder);
    RatePage& page = root.AddComponent<RatePage>();
    GameObject& panel = uibuild::Picture(world, root, "PopUp", {0, 0}, {640, 440}, "panel").gameObject();
    page.PopUp = &panel;
    uibuild::Label(world, panel, "Title", {0, 170}, {480, 60}, "RATE US", 40);
    page.Desc = &uibuild::Label(world, panel, "Desc", {0, 90}, {580, 90}, kRateDesc, 28);
    BuildStars(world, panel, page);
    // One place for both: a pick shows one of them.
    page.RateBtn = &uibuild::Press(world, panel, "Rate", {0, -150}, {300, 80}, "btn-play", "RATE", [&page] {
                        page.RateClick();
                    }).gameObject();
    page.ThankYouBtn =
        &uibuild::Press(world, panel, "ThankYou", {0, -150}, {300, 80}, "button", "THANK YOU", [&page] {
             page.ThankYouClick();
         }).gameObject();
    uibuild::Press(world, panel, "Close", {285, 185}, {50, 50}, "btn-close", "X", [&page] { page.Close(); });
}

void BuildSharePage(World& world, int sortingOrder) {
    GameObject& root = PageCanvas(world, "SharePage", sortingOrder);
    SharePage& page = root.AddComponent<SharePage>();
    GameObject& panel = uibuild::Picture(world, root, "PopUp", {0, 0}, {640, 400}, "panel").gameObject();
    page.PopUp = &panel;
    uibuild::Label(world, panel, "Title", {0, 150}, {480, 60}, "SHARE", 40);
    page.Desc = &uibuild::Label(world, panel, "Desc", {0, 50}, {580, 110}, kShareDesc, 28);
    uibuild::Press(world, panel, "Share", {0, -120}, {300, 80}, "btn-facebook", "SHARE",
                   [&page] { page.ShareClick(); });
    // Stored in the page, unlike the rating page's close button, so the page can reach it.
    page.CloseBtn = &uibuild::Press(world, panel, "Close", {285, 165}, {50, 50}, "btn-close", "X", [&page] {
                         page.Close();
                     }).gameObject();
}

}  // namespace

void BuildRateSharePages(World& world, int sortingOrder) {
    BuildRatePage(world, sortingOrder);
    BuildSharePage(world, sortingOrder);
}
