/*
 * Loads and shows ads from each network on request and reports the outcome in the log or as a
 * toast. The inherited Start calls the two Subscribe methods, whose handlers then keep the shared
 * flags up to date as the networks answer. Loads and shows test those flags first, so a repeated
 * press does not start a second request, and the closing or result events release them. AdManager
 * is used for toasts and for the result of a Unity rewarded video.
 */
#include "ads/AdsDisplayCheck.h"

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

AdsDisplayCheck* AdsDisplayCheck::instance = nullptr;

namespace {

void Trace(const std::string& what) {
    engine::Log::Info("adscheck: " + what);
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void AdsDisplayCheck::Awake() {
    // The latest page to wake becomes the current one, which is why OnDestroy clears the pointer
    // only if it still refers to the page being destroyed.
    instance = this;
    if (!networks.admob || !networks.unity || !networks.ironSource)
        engine::Log::Error("AdsDisplayCheck: the three network clients must be set in the scene");
}

void AdsDisplayCheck::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The clients outlive the page, so every handler does nothing once it is gone.
void AdsDisplayCheck::SubscribeAdmobVideo() {
    // Start sets this pointer just before it calls here, so the method must not be called earlier.
    ads::RewardBasedVideoAd& video = *AdmobRewardBasedVideo;
    video.onAdLoaded.Subscribe(Guard([] { Trace("AdMob video loaded"); }));
    video.onAdFailedToLoad.Subscribe(Guard([this](const std::string& message) {
        Trace("AdMob video failed to load: " + message);
        AdmobVideoFailedToLoad();
    }));
    // Cleared as each video begins, so that the value logged on closing belongs to this video and
    // not to the one before.
    video.onAdOpening.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    video.onAdStarted.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    video.onAdRewarded.Subscribe(Guard([this](const ads::Reward&) {
        IsVideoRewarded = true;
        AdmobVideoUsed();
    }));
    video.onAdClosed.Subscribe(Guard([this] {
        Trace(std::string("AdMob video closed, rewarded ") + (IsVideoRewarded ? "true" : "false"));
        // Must come before the new request: it clears IsRequestedAdmobRewardBasedVideo, without
        // which RequestAdmobRewardBasedVideo would return at once and no next video would load.
        AdmobVideoUsed();
        RequestAdmobRewardBasedVideo();
    }));
}

void AdsDisplayCheck::SubscribeIronSource() {
    ads::IronSourceClient& s = *networks.ironSource;
    s.onInterstitialAdReady.Subscribe(Guard([] { Trace("ironSource interstitial ready"); }));
    s.onInterstitialAdLoadFailed.Subscribe(Guard([](const ads::IronSourceError& error) {
        Trace("ironSource interstitial load failed " + std::to_string(error.code) + " " + error.description);
    }));
    s.onInterstitialAdClosed.Subscribe(Guard([] { Trace("ironSource interstitial closed"); }));
    s.onRewardedVideoAdOpened.Subscribe(Guard([this] { IsVideoRewarded = false; }));
    s.onRewardedVideoAdRewarded.Subscribe(Guard([this](const ads::IronSourcePlacement&) {
        IsRewardVideoRequested = false;
        IsVideoRewarded = true;
    }));
    // A video closed early brings no reward event, so the show flag has to be released here as
    // well.
    s.onRewardedVideoAdClosed.Subscribe(Guard([this] {
        Trace(std::string("ironSource video closed, rewarded ") + (IsVideoRewarded ? "true" : "false"));
        IsRewardVideoRequested = false;
    }));
}

// ---------------------------------------------------------------- loads

void AdsDisplayCheck::RequestAdmobInterstitial() {
    // A held interstitial blocks a new one whether it is still loading or ready; the drop handler
    // below frees the place when it fails or closes.
    if (AdmobInterstitial) {
        Trace("AdMob interstitial already loading or loaded");
        return;
    }
    if (!networks.admob) return;
    AdmobInterstitial = networks.admob->CreateInterstitial(AdmobAdUnitID);
    if (!AdmobInterstitial) return;
    // The handlers are stored in the ad itself, so a shared pointer captured in them would keep
    // the ad alive through its own handlers.
    std::weak_ptr<ads::InterstitialAd> which = AdmobInterstitial;
    auto drop = [this, which] {
        // The first test ignores an event from an ad that has since been replaced. The second is
        // needed because, once the ad is gone, both sides are null and compare equal, and Destroy
        // would be called on null.
        if (which.lock() != AdmobInterstitial || !AdmobInterstitial) return;
        AdmobInterstitial->Destroy();
        AdmobInterstitial.reset();
    };
    AdmobInterstitial->onAdLoaded.Subscribe(Guard([] { Trace("AdMob interstitial loaded"); }));
    AdmobInterstitial->onAdFailedToLoad.Subscribe(Guard([drop](const std::string& message) {
        Trace("AdMob interstitial failed to load: " + message);
        drop();
    }));
    AdmobInterstitial->onAdClosed.Subscribe(Guard([drop] {
        Trace("AdMob interstitial closed");
        drop();
    }));
    AdmobInterstitial->LoadAd(AdController::CreateAdRequest());
}

void AdsDisplayCheck::RequestAdmobRewardBasedVideo() {
    if (IsRequestedAdmobRewardBasedVideo) {
        Trace("AdMob video already asked for");
        return;
    }
    if (!AdmobRewardBasedVideo) return;
    // Set before the load, so that a failure reported from within LoadAd can clear it again and is
    // not overwritten afterwards.
    IsRequestedAdmobRewardBasedVideo = true;
    AdmobRewardBasedVideo->LoadAd(AdController::CreateAdRequest(), AdmobRewardID);
}

// ---------------------------------------------------------------- interstitial shows

void AdsDisplayCheck::ShowAdmobInterstitial() {
    if (AdmobInterstitial && AdmobInterstitial->IsLoaded()) {
        AdmobInterstitial->Show();
    } else {
        Toast("Admob ad not ready to display");
    }
}

void AdsDisplayCheck::ShowIronSourceInterstitial() {
    if (networks.ironSource && networks.ironSource->IsInterstitialReady()) {
        networks.ironSource->ShowInterstitial();
    } else {
        Toast("Ironsource ad not ready to display");
    }
}

void AdsDisplayCheck::ShowUnityAd() {
    if (IsUnityAdRequested) return;
    if (!networks.unity || !networks.unity->IsReady(ads::kUnityDefaultPlacement)) {
        Toast("Unity Ads Failed");
        return;
    }
    // Set before Show for the same reason: AdCallbackhandler clears it, even if the result arrives
    // during the call.
    IsUnityAdRequested = true;
    networks.unity->Show(ads::kUnityDefaultPlacement,
                         Guard([this](ads::ShowResult result) { AdCallbackhandler(result); }));
}

void AdsDisplayCheck::AdCallbackhandler(ads::ShowResult result) {
    IsUnityAdRequested = false;
    if (result == ads::ShowResult::Failed) {
        Toast("Unity Ads Failed");
    } else {
        Trace(result == ads::ShowResult::Finished ? "Unity interstitial finished"
                                                  : "Unity interstitial skipped");
    }
}

// ---------------------------------------------------------------- rewarded-video shows

void AdsDisplayCheck::ShowAdmobRewardBasedVideo() {
    // One flag covers the rewarded videos of all three networks, so while one is being shown the
    // others refuse without a toast.
    if (IsRewardVideoRequested) return;
    if (AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded()) {
        IsRewardVideoRequested = true;
        AdmobRewardBasedVideo->Show();
    } else {
        Toast("---------Admob Video not ready to display");
    }
}

void AdsDisplayCheck::ShowIronSourceRewardVideo() {
    if (IsRewardVideoRequested) return;
    if (networks.ironSource && networks.ironSource->IsRewardedVideoAvailable()) {
        IsRewardVideoRequested = true;
        networks.ironSource->ShowRewardedVideo();
    } else {
        Toast("IronSource Video not ready to display");
    }
}

void AdsDisplayCheck::ShowUnityRewardedVideoAd() {
    if (IsRewardVideoRequested || IsUnityVideoRequested || !networks.unity) return;
    // Both flags are taken together and VideoAdCallbackhandler releases both on every result,
    // including a failure; otherwise no further rewarded video could be shown.
    IsUnityVideoRequested = true;
    IsRewardVideoRequested = true;
    networks.unity->Show(UnityPlacementId,
                         Guard([this](ads::ShowResult result) { VideoAdCallbackhandler(result); }));
}

// Only this page hears the result of its own Unity Ads show, so it is the one to report it.
void AdsDisplayCheck::VideoAdCallbackhandler(ads::ShowResult result) {
    IsUnityVideoRequested = false;
    IsRewardVideoRequested = false;
    if (result == ads::ShowResult::Failed) {
        Toast("Unity Video Failed to display");
    } else if (AdManager::instance) {
        // Passes true for a video watched to its end and false for a skipped one; a failed show
        // never gets here.
        AdManager::instance->VideoWatchedSuccessfully(result == ads::ShowResult::Finished);
    }
}

// ---------------------------------------------------------------- diagnostics

void AdsDisplayCheck::Toast(const std::string& text) {
    // Without an AdManager the text is dropped, not logged.
    if (AdManager::instance) AdManager::instance->ShowToast(text);
}
