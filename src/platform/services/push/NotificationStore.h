#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/prefs/Store.h"
#include "platform/services/push/Value.h"

namespace push {

enum class NotificationState {
    Scheduled,  // posted; its send time has not come
    Shown,      // arrived while the game was in front and not put in the tray
    InTray,     // arrived and waits in the device's notification tray
    Opened,     // the player opened it from the tray
    Cleared,    // removed from the tray unopened
};

// One notification that this device was sent.
struct PostedNotification {
    int number = 0;                      // 1, 2, ... in the order they were posted
    std::string id;                      // the service's id for it
    std::chrono::sys_seconds sendAfter;  // when it arrives, UTC
    std::string body;                    // the English text
    Value data;                          // the request's "data"; null when it had none
    NotificationState state = NotificationState::Scheduled;
};

// The notifications posted to this device, in the service's own store, so
// that a pending one arrives and a delivered one waits in the tray across
// runs. One key per notification, as JSON, rewritten when its state changes;
// the count is written first, so a crash in between leaves a number without a
// notification, which is skipped.
class NotificationStore {
public:
    explicit NotificationStore(prefs::Store& store);  // a broken entry is logged and skipped

    const std::vector<PostedNotification>& all() const { return notifications_; }

    PostedNotification Add(std::string id, std::chrono::sys_seconds sendAfter, std::string body, Value data);
    void SetState(int number, NotificationState state);

private:
    void Save(const PostedNotification& notification);

    prefs::Store& store_;
    std::vector<PostedNotification> notifications_;
};

}  // namespace push
