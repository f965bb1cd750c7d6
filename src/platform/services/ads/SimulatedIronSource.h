#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/ads/Deadline.h"
#include "platform/services/ads/IronSourceClient.h"
#include "platform/services/ads/SimulatedNetwork.h"

namespace ads {

// ironSource as the game sees it. Interstitials load when asked and are used
// up by a show. Rewarded videos it loads by itself from its initialisation on:
// it reports each change of availability, asks again every few seconds while
// there is no fill, and loads the next video when a shown one closes. While
// the application is paused its loads stand still. Shows that cannot play (not
// ready, the screen taken, knob show_failure) report a show failure. Knobs
// under "ironsource".
class SimulatedIronSource : public SimulatedNetwork, public IronSourceClient {
public:
    explicit SimulatedIronSource(AdSimulation& simulation);

    // The client.
    void Init(std::string_view appKey, IronSourceAdUnit unit) override;
    void ShouldTrackNetworkState(bool track) override { trackNetwork_ = track; }
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }
    bool IsInterstitialReady() const override { return interstitial_ == Slot::Ready; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return video_ == Slot::Ready; }
    void ShowRewardedVideo() override;

    void Advance() override;

    static inline const IronSourcePlacement kVideoPlacement{"DefaultRewardedVideo", "Virtual Item", 1};

private:
    // Loading also covers waiting for the next try after no fill.
    enum class Slot { Empty, Loading, Ready, Playing };

    void AdvanceInterstitial();
    void AdvanceVideo();
    void FollowNetwork();  // with tracking on
    // Why a show cannot play now, or nothing.
    std::optional<IronSourceError> ShowProblem(Slot slot) const;
    void EndInterstitial();
    void EndVideo(bool watchedToEnd);
    template <class... Args>
    void Emit(Event<Args...> IronSourceClient::*event, Args... args);

    std::string appKey_;
    bool interstitialUnit_ = false;  // initialised for interstitials
    bool videoUnit_ = false;         // initialised for rewarded videos
    bool trackNetwork_ = false;
    bool paused_ = false;
    bool wasOnline_ = true;
    Slot interstitial_ = Slot::Empty;
    Slot video_ = Slot::Empty;
    Deadline interstitialLoad_;
    Deadline videoLoad_;
};

}  // namespace ads
