/*
 * Holds the settings shared by the networks and turns knob texts into them. SetKnob handles the
 * common knobs itself and passes unknown ones to SetOwnKnob, which a network may override. The
 * settings are read when a load ends or a show starts, so a changed fill also affects loads
 * already under way.
 */
#include "platform/services/ads/SimulatedNetwork.h"

#include <charconv>
#include <cmath>

namespace ads {

SimulatedNetwork::SimulatedNetwork(AdSimulation& simulation, std::string service, std::string name)
    : simulation_(simulation), service_(std::move(service)), name_(std::move(name)) {}

std::string SimulatedNetwork::SetKnob(std::string_view knob, std::string_view value) {
    // Parse into a copy, so that a refused value leaves the settings as they were.
    NetworkSettings next = settings_;
    std::string problem;
    if (knob == "fill") {
        // Parsed once and copied to the other format; after a refused value the whole copy is
        // dropped below.
        problem = ParseSwitch(knob, value, next.interstitialFill);
        next.videoFill = next.interstitialFill;
    } else if (knob == "interstitial_fill") {
        problem = ParseSwitch(knob, value, next.interstitialFill);
    } else if (knob == "video_fill") {
        problem = ParseSwitch(knob, value, next.videoFill);
    } else if (knob == "latency") {
        problem = ParseSeconds(knob, value, next.latency);
    } else if (knob == "show_failure") {
        problem = ParseSwitch(knob, value, next.showFailure);
    } else if (knob == "watch") {
        problem = ParseSeconds(knob, value, next.videoWatch);
    } else if (knob == "interstitial_watch") {
        problem = ParseSeconds(knob, value, next.interstitialWatch);
    } else if (knob == "close") {
        // An action rather than a setting: it ignores the value, changes no settings and is
        // refused unless the overlay is playing under this network's name.
        if (!simulation_.overlay().Playing(name_)) return "no " + name_ + " advertisement is on screen";
        simulation_.overlay().Close();
        return {};
    } else {
        // Returns directly, so a network's own knob has to store its value itself.
        return SetOwnKnob(knob, value);
    }
    if (problem.empty()) settings_ = next;
    return problem;
}

std::string SimulatedNetwork::SetOwnKnob(std::string_view knob, std::string_view) {
    return UnknownKnob(knob);
}

std::string SimulatedNetwork::UnknownKnob(std::string_view knob) const {
    return service_ + " has no knob '" + std::string(knob) + "'";
}

std::string SimulatedNetwork::LoadFailure(AdFormat format) const {
    // Being offline takes precedence over the fill knobs, so with fill off as well the reason is
    // still the missing connection.
    if (!simulation_.online()) return std::string(kNoInternet);
    bool fill = format == AdFormat::Interstitial ? settings_.interstitialFill : settings_.videoFill;
    return fill ? std::string() : std::string(kNoFill);
}

double SimulatedNetwork::WatchSeconds(AdFormat format) const {
    return format == AdFormat::Interstitial ? settings_.interstitialWatch : settings_.videoWatch;
}

std::string SimulatedNetwork::ParseSwitch(std::string_view knob, std::string_view value, bool& out) {
    if (value == "on" || value == "off") {
        out = value == "on";
        return {};
    }
    return std::string(knob) + " takes on or off, not '" + std::string(value) + "'";
}

std::string SimulatedNetwork::ParseSeconds(std::string_view knob, std::string_view value, double& out) {
    double seconds = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The whole text has to be a number: "2s" stops at the s and is refused, and so is "inf",
    // which from_chars parses but isfinite rejects. `out` is written only on success.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0)
        return std::string(knob) + " takes seconds, a number 0 or more, not '" + std::string(value) + "'";
    out = seconds;
    return {};
}

}  // namespace ads
