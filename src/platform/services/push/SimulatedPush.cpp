/*
 * Plays both the push service and the device inside the game's own process. A posted request is
 * checked and stored as scheduled; Tick moves the clock and lets due notifications arrive, which
 * changes their stored state to shown or in the tray. The game's handlers are not called on the
 * spot: they go into one queue that Tick empties after the arrivals. What the game asks or the
 * player opens before initialisation is held back, and Initialize moves it into that queue.
 */
#include "platform/services/push/SimulatedPush.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/engine/Log.h"
#include "platform/services/push/Guid.h"
#include "platform/services/push/SendAfter.h"

namespace push {

namespace {

constexpr std::string_view kUserIdKey = "user_id";
constexpr std::string_view kPushTokenKey = "push_token";

std::string Guid(std::mt19937_64& random) {
    // The first draw fills the first three groups and the second draw the last two, so the same
    // seed gives the same ids in the same order.
    std::uint64_t high = random(), low = random();
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

Value Errors(const std::string& reason) {
    return Value::object({{"errors", Value::array({reason})}});
}

// Copies the texts and the data, so a queued event does not depend on what later happens to the
// stored entry.
NotificationPayload PayloadOf(const PostedNotification& n) {
    return {n.id, n.body, n.data};
}

}  // namespace

SimulatedPush::SimulatedPush(engine::Application& device, prefs::Store& store, std::chrono::sys_seconds start)
    : device_(device),
      store_(store),
      clock_(start, store),
      notifications_(store),
      userId_(store.GetString(kUserIdKey)),
      pushToken_(store.GetString(kPushTokenKey)) {
    // Whatever fell due while the game was closed goes to the tray now. The clock must be built
    // before this loop, and it is, because clock_ is a member declared ahead of notifications_.
    for (const PostedNotification& n : notifications_.all()) {
        if (n.state == NotificationState::Scheduled && n.sendAfter <= clock_.Now()) Arrive(n, false);
    }
}

// ---------------------------------------------------------------- set-up

void SimulatedPush::Initialize(std::string_view appId, ReceivedHandler received, OpenedHandler opened) {
    // A bad id returns before anything is changed, so a later call with a good one still works.
    if (!IsGuid(appId)) {
        engine::Log::Error("push: '" + std::string(appId) +
                           "' is not an application id (a GUID is); the client stays uninitialised");
        return;
    }
    appId_ = appId;
    received_ = std::move(received);
    opened_ = std::move(opened);
    // Taken before initialized_ is set, because until then the state reads as empty and
    // unsubscribed. A repeated call finds the same state before and after, so the observers hear
    // nothing.
    const SubscriptionState before = GetSubscriptionState();
    if (userId_.empty()) {
        userId_ = Guid(ids_);
        pushToken_ = Guid(ids_);
        store_.SetString(kPushTokenKey, pushToken_);
        // The user id is written last because it alone decides whether the pair exists. If only
        // the token was saved, the next run finds no user id and draws both again.
        store_.SetString(kUserIdKey, userId_);
    }
    initialized_ = true;
    engine::Log::Info("push: initialised for " + appId_ + " as user " + userId_);

    const SubscriptionState after = GetSubscriptionState();
    if (after.subscribed != before.subscribed) {
        for (const SubscriptionObserver& observer : observers_)
            Post([observer, before, after] { observer(before, after); });
    }
    std::vector<IdsHandler> asked;
    // With initialized_ now set, IdsAvailable queues these handlers instead of putting them back
    // on the waiting list.
    asked.swap(waitingForIds_);
    for (IdsHandler& handler : asked)
        IdsAvailable(std::move(handler));
    std::vector<OpenedResult> opens;
    opens.swap(waitingOpens_);
    for (OpenedResult& result : opens) {
        // opened_ is looked up when the event runs, so a handler replaced in the meantime by
        // another Initialize is the one called.
        Post([this, result = std::move(result)] {
            if (opened_) opened_(result);
        });
    }
}

void SimulatedPush::AddSubscriptionObserver(SubscriptionObserver observer) {
    if (observer) observers_.push_back(std::move(observer));
}

SubscriptionState SimulatedPush::GetSubscriptionState() const {
    // Ids read from the store stay hidden until the client is initialised in this run.
    if (!initialized_) return {};
    return {!Token().empty(), userId_, Token()};
}

void SimulatedPush::IdsAvailable(IdsHandler handler) {
    if (!handler) return;
    if (!initialized_) {
        waitingForIds_.push_back(std::move(handler));
        return;
    }
    // The ids are read when the event runs: if the token is switched off before then, the handler
    // gets an empty one.
    Post([this, handler = std::move(handler)] { handler(userId_, Token()); });
}

// ---------------------------------------------------------------- posting

std::string SimulatedPush::Check(const Value& request, std::chrono::sys_seconds& sendAfter, std::string& body,
                                 Value& data) const {
    // The first failed check gives the reason, so the order decides what the caller reads. The
    // output arguments are filled along the way and mean something only when the returned text is
    // empty.
    if (!initialized_) return "The client has no application id: initialise it first";
    if (!request.is_object()) return "The request is not a map";

    const Value* contents = Member(request, "contents");
    const Value* english = contents ? Member(*contents, "en") : nullptr;
    const std::string* text = english ? Text(*english) : nullptr;
    if (!text || text->empty()) return "Notifications must have English language content";
    body = *text;

    const Value* ids = Member(request, "include_player_ids");
    if (!ids || !ids->is_array() || ids->empty())
        return "include_player_ids must list at least one player id";
    bool toThisDevice = false;
    // The loop goes on after a match, so an entry that is not a text refuses the request wherever
    // it stands in the list.
    for (const Value& id : *ids) {
        if (!Text(id)) return "include_player_ids must hold texts, not " + Serialize(id);
        toThisDevice = toThisDevice || (*Text(id) == userId_ && !Token().empty());
    }
    if (!toThisDevice) return "All included players are not subscribed";

    // Without "send_after" the notification is due at once and arrives at the next Tick.
    sendAfter = clock_.Now();
    if (const Value* when = Member(request, "send_after")) {
        std::optional<std::chrono::sys_seconds> parsed;
        if (Text(*when)) parsed = ParseSendAfter(*Text(*when));
        if (!parsed) return "send_after is not a time: " + Serialize(*when);
        // A time equal to the present second is accepted. Text(*when) cannot be null here, since
        // only a text can have been parsed.
        if (*parsed < clock_.Now()) return "send_after is in the past: " + *Text(*when);
        sendAfter = *parsed;
    }

    data = Value();
    // A "data" member that is present but null is refused; only leaving it out gives null data.
    if (const Value* given = Member(request, "data")) {
        if (!given->is_object()) return "data must be a map, not " + Serialize(*given);
        data = *given;
    }
    if (device_.internetReachability() == engine::NetworkReachability::NotReachable)
        return "No internet connection";
    return {};
}

void SimulatedPush::PostNotification(const Value& request, ResponseHandler onSuccess,
                                     ResponseHandler onFailure) {
    if (logLevel_ == LogLevel::Verbose) engine::Log::Info("push: request " + Serialize(request));
    std::chrono::sys_seconds sendAfter;
    std::string body;
    Value data;
    if (std::string problem = Check(request, sendAfter, body, data); !problem.empty()) {
        engine::Log::Info("push: notification refused: " + problem);
        Post([onFailure = std::move(onFailure), response = Errors(problem)] {
            if (onFailure) onFailure(response);
        });
        return;
    }
    // `body` and `data` are moved away here, so what follows uses the returned copy.
    PostedNotification posted = notifications_.Add(Guid(ids_), sendAfter, std::move(body), std::move(data));
    engine::Log::Info("push: notification " + posted.id + " will arrive " + FormatSendAfter(sendAfter) +
                      " UTC");
    // Only this device can match, so the count is 1 however many ids the request listed.
    Value response = Value::object({{"id", posted.id}, {"recipients", 1}});
    Post([onSuccess = std::move(onSuccess), response = std::move(response)] {
        if (onSuccess) onSuccess(response);
    });
}

// ---------------------------------------------------------------- arriving and the tray

void SimulatedPush::Arrive(const PostedNotification& n, bool gameRunning) {
    if (!gameRunning) {
        notifications_.SetState(n.number, NotificationState::InTray);
        engine::Log::Info("push: \"" + n.body + "\" arrived while the game was closed and waits in the tray");
        return;
    }
    // Before initialisation the tray is used whatever the display type, and no received event is
    // queued, then or later.
    const bool toTray = display_ == DisplayType::Notification || !initialized_;
    notifications_.SetState(n.number, toTray ? NotificationState::InTray : NotificationState::Shown);
    engine::Log::Info("push: \"" + n.body + "\" arrived" +
                      (toTray                                ? " and waits in the tray"
                       : display_ == DisplayType::InAppAlert ? " as an alert over the game"
                                                             : ", shown nowhere"));
    if (initialized_ && received_) {
        Post([this, notification = Notification{PayloadOf(n), true}] {
            if (received_) received_(notification);
        });
    }
}

std::vector<NotificationPayload> SimulatedPush::tray() const {
    std::vector<NotificationPayload> payloads;
    for (const PostedNotification& n : notifications_.all()) {
        if (n.state == NotificationState::InTray) payloads.push_back(PayloadOf(n));
    }
    return payloads;
}

bool SimulatedPush::Open(size_t position) {
    size_t seen = 0;
    for (const PostedNotification& n : notifications_.all()) {
        // The left test comes first so that only tray entries are counted: with states Shown,
        // InTray, Cleared, InTray, position 2 is the fourth entry. The numbering matches the order
        // of tray().
        if (n.state != NotificationState::InTray || ++seen != position) continue;
        OpenedResult result{Notification{PayloadOf(n), true}};
        notifications_.SetState(n.number, NotificationState::Opened);
        engine::Log::Info("push: the player opened \"" + result.notification.payload.body + "\"");
        if (!initialized_) {
            waitingOpens_.push_back(std::move(result));
        } else {
            Post([this, result = std::move(result)] {
                if (opened_) opened_(result);
            });
        }
        return true;
    }
    return false;
}

void SimulatedPush::ClearNotifications() {
    int cleared = 0;
    for (const PostedNotification& n : notifications_.all()) {
        // Scheduled notifications are left alone and still arrive later.
        if (n.state != NotificationState::InTray) continue;
        notifications_.SetState(n.number, NotificationState::Cleared);
        ++cleared;
    }
    if (cleared > 0)
        engine::Log::Info("push: cleared " + std::to_string(cleared) + " notifications from the tray");
}

// ---------------------------------------------------------------- knobs and ticks

void SimulatedPush::SetToken(bool on) {
    if (on == tokenOn_) return;
    const SubscriptionState before = GetSubscriptionState();
    tokenOn_ = on;
    // The switch is kept even before initialisation, so Initialize then sees the right token, but
    // nobody is told yet. It is not saved: each run starts with the token on.
    if (!initialized_) return;
    const SubscriptionState after = GetSubscriptionState();
    for (const SubscriptionObserver& observer : observers_)
        Post([observer, before, after] { observer(before, after); });
}

std::string SimulatedPush::SetKnob(std::string_view knob, std::string_view value) {
    if (knob == "token") {
        if (value != "on" && value != "off") return "token takes on or off, not '" + std::string(value) + "'";
        SetToken(value == "on");
    } else if (knob == "advance_hours") {
        double hours = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), hours);
        // from_chars also reads "inf" and "nan", hence the test for a finite number; the end test
        // turns down "5h".
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(hours) ||
            hours <= 0 || hours > 24.0 * 365 * 10)
            return "advance_hours takes hours, a number above 0 and at most ten years, not '" +
                   std::string(value) + "'";
        // 1.5 hours become 5400 seconds. Calls add up: 2 and then 3 leave the clock 5 hours ahead.
        clock_.SetForward(std::chrono::seconds(static_cast<long long>(std::llround(hours * 3600))));
    } else if (knob == "open") {
        size_t position = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), position);
        if (error != std::errc() || end != value.data() + value.size() || position == 0)
            return "open takes a position in the tray, 1 or more, not '" + std::string(value) + "'";
        if (!Open(position))
            return "the tray holds " + std::to_string(tray().size()) + " notifications, not " +
                   std::string(value);
    } else {
        return "push has no knob '" + std::string(knob) + "'";
    }
    return {};
}

void SimulatedPush::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

void SimulatedPush::Tick(double realSeconds) {
    clock_.Advance(realSeconds);
    // Arrivals only queue their handlers, so no game code runs during this loop and none can post
    // a notification into the list being walked. Those handlers still run in this same Tick,
    // below.
    for (const PostedNotification& n : notifications_.all()) {
        if (n.state == NotificationState::Scheduled && n.sendAfter <= clock_.Now()) Arrive(n, true);
    }
    std::vector<std::function<void()>> due;
    // Swapping first means that an event queued by a handler waits for the next Tick, and the list
    // being run does not change underneath the loop.
    due.swap(queue_);
    for (auto& event : due)
        event();
}

}  // namespace push
