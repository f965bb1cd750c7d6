#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/Registry.h"
#include "platform/engine/Component.h"
#include "platform/services/push/PushClient.h"
#include "platform/services/push/WallClock.h"
#include "progress/Keys.h"

// Brings lapsed players back: keeps at most one come-back notification posted
// on the push service for this device, P hours (`duration`) after the last
// one, rotates its text and reward through the scene's list, and grants the
// reward when the player opens it (coins at once, or a discount page at the
// next menu). The remote configuration starts it by calling
// initOneSignalLocally once it has read the category file.
//
// Schedule times are wall-clock dates: the one place the game reads the
// device's clock instead of the engine's, through `deviceClock`. They are kept
// as local times, saved in the device culture's general form and parsed back
// in that culture.
class NotificationController : public engine::Component, public controllers::Notifications {
public:
    enum class RewardType : int { None = 0, Coins = 1, DiscountUpgrades = 2, DiscountLevels = 3, NoAds = 4 };
    // The device culture of the date and time texts.
    enum class Culture { EnUS, EnGB };
    using LocalTime = std::chrono::local_seconds;

    // ------------------------------------------------------------ set by the scene
    std::vector<std::string> LocalNotifications;  // the notification texts, in English
    std::vector<RewardType> RewardTypeList;       // what the entry at the same position grants
    std::vector<int> RewardCoins;                 // coins of a Coins entry, at the same position
    int duration = 48;                            // hours between scheduled notifications
    // Built-in push application ids by AdManager::GameCategory, used when the configuration gives none.
    std::array<std::string, 8> builtInAppIds;
    push::PushClient* pushClient = nullptr;        // null: nothing is initialised or posted
    const push::WallClock* deviceClock = nullptr;  // the device's date; null: the pass is not run
    Culture culture = Culture::EnUS;               // forms of the saved time and of "send_after"
    std::chrono::minutes utcOffset{0};             // the device's time zone, east of UTC

    // ------------------------------------------------------------ written by the remote configuration
    std::string OneSignalAppID;   // empty when the configuration has none
    std::string GoogleProjectID;  // kept with the app id; the scheduler does not read it

    // The boot scene's controller, null before it wakes and after it is gone.
    static inline controllers::Instance<NotificationController, controllers::Notifications> instance{
        controllers::notifications};

    // ------------------------------------------------------------ state of the schedule
    int NotificationIndex = 0;  // entry being posted
    static constexpr std::string_view keyy = progress::NotificationTime.name;
    LocalTime lasttime{};            // base of the next send time; after a post, that post's send time
    LocalTime currentTime{};         // now, as the running scheduling pass took it
    LocalTime nextTime{};            // send time of the notification being posted
    int NoOfNotificationsToSet = 0;  // notifications the current pass posts
    static constexpr int TotalNotivationsCount = 1;  // size of a full schedule

    // ------------------------------------------------------------ start-up
    void initOneSignalLocally();  // chooses the application id, then initOneSignalWithDisID
    // Takes the push identifiers as the remote configuration left them, then initOneSignalLocally.
    void StartPush(const std::string& appId, const std::string& projectId) override;
    void initOneSignalWithDisID(const std::string& appID, const std::string& googleId);

    // ------------------------------------------------------------ scheduling
    void GetTimeNSetNotification();                // one scheduling pass
    void SetNotification(int NotificationsCount);  // posts one, then more while the count stays 1 or more
    void sendTestNotification(int TimeValue);      // the current entry, `TimeValue` seconds from now
    // Moves the saved time on by `duration` hours NotificationsCount times (at least once), posting nothing.
    void checkNotificationTime(int NotificationsCount);
    // Time since the saved "NotificationTime"; zero when there is none or it does not read.
    std::chrono::seconds GetFromLastTimer() const;

    // ------------------------------------------------------------ push-client handlers
    // The player opened a notification: grants its "data", then empties the game's tray.
    static void HandleNotificationOpened(const push::OpenedResult& result, push::PushClient& client);

    // ------------------------------------------------------------ date texts in a culture
    // General form: "12/23/2026 8:37:38 AM" (en-US), "23/12/2026 08:37:38" (en-GB).
    static std::string FormatGeneral(LocalTime time, Culture culture);
    static std::optional<LocalTime> ParseGeneral(std::string_view text, Culture culture);
    // Full form, for "send_after": "Wednesday, December 23, 2026 8:37:38 AM" (en-US),
    // "Wednesday, 23 December 2026 08:37:38" (en-GB).
    static std::string FormatFull(std::chrono::sys_seconds time, Culture culture);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A posting chain; `skipped` counts entries passed over for the same send time.
    void SetNotification(int NotificationsCount, int skipped);
    void PostScheduled(const std::string& userId, const std::string& pushToken, int count, int skipped);
    void sendTestNotification(int TimeValue, int skipped);
    void PostTest(const std::string& userId, const std::string& pushToken, int TimeValue, int skipped);
    // NotificationIndex from "LastUsedNotificationID"; false when there is no entry to post.
    bool TakeSavedEntry();
    // Fills the current entry's "data" (null for none); false when the entry is skipped. A test post
    // sends NoAds without data.
    bool EntryData(push::Value& data, bool test) const;
    push::Value Request(const push::Value& data, const std::string& userId,
                        std::chrono::sys_seconds sendAfter) const;
    void GoToNextNotification();
    static void HandleNotificationReceived(const push::Notification& notification);

    LocalTime Now() const;
    std::chrono::sys_seconds UtcNow() const { return deviceClock->Now(); }
    void SaveTime(LocalTime time);
    int Entries() const { return static_cast<int>(LocalNotifications.size()); }
};
