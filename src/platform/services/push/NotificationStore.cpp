#include "platform/services/push/NotificationStore.h"

#include <array>
#include <cmath>

#include "platform/engine/Log.h"

namespace push {

namespace {

constexpr std::string_view kCountKey = "notifications";
constexpr std::array<std::string_view, 5> kStateNames = {"scheduled", "shown", "tray", "opened", "cleared"};

std::string Key(int number) {
    return "notification." + std::to_string(number);
}

std::string Encode(const PostedNotification& n) {
    const Value record = Value::object({
        {"id", n.id},
        {"send_after", n.sendAfter.time_since_epoch().count()},
        {"body", n.body},
        {"data", n.data},
        {"state", kStateNames[static_cast<size_t>(n.state)]},
    });
    return Serialize(record);
}

// Why the record cannot be read, or an empty text.
std::string Decode(const std::string& text, PostedNotification& out) {
    std::string problem;
    std::optional<Value> record = Parse(text, &problem);
    if (!record) return problem;
    const Value* id = Member(*record, "id");
    const Value* sendAfter = Member(*record, "send_after");
    const Value* body = Member(*record, "body");
    const Value* data = Member(*record, "data");
    const Value* state = Member(*record, "state");
    // Seconds since 1970, well inside what a whole number of seconds holds.
    if (!id || !Text(*id) || !sendAfter || !sendAfter->is_number() ||
        !(std::fabs(sendAfter->get<double>()) < 1e15) || !body || !Text(*body) || !data || !state ||
        !Text(*state))
        return "a field is missing or of the wrong kind";
    bool known = false;
    for (size_t i = 0; i < kStateNames.size(); ++i) {
        if (kStateNames[i] != *Text(*state)) continue;
        out.state = static_cast<NotificationState>(i);
        known = true;
    }
    if (!known) return "no state named \"" + *Text(*state) + "\"";
    out.id = *Text(*id);
    out.sendAfter =
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(sendAfter->get<double>())));
    out.body = *Text(*body);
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
    store_.SetInt(kCountKey, number);
    notifications_.push_back({number, std::move(id), sendAfter, std::move(body), std::move(data)});
    Save(notifications_.back());
    return notifications_.back();
}

void NotificationStore::SetState(int number, NotificationState state) {
    for (PostedNotification& n : notifications_) {
        if (n.number != number || n.state == state) continue;
        n.state = state;
        Save(n);
    }
}

void NotificationStore::Save(const PostedNotification& notification) {
    store_.SetString(Key(notification.number), Encode(notification));
}

}  // namespace push
