/*
 * Chooses which of three ad networks, AdMob, ironSource or Unity Ads, plays an interstitial or a
 * rewarded video, and passes the outcome of a video to AdManager. A show request starts with the
 * network it names and moves on to the others when that one has nothing ready. Results come back
 * later through subscribed events or, for Unity Ads, through a callback given with the show. Flags
 * tie the two halves together: the show methods raise a "requested" flag that refuses a second
 * show, and the handlers lower it again, so a handler that left its flag up would block later
 * shows.
 */
#include "ads/AdController.h"

#include <cstdio>
#include <string>

#include "ads/AdManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

// Null until a controller awakes and again after the current one is destroyed, so callers have to
// test it.
AdController* AdController::instance = nullptr;

namespace {

const char* Flag(bool value) {
    return value ? "true" : "false";
}

std::string Describe(const ads::IronSourceError& error) {
    return std::to_string(error.code) + " " + error.description;
}

// Uses %g because std::to_string would pad the number: 10 reads "10" here, not "10.000000", and
// 0.5 reads "0.5". With six significant digits the longest results stay well inside 32 characters.
std::string Amount(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", amount);
    return text;
}

// Gives the lines about which network was picked the prefix "ads: ", which sets them apart from
// the dashed lines that report network events.
void Trace(const std::string& decision) {
    engine::Log::Info("ads: " + decision);
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void AdController::Awake() {
    // The controller that awoke last is the current one.
    instance = this;
    // Network events can arrive after a scene change, and their handlers use this object and its
    // flags, so it has to outlive the scene that made it.
    world().DontDestroyOnLoad(gameObject());
    // A missing client is logged and nothing more: the questions at the end of the file answer
    // false for it, which sends a show request on to the next network.
    if (!networks.admob) engine::Log::Error("AdController: no AdMob client is set; AdMob stays unused");
    if (!networks.unity)
        engine::Log::Error("AdController: no Unity Ads client is set; Unity Ads stays unused");
    if (!networks.ironSource)
        engine::Log::Error("AdController: no ironSource client is set; ironSource stays unused");
}

void AdController::OnDestroy() {
    // If another controller has awoken since, the pointer is already that one's and must stay.
    if (instance == this) instance = nullptr;
}

void AdController::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("----------- OnApplicationPause isPaused=") + Flag(paused));
    // Both pausing and resuming are forwarded, with the flag telling which it is.
    if (networks.ironSource) networks.ironSource->OnApplicationPause(paused);
}

void AdController::SubscribeAdmobVideo() {
    // AdmobRewardBasedVideo must be set before this is called, as it is dereferenced without a
    // test. The same object serves every load, so one round of subscriptions is enough; a second
    // would run each handler twice per event.
    ads::RewardBasedVideoAd& video = *AdmobRewardBasedVideo;
    video.onAdLoaded.Subscribe(Guard([] { engine::Log::Info("------ Admob reward based video loaded"); }));
    video.onAdFailedToLoad.Subscribe(Guard([this](const std::string& message) {
        engine::Log::Info("------ Admob reward based video failed to load: " + message);
        AdmobVideoFailedToLoad();
    }));
    // Opening and starting both clear the mark, so a reward earned in an earlier video cannot
    // count for this one.
    video.onAdOpening.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    video.onAdStarted.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    video.onAdRewarded.Subscribe(Guard([this](const ads::Reward& reward) {
        engine::Log::Info("------ Admob reward based video rewarded type=" + reward.type +
                          " amount=" + Amount(reward.amount));
        // The reward is noted here but told to AdManager when the video closes, so that a watched
        // video and an abandoned one are reported from the same place.
        IsVideoRewarded = true;
        AdmobVideoUsed();
    }));
    video.onAdClosed.Subscribe(Guard([this] {
        ReportOutcome(IsVideoRewarded);
        AdmobVideoUsed();
        // The request returns early while IsRequestedAdmobRewardBasedVideo is up, so that flag
        // must be down by now for the next video to load.
        RequestAdmobRewardBasedVideo();
    }));
    video.onAdLeavingApplication.Subscribe(
        Guard([] { engine::Log::Info("------ Admob reward based video left the application"); }));
}

void AdController::SubscribeIronSource() {
    // The ironSource client must be set before this is called. It is one object for both kinds of
    // ad, unlike AdMob, where each interstitial is a new object with its own subscriptions.
    ads::IronSourceClient& s = *networks.ironSource;
    s.onInterstitialAdReady.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource interstitial ready"); }));
    s.onInterstitialAdLoadFailed.Subscribe(Guard([](const ads::IronSourceError& error) {
        engine::Log::Info("----- IronSource interstitial load failed " + Describe(error));
    }));
    s.onInterstitialAdShowSucceeded.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource interstitial show succeeded"); }));
    s.onInterstitialAdShowFailed.Subscribe(Guard([](const ads::IronSourceError& error) {
        engine::Log::Info("----- IronSource interstitial show failed " + Describe(error));
    }));
    s.onInterstitialAdClicked.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource interstitial clicked"); }));
    s.onInterstitialAdOpened.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource interstitial opened"); }));
    s.onInterstitialAdClosed.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource interstitial closed"); }));

    s.onRewardedVideoAdOpened.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    s.onRewardedVideoAdClosed.Subscribe(Guard([this] {
        engine::Log::Info(std::string("----- IronSource Reward video Closed event IsVideoRewarded=") +
                          Flag(IsVideoRewarded));
        // Lowered before the outcome is reported, so that code reacting to the outcome can ask for
        // another video without being refused.
        IsRewardVideoRequested = false;
        ReportOutcome(IsVideoRewarded);
    }));
    s.onRewardedVideoAvailabilityChanged.Subscribe(Guard([](bool available) {
        engine::Log::Info(std::string("----- IronSource Reward video available=") + Flag(available));
    }));
    s.onRewardedVideoAdStarted.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource Reward video started"); }));
    s.onRewardedVideoAdEnded.Subscribe(
        Guard([] { engine::Log::Info("----- IronSource Reward video ended"); }));
    s.onRewardedVideoAdRewarded.Subscribe(Guard([this](const ads::IronSourcePlacement& placement) {
        engine::Log::Info("----- IronSource Reward video rewarded placement=" + placement.name);
        IsRewardVideoRequested = false;
        IsVideoRewarded = true;
    }));
    // No closed event follows a failed show: the show is over here, or every
    // later video would be refused as still running. The player hears what a
    // video that no network has would tell.
    s.onRewardedVideoAdShowFailed.Subscribe(Guard([this](const ads::IronSourceError& error) {
        engine::Log::Info("----- IronSource Reward video show failed " + Describe(error));
        IsRewardVideoRequested = false;
        Toast("Video not ready to display");
    }));
}

// ---------------------------------------------------------------- loads

void AdController::RequestAdmobInterstitial() {
    // One interstitial is held at a time, whether it is loaded or still loading. The failed and
    // closed handlers must drop it, or this test would refuse every later request.
    if (AdmobInterstitial) {
        engine::Log::Info("------ Admob Ad Ready Already(interstitial) so returning");
        return;
    }
    if (!networks.admob) return;
    AdmobInterstitial = networks.admob->CreateInterstitial(AdmobAdUnitID);
    if (!AdmobInterstitial) {
        engine::Log::Error("AdController: AdMob made no interstitial for \"" + AdmobAdUnitID + "\"");
        return;
    }
    // Each handler knows its own object, so that a late event of an old one leaves the current one alone.
    std::weak_ptr<ads::InterstitialAd> which = AdmobInterstitial;
    ads::InterstitialAd& ad = *AdmobInterstitial;
    ad.onAdLoaded.Subscribe(Guard([] { engine::Log::Info("-------- Admob interstitial loaded"); }));
    // The handler captures a weak pointer because the ad holds its own handlers: a shared one
    // would make the ad keep itself alive.
    ad.onAdFailedToLoad.Subscribe(Guard([this, which](const std::string& message) {
        engine::Log::Info("------- Admob HandleFailedToReceiveAd event received with message: " + message);
        // If the ad is gone, lock() gives null and nothing is dropped. Otherwise the temporary
        // shared pointer lives until the call returns, so the ad is not freed in the middle of
        // DropInterstitial.
        DropInterstitial(which.lock().get());
    }));
    ad.onAdOpening.Subscribe(Guard([] { engine::Log::Info("-------- Admob interstitial opening"); }));
    ad.onAdClosed.Subscribe(Guard([this, which] {
        engine::Log::Info("-------- Admob HandleAdClosed event received");
        DropInterstitial(which.lock().get());
    }));
    ad.onAdLeavingApplication.Subscribe(
        Guard([] { engine::Log::Info("-------- Admob interstitial left the application"); }));
    // Loading comes after all the subscriptions, so that even an event raised during the call
    // finds its handler.
    ad.LoadAd(CreateAdRequest());
}

void AdController::DropInterstitial(const ads::InterstitialAd* which) {
    // Compares identity, not state: an event from an ad that has since been replaced carries
    // another address and leaves the current one in place.
    if (!which || AdmobInterstitial.get() != which) return;
    // Destroy has to come before the reset, which gives up the pointer needed to call it.
    AdmobInterstitial->Destroy();
    AdmobInterstitial.reset();
}

void AdController::RequestAdmobRewardBasedVideo() {
    if (IsRequestedAdmobRewardBasedVideo) {
        engine::Log::Info("---- Request Admob Reward based video alreay loaded so returing");
        return;
    }
    if (!AdmobRewardBasedVideo) return;
    // Raised before the load, so that a handler run from inside LoadAd sees the flag up and its
    // own change to it is not overwritten afterwards.
    IsRequestedAdmobRewardBasedVideo = true;
    AdmobRewardBasedVideo->LoadAd(CreateAdRequest(), AdmobRewardID);
}

// ---------------------------------------------------------------- interstitial shows

void AdController::ShowAdmobInterstitial() {
    // Tries AdMob, then ironSource, then Unity Ads if that is enabled. ShowIronSourceInterstitial
    // swaps the first two. In either case one network at most is asked.
    if (AdmobInterstitialLoaded()) {
        ShowLoadedAdmobInterstitial();
    } else if (IsIronSourceInterstitialAvailable()) {
        ShowIronSourceInterstitial();
    } else if (IsEnableUnityInterstital) {
        ShowUnityAd();
    } else {
        Trace("interstitial: none ready");
    }
}

void AdController::ShowIronSourceInterstitial() {
    if (IsIronSourceInterstitialAvailable()) {
        ShowReadyIronSourceInterstitial();
    } else if (AdmobInterstitialLoaded()) {
        ShowLoadedAdmobInterstitial();
    } else if (IsEnableUnityInterstital) {
        ShowUnityAd();
    } else {
        engine::Log::Info("------- Interstital ads not ready to display");
    }
}

void AdController::ShowUnityAd() {
    // Readiness is asked for the default placement, the same one that is shown below.
    if (IsUnityAdRequested || !UnityReady()) {
        Trace("interstitial: none on Unity Ads");
        return;
    }
    Trace("interstitial shown on Unity Ads");
    // Raised before Show because the callback lowers it: were the callback to run inside Show,
    // raising it afterwards would leave it up and block every later Unity interstitial.
    IsUnityAdRequested = true;
    networks.unity->Show(ads::kUnityDefaultPlacement,
                         Guard([this](ads::ShowResult result) { AdCallbackhandler(result); }));
}

void AdController::AdCallbackhandler(ads::ShowResult result) {
    IsUnityAdRequested = false;
    switch (result) {
        case ads::ShowResult::Finished:
            engine::Log::Info("-------- Unity Interstitial Ads finished");
            break;
        case ads::ShowResult::Skipped:
            engine::Log::Info("-------- Unity Interstitial Ads skipped");
            break;
        case ads::ShowResult::Failed:
            engine::Log::Info("-------- Unity Interstitial Ads Failed trying to call other ads");
            // A failed show falls back in the order AdMob, then ironSource. Finished and skipped
            // shows need nothing more, as an interstitial has no reward to report.
            if (AdmobInterstitialLoaded()) {
                ShowLoadedAdmobInterstitial();
            } else if (IsIronSourceInterstitialAvailable()) {
                ShowIronSourceInterstitial();
            } else {
                engine::Log::Info("-------- Unity Ads Failed");
            }
            break;
    }
}

void AdController::ShowLoadedAdmobInterstitial() {
    // Callers must have checked AdmobInterstitialLoaded first, because the pointer is used
    // untested here. The ironSource and video counterparts rely on their own checks in the same
    // way.
    Trace("interstitial shown on AdMob");
    AdmobInterstitial->Show();
}

void AdController::ShowReadyIronSourceInterstitial() {
    Trace("interstitial shown on ironSource");
    networks.ironSource->ShowInterstitial();
}

// ---------------------------------------------------------------- rewarded-video shows

void AdController::ShowAdmobRewardBasedVideo() {
    // IsRewardVideoRequested is shared by the three networks, so a video requested from one also
    // holds back requests to the others.
    if (IsRewardVideoRequested) {
        engine::Log::Info("-------- ShowAdmobRewardBasedVideo is returning ISRewardVideoRequested true");
        return;
    }
    if (AdmobVideoLoaded()) {
        IsRewardVideoRequested = true;
        ShowLoadedAdmobVideo();
    } else if (IsIronSourceRewardVideoAvailable()) {
        IsRewardVideoRequested = true;
        ShowAvailableIronSourceVideo();
    } else if (IsEnableUnityReward) {
        // The flag is left down on this branch: ShowUnityRewardedVideoAd refuses when it is up,
        // and raises it itself.
        ShowUnityRewardedVideoAd();
    } else {
        Toast("--------- Video not ready to display");
    }
}

void AdController::ShowIronSourceRewardVideo() {
    if (IsRewardVideoRequested) {
        engine::Log::Info("-------- ShowIronSourceRewardVideo is returning ISRewardVideoRequested true");
        return;
    }
    if (IsIronSourceRewardVideoAvailable()) {
        IsRewardVideoRequested = true;
        ShowAvailableIronSourceVideo();
    } else if (AdmobVideoLoaded()) {
        IsRewardVideoRequested = true;
        ShowLoadedAdmobVideo();
    } else if (IsEnableUnityReward) {
        ShowUnityRewardedVideoAd();
    } else {
        Toast("Video not ready to display");
    }
}

// Unity Ads answers every show, so it is asked without a readiness check: a
// video it cannot play comes back as failed and falls back from there.
void AdController::ShowUnityRewardedVideoAd() {
    if (IsRewardVideoRequested) {
        engine::Log::Info("-------- ShowUnityRewardedVideoAd is returning ISRewardVideoRequested true");
        return;
    }
    if (IsUnityVideoRequested || !networks.unity) return;
    Trace("video shown on Unity Ads");
    // Two flags go up: this one for Unity Ads alone, the next for videos on any network. Both
    // precede Show, since the callback lowers both.
    IsUnityVideoRequested = true;
    IsRewardVideoRequested = true;
    networks.unity->Show(UnityPlacementId,
                         Guard([this](ads::ShowResult result) { VideoAdCallbackhandler(result); }));
}

void AdController::VideoAdCallbackhandler(ads::ShowResult result) {
    // Both flags are lowered before the result is handled, so that code told of the outcome can
    // start another video.
    IsUnityVideoRequested = false;
    IsRewardVideoRequested = false;
    switch (result) {
        case ads::ShowResult::Finished:
            // The result itself says whether the video was watched to the end, so IsVideoRewarded,
            // which the AdMob and ironSource events use, plays no part here.
            ReportOutcome(true);
            break;
        case ads::ShowResult::Skipped:
            ReportOutcome(false);
            break;
        case ads::ShowResult::Failed:
            // The substitute reports its own outcome when it closes; this show reports none.
            engine::Log::Info("-------- Unity Reward Ads Failed trying to call other ads");
            if (IsIronSourceRewardVideoAvailable()) {
                ShowAvailableIronSourceVideo();
            } else if (AdmobVideoLoaded()) {
                ShowLoadedAdmobVideo();
            } else {
                Toast("Video not ready to display");
            }
            break;
    }
}

void AdController::ShowLoadedAdmobVideo() {
    Trace("video shown on AdMob");
    AdmobRewardBasedVideo->Show();
}

void AdController::ShowAvailableIronSourceVideo() {
    Trace("video shown on ironSource");
    networks.ironSource->ShowRewardedVideo();
}

// ---------------------------------------------------------------- questions and helpers

bool AdController::IsIronSourceInterstitialAvailable() const {
    // A client that is not set counts as having nothing ready; the && keeps it from being
    // dereferenced.
    return networks.ironSource && networks.ironSource->IsInterstitialReady();
}

bool AdController::IsIronSourceRewardVideoAvailable() const {
    return networks.ironSource && networks.ironSource->IsRewardedVideoAvailable();
}

bool AdController::AdmobInterstitialLoaded() const {
    // False both when no interstitial is held and when the one held is still loading.
    return AdmobInterstitial && AdmobInterstitial->IsLoaded();
}

bool AdController::AdmobVideoLoaded() const {
    return AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded();
}

bool AdController::UnityReady() const {
    // Covers the default placement, which interstitials use, and says nothing about
    // UnityPlacementId, which rewarded videos use.
    return networks.unity && networks.unity->IsReady(ads::kUnityDefaultPlacement);
}

void AdController::ReportOutcome(bool rewarded) {
    // Without an AdManager the outcome is dropped, not kept for later; a toast is dropped in the
    // same way.
    if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(rewarded);
}

void AdController::Toast(const std::string& text) {
    if (AdManager::instance) AdManager::instance->ShowToast(text);
}
