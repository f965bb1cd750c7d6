/*
 * Runs a fixed pair of placements, one interstitial and one rewarded, that load by themselves from
 * Initialize on. Advance makes a placement ready or schedules another try, Show uses up the
 * readiness, and End starts the next load when the advertisement is over. The result of a show
 * reaches the game through its callback, which is posted and so never runs inside Show.
 */
#include "platform/services/ads/SimulatedUnityAds.h"

#include "platform/engine/Log.h"

namespace ads {

SimulatedUnityAds::SimulatedUnityAds(AdSimulation& simulation, std::string rewardedPlacement)
    : SimulatedNetwork(simulation, "unity", "Unity Ads") {
    placements_.push_back({std::string(kUnityDefaultPlacement), AdFormat::Interstitial, false, {}});
    placements_.push_back({std::move(rewardedPlacement), AdFormat::RewardedVideo, false, {}});
}

void SimulatedUnityAds::Initialize(std::string_view gameId) {
    if (!supported_) {
        engine::Log::Error("Unity Ads: not supported on this device; not initialised");
        return;
    }
    if (gameId.empty()) {
        engine::Log::Error("Unity Ads: Initialize needs the game id; not initialised");
        return;
    }
    if (initialized_) {
        engine::Log::Warning("Unity Ads: already initialised");
        return;
    }
    initialized_ = true;
    engine::Log::Info("Unity Ads: initialised for game " + std::string(gameId));
    // Each placement has its own deadline, so from here on they fill, fail and retry
    // independently.
    for (Placement& placement : placements_)
        placement.load.Set(simulation_.now(), settings_.latency);
}

bool SimulatedUnityAds::IsReady(std::string_view placementId) const {
    int index = IndexOf(placementId);
    return initialized_ && index >= 0 && placements_[index].ready;
}

void SimulatedUnityAds::Show(std::string_view placementId, ShowCallback onResult) {
    int index = IndexOf(placementId);
    // Every refusal hands the callback to Fail and returns, so it is moved only once. The last two
    // checks leave the placement ready for another attempt.
    if (!initialized_) return Fail(std::move(onResult), "not initialised");
    if (index < 0) return Fail(std::move(onResult), "no placement named '" + std::string(placementId) + "'");
    Placement& placement = placements_[index];
    if (!placement.ready) return Fail(std::move(onResult), "placement " + placement.id + " is not ready");
    if (simulation_.overlay().busy()) return Fail(std::move(onResult), "another advertisement is on screen");
    if (settings_.showFailure) return Fail(std::move(onResult), "the show failed");

    // Cleared at once, so a second Show before delivery is refused as not ready.
    placement.ready = false;
    simulation_.overlay().Reserve();
    AdShow show{name(),
                placement.format,
                WatchSeconds(placement.format),
                [this, index, onResult = std::move(onResult)](bool watchedToEnd) {
                    End(index, onResult, watchedToEnd);
                },
                {}};
    simulation_.Post([this, show = std::move(show)]() mutable {
        simulation_.overlay().Present(std::move(show), simulation_.now());
    });
}

void SimulatedUnityAds::Advance() {
    for (Placement& placement : placements_) {
        // A placement with no load due is skipped, which covers those that are ready or on screen.
        if (!placement.load.Pass(simulation_.now())) continue;
        if (std::string failure = LoadFailure(placement.format); failure.empty()) {
            placement.ready = true;
        } else {
            engine::Log::Info("Unity Ads: placement " + placement.id + ": " + failure);
            // Nothing is reported to the game. With a latency of 1 and no fill, Initialize at
            // second 0 leads to tries at about seconds 1, 6 and 11.
            placement.load.Set(simulation_.now(), kRetrySeconds);
        }
    }
}

std::string SimulatedUnityAds::SetOwnKnob(std::string_view knob, std::string_view value) {
    if (knob != "supported") return UnknownKnob(knob);
    // Written straight to the member, which a refused value leaves untouched. Initialize reads it,
    // so switching it off later does not undo an initialisation.
    return ParseSwitch(knob, value, supported_);
}

int SimulatedUnityAds::IndexOf(std::string_view placementId) const {
    for (size_t i = 0; i < placements_.size(); ++i) {
        if (placements_[i].id == placementId) return static_cast<int>(i);
    }
    return -1;
}

void SimulatedUnityAds::Fail(ShowCallback onResult, const std::string& why) {
    engine::Log::Warning("Unity Ads: show failed: " + why);
    // The callback may be empty, so it is tested before the call, here and in End.
    simulation_.Post([onResult = std::move(onResult)] {
        if (onResult) onResult(ShowResult::Failed);
    });
}

void SimulatedUnityAds::End(int placement, ShowCallback onResult, bool watchedToEnd) {
    // Posted ahead of the result, so the overlay is dismissed before the game's callback runs and
    // may ask for another show.
    simulation_.Post([this] { simulation_.overlay().Dismiss(); });
    simulation_.Post([onResult = std::move(onResult), watchedToEnd] {
        if (onResult) onResult(watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    });
    // This placement stays not ready until the new load ends, so showing it again from the
    // callback is normally refused, while the other placement may be ready.
    placements_[placement].load.Set(simulation_.now(), settings_.latency);
}

}  // namespace ads
