#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ads/AdMobClient.h"
#include "platform/services/ads/SimulatedNetwork.h"

namespace ads {

// AdMob as the game sees it: nothing loads before Initialize; an interstitial
// object loads once and shows once; the one rewarded-video object loads, shows
// and is loaded again by the game. Knobs under the service name "admob".
//
// A failed show (knob show_failure) opens and closes at once without playing,
// so that closed still follows every show. A show while the screen holds
// another advertisement is ignored and leaves the advertisement loaded.
class SimulatedAdMob : public SimulatedNetwork, public AdMobClient {
public:
    explicit SimulatedAdMob(AdSimulation& simulation);
    ~SimulatedAdMob() override;

    // The client.
    void Initialize(std::string_view appId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    void Advance() override;

    static inline const Reward kVideoReward{"coins", 10};  // what a watched rewarded video pays

private:
    class Interstitial;
    class RewardedVideo;

    // Why nothing can be asked of the network now, or an empty text.
    std::string RequestProblem(std::string_view adUnitId) const;
    // Starts the load of `ad`, an interstitial or the rewarded video, for the
    // network's latency; a request the network refuses leaves it in `refused`.
    template <class Ad>
    void StartLoad(Ad& ad, std::string_view adUnitId, typename Ad::State refused) const;
    // Ends the load of `ad` once its time has come: loaded, or in state
    // `failed` with the network's reason.
    template <class Ad>
    void EndLoadWhenDue(Ad& ad, AdFormat format, typename Ad::State failed) const;

    bool initialized_ = false;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;  // those the game still holds
    std::unique_ptr<RewardedVideo> rewarded_;
};

}  // namespace ads
