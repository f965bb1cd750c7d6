#include <cmath>

#include "AdsFixture.h"
#include "platform/services/ads/SimulatedAdNetworks.h"
#include "progress/Keys.h"

namespace adstest {
namespace {

// The kit over the simulated networks, driven the way the front end drives a
// frame: the networks tick on real time, then the world steps.
class AdControllerSimulated : public ::testing::Test {
protected:
    AdControllerSimulated() {
        engine::Log::SetStderrEnabled(false);
        world.RegisterScene("Boot", 0, [this](engine::World&) {
            kit = BuildKit(world, {&networks.admob(), &networks.unity(), &networks.ironSource()});
        });
        world.LoadScene(0);
        Run(kFrame);
    }
    ~AdControllerSimulated() override { engine::Log::SetStderrEnabled(true); }

    void Run(double seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) {
            networks.Tick(kFrame);
            world.Step(kFrame);
        }
    }
    bool AdvertisementShown() const {
        engine::GameObject* ad = world.Find("Advertisement");
        return ad && ad->activeInHierarchy();
    }

    engine::CapturingSink sink;
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    ads::SimulatedAdNetworks networks{world};
    Kit kit;
};

TEST_F(AdControllerSimulated, AWatchedAdmobVideoPaysAndTheNextOneLoads) {
    kit.manager->RotationVideoAdsList = {2};
    kit.manager->SetInitialAdIndex();
    kit.manager->RequestRewardVideo();
    Run(2);

    kit.manager->ShowRewardVideo(500, Reward::Coins);
    Run(1);
    ASSERT_TRUE(AdvertisementShown());
    Run(31);

    EXPECT_FALSE(AdvertisementShown());
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 500);
    EXPECT_TRUE(kit.popup->gameObject().activeSelf());
    EXPECT_EQ(kit.desc->text, "Thank you for Watching!");
    EXPECT_TRUE(kit.controller->IsRequestedAdmobRewardBasedVideo);
    EXPECT_FALSE(kit.controller->IsRewardVideoRequested);
}

// ironSource (the third network) reports a failed show of a rewarded video and nothing after it:
// the show is over then, so the next video is not refused as still running.
TEST_F(AdControllerSimulated, AFailedIronSourceVideoShowLetsTheNextVideoPlay) {
    kit.manager->RotationVideoAdsList = {1};
    kit.manager->SetInitialAdIndex();
    kit.manager->RequestRewardVideo();
    Run(2);
    ASSERT_EQ(networks.networks()[2]->SetKnob("show_failure", "on"), "");
    kit.manager->ShowRewardVideo(500, Reward::Coins);
    Run(1);
    EXPECT_FALSE(AdvertisementShown());
    EXPECT_FALSE(kit.controller->IsRewardVideoRequested);
    EXPECT_TRUE(sink.Contains("Video not ready to display")) << "the player is told";

    ASSERT_EQ(networks.networks()[2]->SetKnob("show_failure", "off"), "");
    kit.manager->ShowRewardVideo(500, Reward::Coins);
    Run(1);
    EXPECT_TRUE(AdvertisementShown());
    Run(31);
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 500);
}

TEST_F(AdControllerSimulated, TheMissionsLoadShowsOnLevelComplete) {
    kit.manager->RunActions(Page::InGame, 1, 0);
    Run(2);
    ASSERT_TRUE(kit.controller->IsIronSourceInterstitialAvailable());

    kit.manager->RunActions(Page::LC, 1, 0);
    Run(1);

    EXPECT_TRUE(AdvertisementShown());
    EXPECT_TRUE(sink.Contains("ads: interstitial shown on ironSource"));
}

}  // namespace
}  // namespace adstest
