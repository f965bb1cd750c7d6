#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/services/push/Value.h"

namespace push {

// A notification as this device received it.
struct NotificationPayload {
    std::string notificationID;
    std::string body;      // the request's "contents" "en"
    Value additionalData;  // the request's "data" map; null when it had none
};

struct Notification {
    NotificationPayload payload;
    bool isAppInFocus = false;  // it arrived while the game was in front
};

// The player opened a notification from the tray.
struct OpenedResult {
    Notification notification;
};

// Whether this device can be sent notifications.
struct SubscriptionState {
    bool subscribed = false;  // it has a user id and a push token
    std::string userId;       // this installation's id on the service; empty before initialisation
    std::string pushToken;    // empty when the device is not registered for push
};

enum class LogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };

// What a notification arriving while the game is in front turns into.
enum class DisplayType {
    None,          // nothing is shown; only the received handler hears of it
    InAppAlert,    // an alert over the game, gone when dismissed
    Notification,  // a notification in the tray, as if the game were in the background
};

// The push client as the game reaches it. Handlers run on the main thread
// from the service's tick, never inside the call that asked. They belong to
// the caller: they run even when the caller is gone, so guard them.
class PushClient {
public:
    using ReceivedHandler = std::function<void(const Notification& notification)>;
    using OpenedHandler = std::function<void(const OpenedResult& result)>;
    using IdsHandler = std::function<void(const std::string& userId, const std::string& pushToken)>;
    using ResponseHandler = std::function<void(const Value& response)>;
    using SubscriptionObserver =
        std::function<void(const SubscriptionState& from, const SubscriptionState& to)>;

    virtual ~PushClient() = default;

    // Set-up.
    virtual void SetLogLevel(LogLevel level) = 0;
    // Registers this installation with the application; an opened notification
    // that waited for the game reaches `opened` after this.
    virtual void Initialize(std::string_view appId, ReceivedHandler received, OpenedHandler opened) = 0;
    virtual void SetInFocusDisplaying(DisplayType display) = 0;
    virtual void AddSubscriptionObserver(SubscriptionObserver observer) = 0;
    virtual SubscriptionState GetSubscriptionState() const = 0;

    // The device's ids, answered once the client is initialised.
    virtual void IdsAvailable(IdsHandler handler) = 0;

    // Posts a request map ("contents", "include_player_ids", "send_after",
    // "data"); exactly one handler gets the service's response.
    virtual void PostNotification(const Value& request, ResponseHandler onSuccess,
                                  ResponseHandler onFailure) = 0;

    // Removes every notification of this game from the tray.
    virtual void ClearNotifications() = 0;
};

}  // namespace push
