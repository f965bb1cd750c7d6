#pragma once

#include <string>
#include <string_view>

#include "platform/services/ads/AdOverlay.h"
#include "platform/services/ads/AdSimulation.h"

namespace ads {

// How a simulated network behaves; each network has its own, set by knobs.
struct NetworkSettings {
    bool interstitialFill = true;  // loads of interstitials bring an advertisement
    bool videoFill = true;         // loads of rewarded videos bring one
    double latency = 1;            // real seconds from asking for an advertisement to the answer
    bool showFailure = false;      // every show fails
    double interstitialWatch = 5;  // real seconds an interstitial runs
    double videoWatch = 30;        // real seconds a rewarded video runs
};

// What the three simulated networks have in common: their settings and knobs,
// the outcome of a load and the time an advertisement runs.
//
// Knobs of every network:
//   fill on|off                both formats at once
//   interstitial_fill on|off
//   video_fill on|off
//   latency SECONDS            from a load to its outcome
//   show_failure on|off        shows fail as the network reports failures
//   watch SECONDS              how long a rewarded video runs
//   interstitial_watch SECONDS how long an interstitial runs
//   close ANYTHING             the viewer closes this network's advertisement now
class SimulatedNetwork {
public:
    SimulatedNetwork(AdSimulation& simulation, std::string service, std::string name);
    virtual ~SimulatedNetwork() = default;
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    const std::string& service() const { return service_; }  // the knobs' service name, e.g. "admob"
    const std::string& name() const { return name_; }        // as the screen shows it, e.g. "AdMob"
    const NetworkSettings& settings() const { return settings_; }

    // Returns what was wrong, or an empty text when the knob took the value.
    std::string SetKnob(std::string_view knob, std::string_view value);

    // Per tick, before the events are delivered: loads that are due.
    virtual void Advance() = 0;

protected:
    // Knobs of one network only; the default knows none.
    virtual std::string SetOwnKnob(std::string_view knob, std::string_view value);
    std::string UnknownKnob(std::string_view knob) const;

    // Why a load ending now brings nothing, or an empty text when it filled.
    std::string LoadFailure(AdFormat format) const;
    double WatchSeconds(AdFormat format) const;

    static std::string ParseSwitch(std::string_view knob, std::string_view value, bool& out);
    static std::string ParseSeconds(std::string_view knob, std::string_view value, double& out);

    AdSimulation& simulation_;
    NetworkSettings settings_;

private:
    std::string service_;
    std::string name_;
};

// Failure texts of a load, shared by the networks.
inline constexpr std::string_view kNoFill = "No fill";
inline constexpr std::string_view kNoInternet = "No internet connection";

// A self-loading network that got nothing asks again after this long.
inline constexpr double kRetrySeconds = 5;

}  // namespace ads
