/*
 * Keeps the posted notifications in memory and mirrors them in the preferences, one text record
 * per notification under its number, beside a counter. The constructor reads the records back
 * through Decode; after that the list in memory leads, and Add and SetState write a record out
 * again whenever it changes. A record that cannot be read is logged and skipped without stopping
 * the rest.
 */
#include "platform/services/push/NotificationStore.h"

#include <array>
#include <cmath>

#include "platform/engine/Log.h"

namespace push {

namespace {

// Holds the highest number given out, which may exceed the count of readable records.
constexpr std::string_view kCountKey = "notifications";
// The position is the enum's value in both directions: Encode indexes with the state and Decode
// casts the index back, so the order must follow NotificationState.
constexpr std::array<std::string_view, 5> kStateNames = {"scheduled", "shown", "tray", "opened", "cleared"};

std::string Key(int number) {
    return "notification." + std::to_string(number);
}

std::string Encode(const PostedNotification& n) {
    Value record(Value::Object{});
    record.Set("id", n.id);
    record.Set("send_after", static_cast<double>(n.sendAfter.time_since_epoch().count()));
    record.Set("body", n.body);
    record.Set("data", n.data);
    record.Set("state", std::string(kStateNames[static_cast<size_t>(n.state)]));
    return record.Serialize();
}

// Why the record cannot be read, or an empty text.
std::string Decode(const std::string& text, PostedNotification& out) {
    std::string problem;
    std::optional<Value> record = Value::Parse(text, &problem);
    if (!record) return problem;
    // All fields are checked before any is used. The time's bound is written as a negated "less
    // than" so that a NaN is refused too; either that or a huge number would make the cast to long
    // long undefined.
    const Value* id = record->Find("id");
    const Value* sendAfter = record->Find("send_after");
    const Value* body = record->Find("body");
    const Value* data = record->Find("data");
    const Value* state = record->Find("state");
    // Seconds since 1970, well inside what a whole number of seconds holds.
    if (!id || !id->AsText() || !sendAfter || !sendAfter->AsNumber() ||
        !(std::fabs(*sendAfter->AsNumber()) < 1e15) || !body || !body->AsText() || !data || !state ||
        !state->AsText())
        return "a field is missing or of the wrong kind";
    bool known = false;
    for (size_t i = 0; i < kStateNames.size(); ++i) {
        if (kStateNames[i] != *state->AsText()) continue;
        out.state = static_cast<NotificationState>(i);
        known = true;
    }
    if (!known) return "no state named \"" + *state->AsText() + "\"";
    out.id = *id->AsText();
    out.sendAfter =
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(*sendAfter->AsNumber())));
    out.body = *body->AsText();
    out.data = *data;
    return {};
}

}  // namespace

NotificationStore::NotificationStore(prefs::Store& store) : store_(store) {
    const int count = store_.GetInt(kCountKey, 0);
    for (int number = 1; number <= count; ++number) {
        const std::string key = Key(number);
        if (!store_.HasKey(key)) continue;  // the game stopped between numbering and keeping it
        PostedNotification notification;
        // The number comes from the key, as the record does not contain it.
        notification.number = number;
        if (std::string problem = Decode(store_.GetString(key), notification); !problem.empty()) {
            engine::Log::Error("push: the saved notification " + key + " is unreadable (" + problem +
                               "); it is left out");
            continue;
        }
        notifications_.push_back(std::move(notification));
    }
}

PostedNotification NotificationStore::Add(std::string id, std::chrono::sys_seconds sendAfter,
                                          std::string body, Value data) {
    const int number = store_.GetInt(kCountKey, 0) + 1;
    // The counter is saved before the record, so a number is not given out twice. If the game
    // stops in between at number 4, loading skips 4 and the next notification gets 5.
    store_.SetInt(kCountKey, number);
    notifications_.push_back({number, std::move(id), sendAfter, std::move(body), std::move(data)});
    Save(notifications_.back());
    return notifications_.back();
}

void NotificationStore::SetState(int number, NotificationState state) {
    for (PostedNotification& n : notifications_) {
        // An unknown number changes nothing, and a repeated state costs no write.
        if (n.number != number || n.state == state) continue;
        n.state = state;
        Save(n);
    }
}

void NotificationStore::Save(const PostedNotification& notification) {
    store_.SetString(Key(notification.number), Encode(notification));
}

}  // namespace push
