#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ads/Deadline.h"
#include "platform/services/ads/SimulatedNetwork.h"
#include "platform/services/ads/UnityAdsClient.h"

namespace ads {

// Unity Ads as the game sees it: once initialised it loads its two placements
// by itself, the default one (an interstitial the viewer may skip) and the
// rewarded one, loads a placement again after each show and asks again every
// few seconds while there is no fill. Every show ends in exactly one result:
// finished when watched to the end, skipped when closed early, failed when it
// could not be shown (not initialised, unknown placement, not ready, the screen
// taken, knob show_failure). Knobs under "unity", and one of its own:
//   supported on|off   whether the device can play its advertisements
class SimulatedUnityAds : public SimulatedNetwork, public UnityAdsClient {
public:
    explicit SimulatedUnityAds(AdSimulation& simulation, std::string rewardedPlacement = "rewardedVideo");

    // The client.
    bool isSupported() const override { return supported_; }
    void Initialize(std::string_view gameId) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ShowCallback onResult) override;

    void Advance() override;

protected:
    std::string SetOwnKnob(std::string_view knob, std::string_view value) override;

private:
    struct Placement {
        std::string id;
        AdFormat format;
        bool ready = false;
        Deadline load;  // a load or the next try is under way
    };

    int IndexOf(std::string_view placementId) const;  // -1 when there is none
    void Fail(ShowCallback onResult, const std::string& why);
    void End(int placement, ShowCallback onResult, bool watchedToEnd);

    bool supported_ = true;
    bool initialized_ = false;
    std::vector<Placement> placements_;  // fixed at construction
};

}  // namespace ads
