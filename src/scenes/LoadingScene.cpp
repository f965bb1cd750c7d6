/*
 * Builds the loading screen and hands the Loading component the two widgets that show progress,
 * the bar and the percentage text. The bar is a child of a track of equal size, so the unfilled
 * part shows the track's darker colour.
 */
#include "scenes/LoadingScene.h"

#include "frontend/Loading.h"
#include "scenes/UiBuild.h"

namespace {

using namespace uibuild;

constexpr engine::Vec2 kBarSize{800, 36};
constexpr engine::Color kTrack{0.1f, 0.1f, 0.12f, 0.9f};
constexpr engine::Color kFill{0.95f, 0.7f, 0.2f, 1};

}  // namespace

void BuildLoadingScene(engine::World& world) {
    Loading& loading = world.CreateObject("Loading").AddComponent<Loading>();
    engine::GameObject& canvas = uibuild::Canvas(world, "Canvas");
    uibuild::Picture(world, canvas, "Background", {0, 0}, kFullScreen, "loading-background");
    uibuild::Label(world, canvas, "Title", {0, 120}, {800, 90}, "LOADING MISSION", 56);
    engine::GameObject& track =
        uibuild::Picture(world, canvas, "LoadingTrack", {0, -150}, kBarSize, "", kTrack).gameObject();
    loading.LoadingBar = &uibuild::Picture(world, track, "LoadingBar", {0, 0}, kBarSize, "", kFill);
    // Starts empty to agree with the "0%" the label is built with.
    loading.LoadingBar->fillAmount = 0;
    loading.loadingText = &uibuild::Label(world, canvas, "LoadingText", {0, -210}, {200, 50}, "0%", 32);
}
