#pragma once

#include <string>
#include <string_view>

#include "platform/services/ads/Event.h"

namespace ads {

struct IronSourceError {
    int code = 0;
    std::string description;
};

// The rewarded-video placement a watched video paid from.
struct IronSourcePlacement {
    std::string name;        // e.g. "DefaultRewardedVideo"
    std::string rewardName;  // as set on the network's dashboard
    int rewardAmount = 0;
};

// The ad units ironSource is initialised for, one call each.
enum class IronSourceAdUnit { RewardedVideo, Interstitial };

// The ironSource client. Interstitials are loaded on request; rewarded videos
// it loads by itself and reports when their availability changes. Closed
// follows every shown rewarded video, rewarded before it when it was earned.
class IronSourceClient {
public:
    virtual ~IronSourceClient() = default;

    // Set-up.
    virtual void Init(std::string_view appKey, IronSourceAdUnit unit) = 0;
    // With tracking on, losing the network makes a loaded video unavailable
    // and getting it back loads one at once.
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void ValidateIntegration() = 0;  // logs what is set up
    virtual void OnApplicationPause(bool paused) = 0;

    // Interstitials.
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // Interstitial events.
    Event<> onInterstitialAdReady;
    Event<IronSourceError> onInterstitialAdLoadFailed;
    Event<> onInterstitialAdShowSucceeded;
    Event<IronSourceError> onInterstitialAdShowFailed;
    Event<> onInterstitialAdClicked;
    Event<> onInterstitialAdOpened;
    Event<> onInterstitialAdClosed;

    // Rewarded-video events.
    Event<> onRewardedVideoAdOpened;
    Event<> onRewardedVideoAdClosed;
    Event<bool> onRewardedVideoAvailabilityChanged;
    Event<> onRewardedVideoAdStarted;
    Event<> onRewardedVideoAdEnded;
    Event<IronSourcePlacement> onRewardedVideoAdRewarded;
    Event<IronSourceError> onRewardedVideoAdShowFailed;
};

}  // namespace ads
