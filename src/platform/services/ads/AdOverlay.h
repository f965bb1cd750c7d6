#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/World.h"
#include "platform/services/ads/Deadline.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ads {

enum class AdFormat { Interstitial, RewardedVideo };

// One advertisement as the screen plays it.
struct AdShow {
    std::string network;  // shown in the title, e.g. "AdMob"
    AdFormat format = AdFormat::Interstitial;
    double seconds = 0;  // how long it runs
    // The viewer watched to the end (true) or closed it early (false). The
    // overlay stays up, without a close button, until Dismiss.
    std::function<void(bool watchedToEnd)> onEnd;
    std::function<void()> onVisit;  // a tap on the advertisement; none when the network reports no taps
};

// The advertisement on screen: an object "Advertisement" on its own canvas in
// the surviving set, with the network and format as title, a countdown, a
// close button "Advertisement/Close" and "Advertisement/Visit" for a tap on
// the advertisement. While it is up the world is suspended, so that nothing of
// the game moves; it runs on the real time that Advance is given.
//
// The close button can be pressed at any time; a rewarded video closed before
// its countdown ran out earns nothing. When the countdown runs out the
// advertisement ends by itself, as a viewer closing the end card would.
//
// One advertisement at a time: Reserve when a show is accepted, Present when
// it appears, Dismiss when it goes.
class AdOverlay {
public:
    explicit AdOverlay(engine::World& world);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // State.
    bool busy() const { return state_ != State::Idle; }  // a show was accepted and has not gone
    bool Playing(std::string_view network) const;        // that network's advertisement runs now
    double remaining() const;                            // seconds of the countdown left, 0 when none runs

    // One show, in order.
    void Reserve();
    void Present(AdShow show, double now);  // suspends the world and pauses the application
    void Advance(double now);               // moves the countdown; ends the advertisement when it ran out
    bool Close();                           // the viewer closes it early; false when none runs
    void Dismiss();                         // resumes the application and the world

private:
    enum class State { Idle, Reserved, Playing, Ending };

    bool built() const { return !rootAlive_.expired(); }
    void Build();
    void End(bool watchedToEnd);
    void ShowCountdown();

    engine::World& world_;
    State state_ = State::Idle;
    AdShow show_;
    Deadline ends_;   // when the countdown runs out
    double now_ = 0;  // real seconds, as Advance last gave them

    engine::GameObject* root_ = nullptr;  // built at the first show, hidden between shows
    std::weak_ptr<void> rootAlive_;       // the world may tear the object down first
    engine::Text* title_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::Button* visit_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // button handlers outlive nothing of ours
};

}  // namespace ads
