#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/ads/Event.h"

namespace ads {

// The default request: no targeting, no keywords, no test devices.
struct AdRequest {};

// What a watched rewarded video pays, as the network's dashboard names it.
struct Reward {
    std::string type;  // e.g. "coins"
    double amount = 0;
};

// One AdMob interstitial: created for an ad unit, loaded once, shown once,
// then destroyed. Events stop once it is destroyed.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    // Events.
    Event<> onAdLoaded;
    Event<std::string> onAdFailedToLoad;  // the network's message, e.g. "No fill"
    Event<> onAdOpening;                  // it covers the screen
    Event<> onAdClosed;                   // the player is back in the game
    Event<> onAdLeavingApplication;       // the player tapped it

    // Operations.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;  // ignored unless loaded
    virtual void Destroy() = 0;
};

// AdMob's single rewarded-video object: loaded with a unit id, shown, loaded
// again. Closed follows every shown video; rewarded comes before it when the
// video was watched to the end.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    // Events.
    Event<> onAdLoaded;
    Event<std::string> onAdFailedToLoad;  // the network's message
    Event<> onAdOpening;
    Event<> onAdStarted;
    Event<Reward> onAdRewarded;
    Event<> onAdClosed;
    Event<> onAdLeavingApplication;

    // Operations.
    virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;  // ignored unless loaded
};

// The AdMob client.
class AdMobClient {
public:
    virtual ~AdMobClient() = default;

    virtual void Initialize(std::string_view appId) = 0;
    // Shared, so that the client can finish delivering an event to an
    // interstitial whose handler just let go of it.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) = 0;
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace ads
