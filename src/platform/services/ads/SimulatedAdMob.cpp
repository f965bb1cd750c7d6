/*
 * Acts as the AdMob client on simulated time. A load is a Deadline that Advance checks; a show is
 * a series of steps posted to the simulation's queue, so the game's handlers run from Deliver and
 * not inside the call that caused them. Interstitial and RewardedVideo keep their own states but
 * share StartLoad and EndLoadWhenDue. Show reserves the overlay at once and posts its presentation
 * ahead of the opening event; End posts the dismissal ahead of the closed event.
 */
#include "platform/services/ads/SimulatedAdMob.h"

#include "platform/engine/Log.h"
#include "platform/services/ads/Deadline.h"

namespace ads {

// Serves both kinds of advertisement, which supply state_, load_ and Emit. The caller picks the
// state after a refusal: Failed for an interstitial, which is then used up, and Idle for the
// rewarded video, which may ask again.
template <class Ad>
void SimulatedAdMob::StartLoad(Ad& ad, std::string_view adUnitId, typename Ad::State refused) const {
    if (std::string problem = RequestProblem(adUnitId); !problem.empty()) {
        ad.state_ = refused;
        ad.Emit(&Ad::onAdFailedToLoad, problem);
        return;
    }
    ad.state_ = Ad::State::Loading;
    // A load started at 10 with a latency of 2 is due once the clock reaches 12.
    ad.load_.Set(simulation_.now(), settings_.latency);
}

template <class Ad>
void SimulatedAdMob::EndLoadWhenDue(Ad& ad, AdFormat format, typename Ad::State failed) const {
    // Pass clears the deadline when it is reached, so each load ends once.
    if (ad.state_ != Ad::State::Loading || !ad.load_.Pass(simulation_.now())) return;
    std::string failure = LoadFailure(format);
    // The state changes before the event is posted, so a handler of onAdLoaded already finds
    // IsLoaded true and may call Show.
    ad.state_ = failure.empty() ? Ad::State::Loaded : failed;
    if (failure.empty()) {
        ad.Emit(&Ad::onAdLoaded);
    } else {
        ad.Emit(&Ad::onAdFailedToLoad, failure);
    }
}

// ---------------------------------------------------------------- interstitial

class SimulatedAdMob::Interstitial : public InterstitialAd,
                                     public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(SimulatedAdMob& network, std::string adUnitId)
        : network_(network), adUnitId_(std::move(adUnitId)) {}

    void LoadAd(const AdRequest&) override {
        if (state_ != State::Fresh) {
            engine::Log::Warning("AdMob interstitial " + adUnitId_ + ": loads once; create a new one");
            return;
        }
        network_.StartLoad(*this, adUnitId_, State::Failed);
    }

    bool IsLoaded() const override { return state_ == State::Loaded; }

    void Show() override {
        if (state_ != State::Loaded) {
            engine::Log::Warning("AdMob interstitial " + adUnitId_ + ": not loaded, nothing to show");
            return;
        }
        AdSimulation& simulation = network_.simulation_;
        // The overlay is shared by the simulated networks, so the one on screen may be another
        // network's. The state stays Loaded, and Show can be called again later.
        if (simulation.overlay().busy()) {
            engine::Log::Warning("AdMob interstitial " + adUnitId_ + ": another advertisement is on screen");
            return;
        }
        // From here on the interstitial is used up, even when the show fails below.
        state_ = State::Shown;
        // A failed show opens and closes without reserving the overlay, which stays free for
        // others.
        if (network_.settings_.showFailure) {
            Emit(&InterstitialAd::onAdOpening);
            Emit(&InterstitialAd::onAdClosed);
            return;
        }
        simulation.overlay().Reserve();
        // The callbacks own the interstitial, so it lives until the overlay drops the show, even
        // if the game lets go of it in the meantime.
        AdShow show{network_.name(), AdFormat::Interstitial, network_.WatchSeconds(AdFormat::Interstitial),
                    [self = shared_from_this()](bool) { self->End(); },
                    [self = shared_from_this()] { self->Emit(&InterstitialAd::onAdLeavingApplication); }};
        // The clock is read when the event runs, so the countdown starts as the advertisement
        // appears. The lambda is mutable because it moves the show out.
        simulation.Post([&simulation, show = std::move(show)]() mutable {
            simulation.overlay().Present(std::move(show), simulation.now());
        });
        // Queued after the presentation: the handler runs with the advertisement up and the world
        // suspended.
        Emit(&InterstitialAd::onAdOpening);
    }

    void Destroy() override {
        // An advertisement on screen plays on; End does not look at the state and still dismisses
        // the overlay, but the game hears no closed event.
        state_ = State::Destroyed;
        load_.Clear();
    }

    // An interstitial loads once: a failed one is done with.
    void Advance() { network_.EndLoadWhenDue(*this, AdFormat::Interstitial, State::Failed); }

private:
    friend class SimulatedAdMob;
    enum class State { Fresh, Loading, Loaded, Failed, Shown, Destroyed };

    void End() {
        AdSimulation& simulation = network_.simulation_;
        // Queued before the closed event, so a handler of onAdClosed finds the overlay free and
        // can show the next advertisement.
        simulation.Post([&simulation] { simulation.overlay().Dismiss(); });
        Emit(&InterstitialAd::onAdClosed);
    }

    // A destroyed interstitial tells nothing more, even what was under way.
    template <class... Args>
    void Emit(Event<Args...> InterstitialAd::*event, Args... args) {
        // Arguments are copied because the event runs later, and self keeps the object alive until
        // then. The state is checked on delivery, so Destroy also silences events queued before
        // it.
        network_.simulation_.Post([self = shared_from_this(), event, args...] {
            if (self->state_ != State::Destroyed) (self.get()->*event).Raise(args...);
        });
    }

    SimulatedAdMob& network_;
    std::string adUnitId_;
    State state_ = State::Fresh;
    Deadline load_;
};

// ---------------------------------------------------------------- rewarded video

class SimulatedAdMob::RewardedVideo : public RewardBasedVideoAd {
public:
    explicit RewardedVideo(SimulatedAdMob& network) : network_(network) {}

    void LoadAd(const AdRequest&, std::string_view adUnitId) override {
        // One object serves all loads, so a new one must wait until the last video was played or
        // its load failed.
        if (state_ != State::Idle) {
            engine::Log::Warning("AdMob rewarded video: already loading, loaded or playing");
            return;
        }
        network_.StartLoad(*this, adUnitId, State::Idle);
    }

    bool IsLoaded() const override { return state_ == State::Loaded; }

    void Show() override {
        if (state_ != State::Loaded) {
            engine::Log::Warning("AdMob rewarded video: not loaded, nothing to show");
            return;
        }
        AdSimulation& simulation = network_.simulation_;
        if (simulation.overlay().busy()) {
            engine::Log::Warning("AdMob rewarded video: another advertisement is on screen");
            return;
        }
        if (network_.settings_.showFailure) {
            // Back to Idle at once: the loaded video is spent, no reward is posted, and the game
            // has to load again.
            state_ = State::Idle;
            Emit(&RewardBasedVideoAd::onAdOpening);
            Emit(&RewardBasedVideoAd::onAdClosed);
            return;
        }
        state_ = State::Playing;
        simulation.overlay().Reserve();
        // The callbacks hold a plain pointer, as the client owns this object; the client must
        // therefore outlive the show and the events queued for it.
        AdShow show{network_.name(), AdFormat::RewardedVideo, network_.WatchSeconds(AdFormat::RewardedVideo),
                    [this](bool watchedToEnd) { End(watchedToEnd); },
                    [this] { Emit(&RewardBasedVideoAd::onAdLeavingApplication); }};
        simulation.Post([&simulation, show = std::move(show)]() mutable {
            simulation.overlay().Present(std::move(show), simulation.now());
        });
        Emit(&RewardBasedVideoAd::onAdOpening);
        Emit(&RewardBasedVideoAd::onAdStarted);
    }

    // A video that failed to load may be asked for again.
    void Advance() { network_.EndLoadWhenDue(*this, AdFormat::RewardedVideo, State::Idle); }

private:
    friend class SimulatedAdMob;
    enum class State { Idle, Loading, Loaded, Playing };

    // The reward comes while the end card is still up; closed once it is gone.
    void End(bool watchedToEnd) {
        // Idle before any event goes out, so a handler of the reward or of the closing may load
        // the next video right away.
        state_ = State::Idle;
        // The queue keeps the order reward, dismissal, closed. A video closed early skips the
        // reward and gets the other two.
        if (watchedToEnd) Emit(&RewardBasedVideoAd::onAdRewarded, kVideoReward);
        AdSimulation& simulation = network_.simulation_;
        simulation.Post([&simulation] { simulation.overlay().Dismiss(); });
        Emit(&RewardBasedVideoAd::onAdClosed);
    }

    template <class... Args>
    void Emit(Event<Args...> RewardBasedVideoAd::*event, Args... args) {
        network_.simulation_.Post([this, event, args...] { (this->*event).Raise(args...); });
    }

    SimulatedAdMob& network_;
    State state_ = State::Idle;
    Deadline load_;
};

// ---------------------------------------------------------------- the client

SimulatedAdMob::SimulatedAdMob(AdSimulation& simulation)
    : SimulatedNetwork(simulation, "admob", "AdMob"), rewarded_(std::make_unique<RewardedVideo>(*this)) {}

// Defined here, where RewardedVideo is complete, as the unique_ptr needs for deleting it.
SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::Initialize(std::string_view appId) {
    if (appId.empty()) {
        engine::Log::Error("AdMob: Initialize needs the app id; the client stays uninitialised");
        return;
    }
    initialized_ = true;
    engine::Log::Info("AdMob: initialised for " + std::string(appId));
}

std::shared_ptr<InterstitialAd> SimulatedAdMob::CreateInterstitial(std::string_view adUnitId) {
    auto interstitial = std::make_shared<Interstitial>(*this, std::string(adUnitId));
    // The list holds weak pointers, so the caller's pointer decides how long the interstitial
    // lives.
    interstitials_.push_back(interstitial);
    return interstitial;
}

RewardBasedVideoAd& SimulatedAdMob::rewardBasedVideo() {
    return *rewarded_;
}

void SimulatedAdMob::Advance() {
    // Forgets the interstitials the game has let go of, so the list does not grow with each one
    // created.
    std::erase_if(interstitials_, [](const std::weak_ptr<Interstitial>& weak) { return weak.expired(); });
    for (const auto& weak : interstitials_) {
        // Advance only posts events and runs no handler, so no new interstitial can be added to
        // the list during this loop.
        if (auto interstitial = weak.lock()) interstitial->Advance();
    }
    rewarded_->Advance();
}

std::string SimulatedAdMob::RequestProblem(std::string_view adUnitId) const {
    // Initialisation is checked first, so an uninitialised client reports that even for an empty
    // unit id. An empty answer lets the load start.
    if (!initialized_) return "Mobile Ads is not initialised";
    if (adUnitId.empty()) return "Invalid ad unit id";
    return {};
}

}  // namespace ads
