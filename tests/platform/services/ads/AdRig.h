/*
 * Builds a small game around the simulated advertising networks and records what the game hears as
 * plain text lines, so a test can compare a whole exchange with one list. The constructor makes
 * the game object, initialises AdMob and subscribes to the AdMob video and ironSource events;
 * Unity and ironSource start when a test asks for them. After a show is requested, Run moves the
 * networks and the world forward in quarter-second frames, and the subscribers and the game
 * component append to the shared journal. The screen helpers read the advertisement from the
 * world's objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/ads/SimulatedAdNetworks.h"

namespace adstest {

inline constexpr float kFrame = 0.25f;  // real seconds per frame; exact in binary, so counts stay exact

// A component of the game: counts its frames and writes what the application
// tells it into the journal.
class GamePiece : public engine::Component {
public:
    // Keeps a reference, so the journal must outlive the component.
    explicit GamePiece(std::vector<std::string>& journal) : journal_(journal) {}
    // Stands still while the world is suspended, which is how tests see that the game was held.
    int updates = 0;

protected:
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override {
        journal_.push_back(paused ? "pause true" : "pause false");
    }

private:
    std::vector<std::string>& journal_;
};

// One world with the three simulated networks; every event of every client
// goes into one journal, in the order the game receives it.
class AdRig {
public:
    AdRig() {
        engine::Log::SetStderrEnabled(false);
        // The world owns the component. It exists before a test begins, so pauses from the first
        // show on are recorded.
        game = &world.CreateObject("Game").AddComponent<GamePiece>(journal);
        admob.Initialize("ca-app-pub-0000000000000000~0000000000");
        WireAdMobVideo();
        // Subscribed before Init is called, so the events of loading are heard too.
        WireIronSource();
    }
    ~AdRig() { engine::Log::SetStderrEnabled(true); }
    AdRig(const AdRig&) = delete;
    AdRig& operator=(const AdRig&) = delete;

    // Real time passes as the front end passes it: the networks tick, then the
    // world steps (and does nothing while suspended).
    void Run(double seconds) {
        // Rounds to whole frames: 3.25 s gives 13 and 0.1 s gives none. The networks tick first,
        // so an advertisement that opens in a frame suspends the world before that frame's step,
        // and the game gets no update from it.
        for (long i = std::lround(seconds / kFrame); i > 0; --i) {
            networks.Tick(kFrame);
            world.Step(kFrame);
        }
    }
    // Passes on the network's own answer, which is empty when the knob was accepted. A service
    // name that matches none yields a message, so a misspelt name fails a test that expects the
    // empty answer.
    std::string Knob(std::string_view service, std::string_view knob, std::string_view value) {
        for (ads::SimulatedNetwork* network : networks.networks()) {
            if (network->service() == service) return network->SetKnob(knob, value);
        }
        return "no network " + std::string(service);
    }
    // The same knob on all three networks.
    void KnobEverywhere(std::string_view knob, std::string_view value) {
        for (ads::SimulatedNetwork* network : networks.networks())
            EXPECT_EQ(network->SetKnob(knob, value), "");
    }

    // Set-up the game would do.
    std::shared_ptr<ads::InterstitialAd> MakeInterstitial() {
        // Each call replaces the pointer kept here. The handlers capture the rig's address, so the
        // rig must stay where it is; copying is deleted.
        interstitial = admob.CreateInterstitial("ca-app-pub-0000000000000000/1111111111");
        ads::InterstitialAd& ad = *interstitial;
        ad.onAdLoaded.Subscribe([this] { Note("admob interstitial loaded"); });
        ad.onAdFailedToLoad.Subscribe([this](std::string m) { Note("admob interstitial failed " + m); });
        ad.onAdOpening.Subscribe([this] { Note("admob interstitial opening"); });
        ad.onAdClosed.Subscribe([this] { Note("admob interstitial closed"); });
        ad.onAdLeavingApplication.Subscribe([this] { Note("admob interstitial leaving"); });
        return interstitial;
    }
    void LoadAdMobVideo() { admob.rewardBasedVideo().LoadAd({}, "ca-app-pub-0000000000000000/2222222222"); }
    void InitUnity() { unity.Initialize("1234567"); }
    void InitIronSource(ads::IronSourceAdUnit unit) { ironSource.Init("85460dcd", unit); }
    void ShowUnity(std::string_view placement) {
        // The callback belongs to this one show, unlike the subscriptions to the other two
        // networks. A result other than Finished or Skipped is noted as a failure.
        unity.Show(placement, [this](ads::ShowResult result) {
            Note(result == ads::ShowResult::Finished  ? "unity finished"
                 : result == ads::ShowResult::Skipped ? "unity skipped"
                                                      : "unity failed");
        });
    }
    // Every rewarded video and interstitial loaded, and the journal emptied.
    void LoadEverything() {
        // The requests go out together and share one wait. ironSource is initialised once per
        // unit, and its interstitial needs a load call as well, while its rewarded video does not.
        MakeInterstitial()->LoadAd({});
        LoadAdMobVideo();
        InitUnity();
        InitIronSource(ads::IronSourceAdUnit::RewardedVideo);
        InitIronSource(ads::IronSourceAdUnit::Interstitial);
        ironSource.LoadInterstitial();
        // This is the first network's latency, so it has to be long enough for the other two as
        // well. Run rounds it to whole frames.
        Run(networks.networks()[0]->settings().latency);
        journal.clear();
    }

    // The screen.
    engine::GameObject* Advertisement() const { return world.Find("Advertisement"); }
    // The object stays in the world, hidden, after a show, so finding it is not enough; it must
    // also be active.
    bool AdShown() const { return Advertisement() && Advertisement()->activeInHierarchy(); }
    // A missing child reads as (none), so a comparison fails instead of dereferencing null. A
    // child that is found must carry a Text.
    std::string Label(std::string_view child) const {
        engine::GameObject* object = world.Find("Advertisement/" + std::string(child));
        return object ? object->GetComponent<engine::Text>()->text : "(none)";
    }
    // Null when there is no such child, so a caller that presses the result directly relies on an
    // advertisement having been shown.
    engine::Button* ButtonAt(std::string_view child) const {
        engine::GameObject* object = world.Find("Advertisement/" + std::string(child));
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }

    std::vector<std::string> journal;  // before the world: its teardown may still write
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    // The world uses store and app, and networks uses the world, so the order of declaration is
    // the order of need. Destruction runs backwards and takes the networks down before the world.
    engine::World world{store, app};
    ads::SimulatedAdNetworks networks{world};
    // These three refer into networks, so they must be declared after it.
    ads::AdMobClient& admob = networks.admob();
    ads::UnityAdsClient& unity = networks.unity();
    ads::IronSourceClient& ironSource = networks.ironSource();
    std::shared_ptr<ads::InterstitialAd> interstitial;  // the last one made
    GamePiece* game = nullptr;

private:
    void Note(std::string line) { journal.push_back(std::move(line)); }
    // Code, space, description: error 509 becomes "509 No ads to show".
    static std::string Describe(const ads::IronSourceError& e) {
        return std::to_string(e.code) + " " + e.description;
    }

    void WireAdMobVideo() {
        ads::RewardBasedVideoAd& video = admob.rewardBasedVideo();
        video.onAdLoaded.Subscribe([this] { Note("admob video loaded"); });
        video.onAdFailedToLoad.Subscribe([this](std::string m) { Note("admob video failed " + m); });
        video.onAdOpening.Subscribe([this] { Note("admob video opening"); });
        video.onAdStarted.Subscribe([this] { Note("admob video started"); });
        // The cast makes the amount print as a whole number: 10 coins give "rewarded coins 10",
        // whereas to_string on a floating value would add six decimals.
        video.onAdRewarded.Subscribe([this](ads::Reward r) {
            Note("admob video rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
        video.onAdClosed.Subscribe([this] { Note("admob video closed"); });
        video.onAdLeavingApplication.Subscribe([this] { Note("admob video leaving"); });
    }

    void WireIronSource() {
        ads::IronSourceClient& s = ironSource;
        s.onInterstitialAdReady.Subscribe([this] { Note("ironsource interstitial ready"); });
        s.onInterstitialAdLoadFailed.Subscribe(
            [this](ads::IronSourceError e) { Note("ironsource interstitial load failed " + Describe(e)); });
        s.onInterstitialAdShowSucceeded.Subscribe([this] { Note("ironsource interstitial show succeeded"); });
        s.onInterstitialAdShowFailed.Subscribe(
            [this](ads::IronSourceError e) { Note("ironsource interstitial show failed " + Describe(e)); });
        s.onInterstitialAdClicked.Subscribe([this] { Note("ironsource interstitial clicked"); });
        s.onInterstitialAdOpened.Subscribe([this] { Note("ironsource interstitial opened"); });
        s.onInterstitialAdClosed.Subscribe([this] { Note("ironsource interstitial closed"); });
        s.onRewardedVideoAdOpened.Subscribe([this] { Note("ironsource video opened"); });
        s.onRewardedVideoAdClosed.Subscribe([this] { Note("ironsource video closed"); });
        // One event carries both directions: false when a show takes the loaded video, true when
        // the next one has loaded.
        s.onRewardedVideoAvailabilityChanged.Subscribe([this](bool available) {
            Note(available ? "ironsource video available" : "ironsource video gone");
        });
        s.onRewardedVideoAdStarted.Subscribe([this] { Note("ironsource video started"); });
        s.onRewardedVideoAdEnded.Subscribe([this] { Note("ironsource video ended"); });
        s.onRewardedVideoAdRewarded.Subscribe(
            [this](ads::IronSourcePlacement p) { Note("ironsource video rewarded " + p.name); });
        s.onRewardedVideoAdShowFailed.Subscribe(
            [this](ads::IronSourceError e) { Note("ironsource video show failed " + Describe(e)); });
    }
};

using Journal = std::vector<std::string>;

}  // namespace adstest
