/*
 * Keeps one slot for interstitials and one for rewarded videos, each moving from Empty through
 * Loading and Ready to Playing. Init and the load and show calls change a slot and queue events;
 * Advance finishes a load once its deadline has passed, and the end callback handed to the overlay
 * frees the slot. A closed interstitial stays Empty until the game asks again, while a closed
 * video goes straight back to Loading. Events are posted rather than raised, so handlers run at
 * delivery and not inside the call that caused them.
 */
#include "platform/services/ads/SimulatedIronSource.h"

#include "platform/engine/Log.h"

namespace ads {

namespace {

// The error codes ironSource reports with its failures.
constexpr int kNotInitialisedCode = 508;
constexpr int kNoFillCode = 509;
constexpr int kNoInternetCode = 520;
constexpr int kShowFailedCode = 1022;

// Picks the code by comparing the text, so LoadFailure has to return kNoInternet unchanged for
// 520; any other failure becomes 509.
IronSourceError LoadError(const std::string& failure) {
    return {failure == kNoInternet ? kNoInternetCode : kNoFillCode, failure};
}

}  // namespace

SimulatedIronSource::SimulatedIronSource(AdSimulation& simulation)
    : SimulatedNetwork(simulation, "ironsource", "ironSource") {}

// ---------------------------------------------------------------- set-up

void SimulatedIronSource::Init(std::string_view appKey, IronSourceAdUnit unit) {
    if (appKey.empty()) {
        engine::Log::Error("ironSource: Init needs the app key; not initialised");
        return;
    }
    // The game calls Init once per ad unit, and the second call has to bring the same key to get
    // past this.
    if (!appKey_.empty() && appKey_ != appKey) {
        engine::Log::Error("ironSource: already initialised with another app key; " + std::string(appKey) +
                           " ignored");
        return;
    }
    appKey_ = appKey;
    bool& initialised = unit == IronSourceAdUnit::RewardedVideo ? videoUnit_ : interstitialUnit_;
    if (initialised) {
        engine::Log::Warning("ironSource: that ad unit is already initialised");
        return;
    }
    initialised = true;
    // Only the video starts loading here; an interstitial waits for LoadInterstitial.
    if (unit == IronSourceAdUnit::RewardedVideo) {
        video_ = Slot::Loading;
        videoLoad_.Set(simulation_.now(), settings_.latency);
    }
}

void SimulatedIronSource::ValidateIntegration() {
    auto state = [](bool on) { return on ? "initialised" : "not initialised"; };
    engine::Log::Info(std::string("ironSource integration: app key ") +
                      (appKey_.empty() ? "missing" : appKey_) + "; rewarded video " + state(videoUnit_) +
                      "; interstitial " + state(interstitialUnit_) + "; network state tracking " +
                      (trackNetwork_ ? "on" : "off"));
}

// ---------------------------------------------------------------- interstitials

void SimulatedIronSource::LoadInterstitial() {
    if (!interstitialUnit_) {
        Emit(&IronSourceClient::onInterstitialAdLoadFailed,
             IronSourceError{kNotInitialisedCode, "Interstitial is not initialised"});
        return;
    }
    // One slot holds one interstitial, so a request is dropped without an event until the slot is
    // Empty again.
    if (interstitial_ != Slot::Empty) {
        engine::Log::Warning("ironSource: an interstitial is already loading, ready or on screen");
        return;
    }
    interstitial_ = Slot::Loading;
    interstitialLoad_.Set(simulation_.now(), settings_.latency);
}

void SimulatedIronSource::ShowInterstitial() {
    if (std::optional<IronSourceError> problem = ShowProblem(interstitial_)) {
        Emit(&IronSourceClient::onInterstitialAdShowFailed, *problem);
        return;
    }
    // The slot leaves Ready at once, before anything is delivered, so a second call in the same
    // frame fails with 509 instead of queueing another show.
    interstitial_ = Slot::Playing;
    simulation_.overlay().Reserve();
    AdShow show{name(), AdFormat::Interstitial, WatchSeconds(AdFormat::Interstitial),
                [this](bool) { EndInterstitial(); },
                [this] { Emit(&IronSourceClient::onInterstitialAdClicked); }};
    // Posted ahead of the opened and succeeded events, so that the advertisement is presented
    // before the game hears of it.
    simulation_.Post([this, show = std::move(show)]() mutable {
        simulation_.overlay().Present(std::move(show), simulation_.now());
    });
    Emit(&IronSourceClient::onInterstitialAdOpened);
    Emit(&IronSourceClient::onInterstitialAdShowSucceeded);
}

void SimulatedIronSource::EndInterstitial() {
    // Emptied before the closed event is delivered, so a handler of that event can call
    // LoadInterstitial and have it accepted.
    interstitial_ = Slot::Empty;
    simulation_.Post([this] { simulation_.overlay().Dismiss(); });
    Emit(&IronSourceClient::onInterstitialAdClosed);
}

// ---------------------------------------------------------------- rewarded videos

void SimulatedIronSource::ShowRewardedVideo() {
    if (std::optional<IronSourceError> problem = ShowProblem(video_)) {
        Emit(&IronSourceClient::onRewardedVideoAdShowFailed, *problem);
        return;
    }
    video_ = Slot::Playing;
    simulation_.overlay().Reserve();
    AdShow show{name(),
                AdFormat::RewardedVideo,
                WatchSeconds(AdFormat::RewardedVideo),
                [this](bool watchedToEnd) { EndVideo(watchedToEnd); },
                {}};
    simulation_.Post([this, show = std::move(show)]() mutable {
        simulation_.overlay().Present(std::move(show), simulation_.now());
    });
    Emit(&IronSourceClient::onRewardedVideoAdOpened);
    // The slot is already Playing, so IsRewardedVideoAvailable returns false before this event
    // arrives.
    Emit(&IronSourceClient::onRewardedVideoAvailabilityChanged, false);
    Emit(&IronSourceClient::onRewardedVideoAdStarted);
}

void SimulatedIronSource::EndVideo(bool watchedToEnd) {
    // A video closed early skips ended and rewarded, but closed still follows.
    if (watchedToEnd) {
        Emit(&IronSourceClient::onRewardedVideoAdEnded);
        Emit(&IronSourceClient::onRewardedVideoAdRewarded, kVideoPlacement);
    }
    simulation_.Post([this] { simulation_.overlay().Dismiss(); });
    Emit(&IronSourceClient::onRewardedVideoAdClosed);
    video_ = Slot::Loading;
    videoLoad_.Set(simulation_.now(), settings_.latency);
}

// ---------------------------------------------------------------- per tick

void SimulatedIronSource::Advance() {
    // Returning before wasOnline_ is updated means that a connection lost during a pause, and
    // still lost after it, is noticed on the first Advance that follows.
    if (paused_) return;
    if (trackNetwork_) FollowNetwork();
    // Written after FollowNetwork, which compares against the previous tick, and also with
    // tracking off, so that switching tracking on later does not report an old change.
    wasOnline_ = simulation_.online();
    AdvanceInterstitial();
    AdvanceVideo();
}

void SimulatedIronSource::AdvanceInterstitial() {
    if (interstitial_ != Slot::Loading || !interstitialLoad_.Pass(simulation_.now())) return;
    if (std::string failure = LoadFailure(AdFormat::Interstitial); failure.empty()) {
        interstitial_ = Slot::Ready;
        Emit(&IronSourceClient::onInterstitialAdReady);
    } else {
        // There is no retry for interstitials: the slot is free again and the game has to ask
        // anew.
        interstitial_ = Slot::Empty;
        Emit(&IronSourceClient::onInterstitialAdLoadFailed, LoadError(failure));
    }
}

void SimulatedIronSource::AdvanceVideo() {
    if (video_ != Slot::Loading || !videoLoad_.Pass(simulation_.now())) return;
    if (std::string failure = LoadFailure(AdFormat::RewardedVideo); failure.empty()) {
        video_ = Slot::Ready;
        Emit(&IronSourceClient::onRewardedVideoAvailabilityChanged, true);
    } else {
        engine::Log::Info("ironSource: rewarded video: " + failure);
        // The slot stays Loading and no event goes out, so the game hears nothing until a try
        // fills. With no fill, a try at second 10 is followed by one at about second 15.
        videoLoad_.Set(simulation_.now(), kRetrySeconds);
    }
}

// Without the network a loaded video cannot play; it waits, loading nothing,
// until the network is back.
void SimulatedIronSource::FollowNetwork() {
    bool online = simulation_.online();
    if (online == wasOnline_ || !videoUnit_) return;
    if (!online && video_ == Slot::Ready) Emit(&IronSourceClient::onRewardedVideoAvailabilityChanged, false);
    // A video on screen is left to finish; EndVideo then starts the next load, which fails and
    // retries for as long as the network is away.
    if (!online && video_ != Slot::Playing) {
        video_ = Slot::Empty;
        videoLoad_.Clear();
    }
    // Only a slot emptied by the loss is restarted. One that is Loading since EndVideo keeps its
    // own deadline.
    if (online && video_ == Slot::Empty) {
        video_ = Slot::Loading;
        videoLoad_.Set(simulation_.now(), settings_.latency);
    }
}

// ---------------------------------------------------------------- inside

std::optional<IronSourceError> SimulatedIronSource::ShowProblem(Slot slot) const {
    // The slot is tested first, so a show that is not ready gets 509 even while the screen is
    // taken. The two later refusals leave the slot Ready, and the same advertisement can be shown
    // afterwards.
    if (slot != Slot::Ready) return IronSourceError{kNoFillCode, "No ads to show"};
    if (simulation_.overlay().busy())
        return IronSourceError{kShowFailedCode, "Another advertisement is on screen"};
    if (settings_.showFailure) return IronSourceError{kShowFailedCode, "Show failed"};
    return std::nullopt;
}

template <class... Args>
void SimulatedIronSource::Emit(Event<Args...> IronSourceClient::*event, Args... args) {
    // The arguments are captured by value because the event is raised after the caller has
    // returned; this object has to outlive the queued call.
    simulation_.Post([this, event, args...] { (this->*event).Raise(args...); });
}

}  // namespace ads
