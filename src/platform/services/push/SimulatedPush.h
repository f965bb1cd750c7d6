#pragma once

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/prefs/Store.h"
#include "platform/services/push/NotificationStore.h"
#include "platform/services/push/PushClient.h"
#include "platform/services/push/WallClock.h"

namespace push {

// The push service and this device's side of it, over the service's own
// store (`store`, never the game's): the installation's user id and push
// token, the clock setting, and every notification posted to this device.
//
// A posted request is checked as the service checks it: the client is
// initialised with an application id (a GUID, 8-4-4-4-12 hexadecimal digits),
// "contents" is a map with a non-empty "en" text, "include_player_ids" lists
// player id texts, one of them this device's while it has a push token,
// "send_after" (when present) is a time ParseSendAfter reads that has not
// passed, "data" (when present) is a map, and the device is online. A refused
// request gets {"errors": [reason]}, an accepted one {"id": ID, "recipients": 1}.
//
// A notification arrives when the clock reaches its send time: while the game
// runs, as the in-focus display type says (the received handler hears of it
// in any case, once the client is initialised); while it does not, in the
// tray, where the next start finds it. Opening it from the tray calls the
// opened handler with its "data", after initialisation if need be.
//
// Knobs, under the service name "push":
//   token on|off     whether the device has a push token (default on)
//   advance_hours H  sets the device's clock H hours forward (a number above 0); kept for later runs
//   open N           the player opens the N-th notification of the tray, 1 being the oldest
class SimulatedPush final : public PushClient {
public:
    // `start` is the date the run begins at.
    SimulatedPush(engine::Application& device, prefs::Store& store, std::chrono::sys_seconds start);
    SimulatedPush(const SimulatedPush&) = delete;
    SimulatedPush& operator=(const SimulatedPush&) = delete;

    // The client.
    void SetLogLevel(LogLevel level) override { logLevel_ = level; }
    void Initialize(std::string_view appId, ReceivedHandler received, OpenedHandler opened) override;
    void SetInFocusDisplaying(DisplayType display) override { display_ = display; }
    void AddSubscriptionObserver(SubscriptionObserver observer) override;
    SubscriptionState GetSubscriptionState() const override;
    void IdsAvailable(IdsHandler handler) override;
    void PostNotification(const Value& request, ResponseHandler onSuccess,
                          ResponseHandler onFailure) override;
    void ClearNotifications() override;

    // The device, for the game and the front ends.
    const WallClock& clock() const { return clock_; }
    // The calendar when the run began. Set before the first tick, with the
    // run's seed, it also draws the ids the device hands out from the two, so
    // that a recorded run replays with the same registration and notifications.
    std::chrono::sys_seconds clockStart() const { return clock_.start(); }
    void StartClockAt(std::chrono::sys_seconds start, std::uint32_t seed) {
        clock_.StartAt(start);
        ids_.seed(static_cast<std::uint64_t>(start.time_since_epoch().count()) << 32 | seed);
    }
    std::vector<NotificationPayload> tray() const;  // oldest first
    bool Open(size_t position);                     // 1 is the oldest; false when the tray holds fewer

    std::string SetKnob(std::string_view knob, std::string_view value);  // what was wrong, or empty

    // Per frame: the clock, the notifications that arrive, then what was queued before.
    void Tick(double realSeconds);

private:
    void Post(std::function<void()> event);
    // Why the service refuses the request, or an empty text; fills what it read.
    std::string Check(const Value& request, std::chrono::sys_seconds& sendAfter, std::string& body,
                      Value& data) const;
    void Arrive(const PostedNotification& notification, bool gameRunning);
    void SetToken(bool on);
    std::string Token() const { return tokenOn_ ? pushToken_ : std::string(); }

    engine::Application& device_;
    prefs::Store& store_;
    DeviceClock clock_;
    NotificationStore notifications_;
    std::vector<std::function<void()>> queue_;

    // The game's side.
    bool initialized_ = false;
    std::string appId_;
    ReceivedHandler received_;
    OpenedHandler opened_;
    std::vector<SubscriptionObserver> observers_;
    std::vector<IdsHandler> waitingForIds_;   // asked before initialisation
    std::vector<OpenedResult> waitingOpens_;  // opened before initialisation
    LogLevel logLevel_ = LogLevel::Warn;
    DisplayType display_ = DisplayType::InAppAlert;

    // The installation.
    std::string userId_;     // made at the first initialisation, kept for good
    std::string pushToken_;  // likewise
    bool tokenOn_ = true;
    // The service's ids are random, and spend nothing of the game's chance.
    std::mt19937_64 ids_{std::random_device{}()};
};

}  // namespace push
