#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/ads/AdMobClient.h"
#include "platform/services/ads/IronSourceClient.h"
#include "platform/services/ads/UnityAdsClient.h"

namespace adstest {

inline constexpr float kFrame = 0.25f;  // exact in binary, so game time lands on whole delays

using Page = AdManager::PageType;
using Thanks = AdManager::RewardDescType;
using Reward = AdManager::RewardType;

// What the game asked of the networks, in order, once plain and once with the
// game time of the call ("201 ironsource interstitial show").
struct CallLog {
    const engine::Time* clock = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> timed;

    void Note(std::string what) {
        char at[32];
        std::snprintf(at, sizeof at, "%g ", clock ? clock->time : 0.0);
        timed.push_back(at + what);
        calls.push_back(std::move(what));
    }
    void Clear() {
        calls.clear();
        timed.clear();
    }
};

// Networks that answer as the test tells them: readiness is a field, and the
// test raises each event itself.
class FakeInterstitial : public ads::InterstitialAd {
public:
    explicit FakeInterstitial(CallLog& log) : log_(log) {}
    void LoadAd(const ads::AdRequest&) override { log_.Note("admob interstitial load"); }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override { log_.Note("admob interstitial show"); }
    void Destroy() override { destroyed = true; }
    bool loaded = false;
    bool destroyed = false;

private:
    CallLog& log_;
};

class FakeVideo : public ads::RewardBasedVideoAd {
public:
    explicit FakeVideo(CallLog& log) : log_(log) {}
    void LoadAd(const ads::AdRequest&, std::string_view adUnitId) override {
        log_.Note("admob video load " + std::string(adUnitId));
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override { log_.Note("admob video show"); }
    bool loaded = false;

private:
    CallLog& log_;
};

class FakeAdMob : public ads::AdMobClient {
public:
    explicit FakeAdMob(CallLog& log) : video(log), log_(log) {}
    void Initialize(std::string_view appId) override { initializedWith = appId; }
    std::shared_ptr<ads::InterstitialAd> CreateInterstitial(std::string_view) override {
        log_.Note("admob interstitial create");
        interstitials.push_back(std::make_shared<FakeInterstitial>(log_));
        return interstitials.back();
    }
    ads::RewardBasedVideoAd& rewardBasedVideo() override { return video; }
    FakeInterstitial& last() { return *interstitials.back(); }

    std::string initializedWith;
    FakeVideo video;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;

private:
    CallLog& log_;
};

class FakeUnity : public ads::UnityAdsClient {
public:
    explicit FakeUnity(CallLog& log) : log_(log) {}
    bool isSupported() const override { return supported; }
    void Initialize(std::string_view gameId) override { initializedWith = gameId; }
    bool IsReady(std::string_view) const override { return ready; }
    void Show(std::string_view placementId, ShowCallback onResult) override {
        log_.Note("unity show " + std::string(placementId));
        pending.push_back(std::move(onResult));
    }
    // Ends the oldest show with `result`.
    void End(ads::ShowResult result) {
        ASSERT_FALSE(pending.empty());
        ShowCallback callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(result);
    }

    bool supported = true;
    bool ready = false;
    std::string initializedWith;
    std::vector<ShowCallback> pending;

private:
    CallLog& log_;
};

class FakeIronSource : public ads::IronSourceClient {
public:
    explicit FakeIronSource(CallLog& log) : log_(log) {}
    void Init(std::string_view appKey, ads::IronSourceAdUnit unit) override {
        inits.push_back(std::string(appKey) +
                        (unit == ads::IronSourceAdUnit::RewardedVideo ? " video" : " interstitial"));
    }
    void ShouldTrackNetworkState(bool track) override { tracking = track; }
    void ValidateIntegration() override { log_.Note("ironsource validate"); }
    void OnApplicationPause(bool paused) override {
        log_.Note(paused ? "ironsource paused" : "ironsource resumed");
    }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override { log_.Note("ironsource interstitial load"); }
    void ShowInterstitial() override { log_.Note("ironsource interstitial show"); }
    bool IsRewardedVideoAvailable() const override { return videoAvailable; }
    void ShowRewardedVideo() override { log_.Note("ironsource video show"); }

    bool interstitialReady = false;
    bool videoAvailable = false;
    bool tracking = false;
    std::vector<std::string> inits;

private:
    CallLog& log_;
};

// The kit's long-lived objects as the boot scene wires them: one object with
// the manager, the adapter and the callbacks (and the loading overlay under
// it), and the coins popup on its own object with its panel, texts and close
// button. Called inside a scene build, so every field is set before anything wakes.
struct Kit {
    AdManager* manager = nullptr;
    AdController* controller = nullptr;
    CallbacksController* callbacks = nullptr;
    CoinsAddedPopUp* popup = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* popupPanel = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::Text* desc = nullptr;
    engine::Text* rewardDesc = nullptr;
};

inline Kit BuildKit(engine::World& world, AdController::AdNetworks networks) {
    Kit kit;
    engine::GameObject& root = world.CreateObject("Kit");
    kit.loading = &world.CreateObject("Loading", &root);
    kit.manager = &root.AddComponent<AdManager>();
    kit.manager->Loading = kit.loading;
    kit.manager->AllCommonUrl = "file:remote/allcomman.xml";
    kit.manager->WelcomeGiftReward = 250;
    kit.manager->RewardToWatchAnotherVideo = 50;
    kit.controller = &root.AddComponent<AdController>();
    kit.controller->networks = networks;
    kit.controller->AdmobAdUnitID = "admob-app";
    kit.controller->AdmobRewardID = "admob-video";
    kit.controller->UnityGameID = "unity-game";
    kit.callbacks = &root.AddComponent<CallbacksController>();

    engine::GameObject& popupObject = world.CreateObject("CoinsAddedPopUp");
    kit.popupPanel = &world.CreateObject("PopUp", &popupObject);
    kit.desc = &world.CreateObject("Desc", kit.popupPanel).AddComponent<engine::Text>("Welcome!");
    kit.rewardDesc = &world.CreateObject("RewardDesc", kit.popupPanel).AddComponent<engine::Text>();
    kit.closeButton = &world.CreateObject("Close", kit.popupPanel);
    kit.closeButton->AddComponent<engine::Button>();
    kit.popup = &popupObject.AddComponent<CoinsAddedPopUp>();
    kit.popup->PopUp = kit.popupPanel;
    kit.popup->CloseBtn = kit.closeButton;
    kit.popup->Desc = kit.desc;
    kit.popup->RewardDesc = kit.rewardDesc;
    return kit;
}

// One run of the game over a saved store: a world whose boot scene (build
// position 0) holds the kit over fake networks, and an empty menu (position
// 1). `beforeWake` sets fields as a scene would, before anything wakes.
class AdsRun : public Kit {
public:
    explicit AdsRun(prefs::Store& store, std::function<void(AdsRun&)> beforeWake = {})
        : world(store, app), beforeWake_(std::move(beforeWake)) {
        log.clock = &world.time();
        world.RegisterScene("Boot", 0, [this](engine::World&) {
            static_cast<Kit&>(*this) = BuildKit(world, {&admob, &unity, &ironSource});
            if (beforeWake_) beforeWake_(*this);
        });
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.OnSceneLoaded([this](const engine::Scene& scene) { loadedScenes.push_back(scene.name()); });
        world.LoadScene(0);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Frames until the game clock reads `seconds`.
    void RunUntil(double seconds) {
        while (world.time().time + 1e-9 < seconds)
            world.Step(kFrame);
    }
    double Now() const { return world.time().time; }
    std::string Scene() const { return world.activeScene().name(); }
    prefs::Store& store() { return world.prefs(); }

    // Every network ready with an interstitial, Unity Ads allowed.
    void EverythingReady() {
        controller->RequestAdmobInterstitial();
        admob.last().loaded = true;
        ironSource.interstitialReady = true;
        unity.ready = true;
        controller->IsEnableUnityInterstital = true;
        log.Clear();
    }

    CallLog log;  // before the networks and the world: both write to it until they are gone
    FakeAdMob admob{log};
    FakeUnity unity{log};
    FakeIronSource ironSource{log};
    engine::ScriptedApplication app;
    engine::World world;
    std::vector<std::string> loadedScenes;

private:
    std::function<void(AdsRun&)> beforeWake_;
};

// A test over one run at a time; a test may start further runs on the same store.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() { engine::Log::SetStderrEnabled(false); }
    ~AdsTest() override { engine::Log::SetStderrEnabled(true); }

    // Ends the current run, if any, and starts the next on the same store.
    AdsRun& StartRun(std::function<void(AdsRun&)> beforeWake = {}) {
        run.reset();
        run = std::make_unique<AdsRun>(store, std::move(beforeWake));
        return *run;
    }
    size_t Count(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : sink.Lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    engine::CapturingSink sink;
    prefs::MemoryStore store;
    std::unique_ptr<AdsRun> run;
};

}  // namespace adstest
