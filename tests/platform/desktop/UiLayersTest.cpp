/*
 * Feeds stacks of canvas widgets to UiLayers::Plan and checks which of them it says to draw,
 * darken, fold together or leave out. A test adds widgets from the bottom to the top, so the
 * indices in the results are the order of the Add calls. Items pairs each image with its
 * rectangle, and Plan gets that list along with Opaque, which decides what can hide the things
 * below it. The results cover two situations: an opaque cover that hides the world, and fills that
 * lie over a visible world.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/desktop/UiLayers.h"
#include "platform/engine/Ui.h"

namespace {

using desktop::UiItem;
using desktop::UiLayers;
using engine::Color;

// Widgets of the whole canvas or of a panel, each with a picture or a plain fill.
struct Widgets {
    // Items hands out pointers into this container, and a deque's emplace_back leaves references
    // to earlier elements valid, where a growing vector would move them.
    std::deque<engine::Image> images;  // components stay where they are made
    std::vector<engine::Rect> rects;
    std::vector<UiItem> items;

    Widgets& Add(bool wholeCanvas, Color colour, const char* sprite = "") {
        return Add(wholeCanvas ? engine::Rect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight}
                               : engine::Rect{0, 0, 600, 400},
                   colour, sprite);
    }
    Widgets& Add(engine::Rect rect, Color colour, const char* sprite) {
        images.emplace_back(sprite).color = colour;
        rects.push_back(rect);
        return *this;
    }
    // Rebuilds the list on each call, matching images and rects by index. The reference returned
    // is to a member, so the next call overwrites what an earlier one gave.
    const std::vector<UiItem>& Items() {
        items.clear();
        for (size_t i = 0; i < images.size(); ++i) {
            UiItem item;
            item.image = &images[i];
            item.rect = rects[i];
            items.push_back(item);
        }
        return items;
    }
};

// Pictures are opaque, but for the panels; plain fills by their alpha.
bool Opaque(const UiItem& item) {
    // An empty sprite name marks a plain fill, opaque from alpha 1 up. For a picture the colour's
    // alpha is not looked at, just the name.
    return item.image->sprite.empty() ? item.image->color.a >= 1 : item.image->sprite != "panel";
}

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kWhite = Color::White();

TEST(UiLayersTest, AnOpaqueCoverHidesWhatLiesUnderItTheWorldToo) {
    Widgets w;
    w.Add(true, kWhite, "menu-background")
        .Add(true, kWhite, "panel")
        .Add(true, kWhite, "loading-background")
        .Add(true, kWhite, "panel");
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    // The topmost opaque cover is the loading background at index 2, so drawing starts there and
    // items 0 and 1 are skipped.
    EXPECT_EQ(layers.first, 2u);
    EXPECT_TRUE(layers.worldHidden);
    EXPECT_FALSE(layers.layered());
}

TEST(UiLayersTest, NothingCoversTheCanvasAndAllIsDrawn) {
    Widgets w;
    w.Add(false, kWhite, "panel").Add(false, kWhite, "panel");
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    EXPECT_EQ(layers.first, 0u);
    EXPECT_FALSE(layers.worldHidden);
    EXPECT_FALSE(layers.layered());
}

TEST(UiLayersTest, BlackDimsOverAnOpaqueCoverDarkenWhatLiesUnderThemInsteadOfBeingDrawn) {
    Widgets w;
    w.Add(true, kWhite, "menu-background")
        .Add(false, kWhite, "panel")
        .Add(true, kDim)
        .Add(false, kWhite, "panel")
        .Add(true, kDim)
        .Add(false, kWhite, "panel");
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    EXPECT_TRUE(layers.layered());
    // With the world hidden there is nothing left for a fill to dim, so both dims are folded into
    // the shades of the items below them.
    EXPECT_FALSE(layers.dim);
    EXPECT_EQ(layers.foldedDims, (std::vector<size_t>{2, 4}));
    // Each dim lets 1 - 0.6 = 0.4 through. Items 0 and 1 lie under both dims, 0.4 x 0.4 = 0.16;
    // items 2 and 3 lie under the one at 4 alone; nothing darkens 4 and 5.
    const std::vector<float> expected{0.16f, 0.16f, 0.4f, 0.4f, 1, 1};
    ASSERT_EQ(layers.shade.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(layers.shade[i], expected[i]) << "item " << i;
}

TEST(UiLayersTest, FillsOverTheWorldAreDrawnOnceAtTheLowestWithTheColourTheyMakeTogether) {
    Widgets w;
    w.Add(true, kDim).Add(false, kWhite, "panel").Add(true, Color{1, 0, 0, 0.5f}).Add(false, kWhite, "panel");
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    EXPECT_FALSE(layers.worldHidden);
    // An assertion that ends the test here, because the next line dereferences dim.
    ASSERT_TRUE(layers.layered());
    EXPECT_EQ(*layers.dim, 0u);
    EXPECT_EQ(layers.foldedDims, std::vector<size_t>{2});
    EXPECT_TRUE(layers.Folded(2));
    EXPECT_FALSE(layers.Folded(1));
    // Through both: 0.4 x 0.5 of what lies under them; the black of the first
    // under the red of the second, 0.5 of red over all.
    EXPECT_FLOAT_EQ(layers.dimColor.a, 0.8f);
    // The colour is not premultiplied: alpha is 1 - 0.4 x 0.5 = 0.8, so red is 0.5 / 0.8 = 0.625
    // and the product gives back 0.5.
    EXPECT_FLOAT_EQ(layers.dimColor.r * layers.dimColor.a, 0.5f);
    EXPECT_FLOAT_EQ(layers.dimColor.g, 0);
    // Over a visible world the shades stay at 1, even for the panel at index 1 that lies under the
    // red fill.
    EXPECT_EQ(layers.shade, std::vector<float>(4, 1));
}

TEST(UiLayersTest, AWidgetWhollyUnderAnOpaqueOneAboveItIsHidden) {
    Widgets w;
    w.Add({0, 0, 500, 300}, kWhite, "advert")      // under the opaque prompt
        .Add({0, 0, 700, 300}, kWhite, "advert")   // wider than it
        .Add({0, 0, 500, 300}, kWhite, "panel")    // under it, see-through
        .Add({0, 0, 600, 400}, kWhite, "")         // the prompt: a plain, opaque fill
        .Add({0, 0, 200, 100}, kWhite, "button");  // over it
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    // Both 500 x 300 widgets fit inside the 600 x 400 prompt, see-through or not. The 700 wide one
    // reaches past it and stays, as does the button above it.
    EXPECT_EQ(layers.hidden, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_FALSE(layers.worldHidden);
}

TEST(UiLayersTest, ADimUnderAnOpaqueCoverIsNotDrawn) {
    Widgets w;
    w.Add(true, kDim).Add(true, kWhite, "loading-background");
    const UiLayers layers = UiLayers::Plan(w.Items(), Opaque);
    EXPECT_EQ(layers.first, 1u);
    EXPECT_FALSE(layers.layered());
}

}  // namespace
