/*
 * Schedules a come-back push notification for this device and hands out its reward once the player
 * opens it. Start-up picks an application id, initialises the push client and runs a scheduling
 * pass, which compares the saved send time with now and decides whether to post. Posting is a
 * chain of callbacks: ids from the client, then the entry at the saved index, then the post, whose
 * success advances the index and the saved time. The chain shares lasttime, currentTime, nextTime
 * and NotificationIndex, so the times must be set before SetNotification is called. The last part
 * turns dates into text and back in the device culture.
 */
#include "store/NotificationController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/push/Guid.h"

namespace {

using namespace std::chrono;
using Culture = NotificationController::Culture;
using LocalTime = NotificationController::LocalTime;

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// Calendar and clock fields of one moment. The hour runs from 0 to 23, and weekday from 0 for
// Sunday to 6, so it indexes kWeekdays directly.
struct Parts {
    year_month_day date;
    int hour, minute, second;
    unsigned weekday;
};

// Takes local and UTC time points alike and converts no zone: the fields come out in whatever zone
// the argument was in.
template <class Clock>
Parts Split(time_point<Clock, seconds> time) {
    // Rounding down, not towards zero, leaves a time of day between 0:00:00 and 23:59:59 even for
    // a moment before 1970.
    const auto days = floor<std::chrono::days>(time);
    const hh_mm_ss<seconds> clock(time - days);
    return {year_month_day(days), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
            weekday(days).c_encoding()};
}

// Midnight and noon both read 12 on a 12-hour clock: 0 gives 12, 12 gives 12 and 13 gives 1.
int Hour12(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

const char* Meridiem(int hour) {
    return hour < 12 ? "AM" : "PM";
}

// Digits only, `minDigits` to `maxDigits` of them.
std::optional<int> Digits(std::string_view text, size_t minDigits, size_t maxDigits) {
    // Callers ask for at least one digit, so an empty text is refused here, and for at most nine,
    // so the value fits an int.
    if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
    // The unsigned parameter matters: isdigit is undefined for the negative values a plain char
    // can hold.
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    int value = 0;
    // The result code needs no look, since the two checks above leave nothing that from_chars
    // could refuse.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Keeps empty pieces, so a doubled separator changes the piece count and ParseGeneral refuses the
// text. An empty text gives one empty piece. The pieces are views into `text` and must not outlive
// it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t cut = text.find(separator, start);
        // With no separator left, cut is npos and the length is huge; substr cuts it down to the
        // rest of the text.
        pieces.push_back(text.substr(start, cut - start));
        if (cut == std::string_view::npos) return pieces;
        start = cut + 1;
    }
}

// Halves go to the even neighbour, whatever the floating-point rounding mode is.
double RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1;
    // Exactly half: 2.5 has down 2, which is even, and gives 2; 3.5 has down 3 and gives 4.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// Negative when `to` is the earlier one. The division is done in floating point, so 5400 seconds
// give 1.5 hours.
double HoursBetween(LocalTime from, LocalTime to) {
    return static_cast<double>((to - from).count()) / 3600.0;
}

// The coins of an opened notification: a decimal text as posted, or the number a service may have made of it.
std::optional<int> CoinsOf(const push::Value& value) {
    // EntryData posts coins as text, so this is the usual form. A sign, a blank, a decimal point
    // or a tenth digit makes it no amount.
    if (const std::string* text = push::Text(value)) {
        std::optional<int> coins = Digits(*text, 1, 9);
        return coins;
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        // The upper bound keeps the cast within int, and the floor test refuses fractions: 50.0
        // gives 50, 50.5 gives nothing.
        if (number >= 0 && number <= 1e9 && std::floor(number) == number) return static_cast<int>(number);
    }
    return std::nullopt;
}

std::string SubscriptionText(const push::SubscriptionState& state) {
    return std::string(state.subscribed ? "subscribed" : "not subscribed") + " as '" + state.userId + "'";
}

}  // namespace

// ---------------------------------------------------------------- life

void NotificationController::Awake() {
    instance.Take(*this);
    world().DontDestroyOnLoad(gameObject());
    if (pushClient) pushClient->SetLogLevel(push::LogLevel::Verbose);
    // Now() dereferences deviceClock, hence the test before a mere log line.
    if (deviceClock) engine::Log::Info("----- NotificationController now " + FormatGeneral(Now(), culture));
}

void NotificationController::OnDestroy() {
    instance.Leave(*this);
}

// ---------------------------------------------------------------- start-up

void NotificationController::StartPush(const std::string& appId, const std::string& projectId) {
    // Both identifiers must be stored before the call below, which reads them from the fields.
    OneSignalAppID = appId;
    GoogleProjectID = projectId;
    initOneSignalLocally();
}

// A configured id that is a GUID wins; an empty or malformed one falls through to the built-in id
// of the game category. Each way out without an id leaves the push client uninitialised and
// schedules nothing.
void NotificationController::initOneSignalLocally() {
    engine::Log::Info("----- OneSignalAppID=" + OneSignalAppID);
    if (!OneSignalAppID.empty()) {
        if (push::IsGuid(OneSignalAppID)) {
            engine::Log::Info("----- init onesignal with external values");
            initOneSignalWithDisID(OneSignalAppID, GoogleProjectID);
            return;
        }
        // The service would refuse it and no notification would ever be posted.
        engine::Log::Warning("NotificationController: the configured push application id '" + OneSignalAppID +
                             "' is not a GUID; the category's built-in id is used");
    }
    if (!AdManager::instance) return;
    // The cast to an unsigned type lets one comparison cover both ends: a negative category would
    // wrap to a huge number and fail the bounds check too.
    const auto category = static_cast<size_t>(AdManager::instance->Game_Category);
    if (category >= builtInAppIds.size()) {
        engine::Log::Warning("NotificationController: game category " + std::to_string(category) +
                             " has no push application; the push client is not initialised");
        return;
    }
    if (builtInAppIds[category].empty()) {
        engine::Log::Error("NotificationController: no built-in push application id for category " +
                           std::to_string(category) + "; the push client is not initialised");
        return;
    }
    initOneSignalWithDisID(builtInAppIds[category], GoogleProjectID);
}

// Prepares the client and its handlers, then runs the first scheduling pass. Calling it again
// registers another subscription observer and runs another pass.
void NotificationController::initOneSignalWithDisID(const std::string& appID,
                                                    const std::string& /*googleId*/) {
    if (!pushClient) {
        engine::Log::Error(
            "NotificationController: the scene gave no push client; notifications stay unposted");
        return;
    }
    push::PushClient* client = pushClient;  // outlives the world, so the handler may hold it
    // Neither handler captures the controller, so an opened notification can be dealt with whether
    // or not this object still exists.
    pushClient->Initialize(appID, HandleNotificationReceived, [client](const push::OpenedResult& result) {
        HandleNotificationOpened(result, *client);
    });
    pushClient->SetInFocusDisplaying(push::DisplayType::Notification);
    pushClient->AddSubscriptionObserver(
        [](const push::SubscriptionState& from, const push::SubscriptionState& to) {
            engine::Log::Info("----- subscription state changed from " + SubscriptionText(from) + " to " +
                              SubscriptionText(to));
        });
    const push::SubscriptionState state = pushClient->GetSubscriptionState();
    engine::Log::Info(std::string("----- subscribed=") + (state.subscribed ? "true" : "false") +
                      " userId=" + state.userId);
    // Comes last because the pass asks the client for ids and posts through it, which needs the
    // initialisation above.
    GetTimeNSetNotification();
}

// ---------------------------------------------------------------- scheduling

void NotificationController::GetTimeNSetNotification() {
    // Now() and UtcNow() both dereference the clock, so the pass ends here without one.
    if (!deviceClock) {
        engine::Log::Error("NotificationController: the scene gave no device clock; nothing is scheduled");
        return;
    }
    // The pass divides by the duration and takes a remainder with it, so zero must not get past
    // this point.
    if (duration <= 0) {
        engine::Log::Error("NotificationController: duration is " + std::to_string(duration) +
                           " hours, not above 0; nothing is scheduled");
        return;
    }
    prefs::Store& store = world().prefs();
    const int P = duration;
    const int T = TotalNotivationsCount;

    // On the first run there is no saved time to compare with, so a full schedule starts from now.
    // With a duration of 48 the first notification is due 48 hours ahead.
    if (!progress::Has(store, progress::firstTime)) {
        // Set before posting, so later passes take the saved-time path even if this post fails.
        progress::Set(store, progress::firstTime, progress::False);
        NoOfNotificationsToSet = T;
        // Both times come from a single clock reading, which makes the first send time exactly one
        // duration ahead of currentTime.
        lasttime = currentTime = Now();
        SetNotification(NoOfNotificationsToSet);
        // A successful post overwrites it with the send time.
        SaveTime(lasttime);
        return;
    }

    currentTime = Now();
    const std::string saved = progress::Get(store, progress::NotificationTime);
    // The two cultures' forms differ in word count, three against two, so a time saved under one
    // culture is refused under the other and not read with day and month swapped.
    const std::optional<LocalTime> S = ParseGeneral(saved, culture);
    if (!S) {
        engine::Log::Warning("NotificationController: the saved \"" + std::string(keyy) + "\" '" + saved +
                             "' is no date and time here; nothing is scheduled");
        return;
    }
    // Positive while the saved time is still ahead, zero or negative once it has come.
    const double H = HoursBetween(currentTime, *S);
    engine::Log::Info("----- hours to the saved notification time=" + std::to_string(H));
    // Set on each path from here, so that checkNotificationTime moves on from the saved time even
    // when this pass posts nothing.
    lasttime = *S;

    // H is a double, so the quotient keeps its fraction. A saved time exactly one period ahead
    // gives 1 and counts as pending, as it does straight after a post.
    if (H / P > 1) {
        // The saved time lies beyond one period (the clock went back, or the period shrank): post again
        // for the next whole period from now.
        const auto R = static_cast<long long>(RoundHalfEven(H));
        // Example with P 48, T 1 and H 100: R is 100, m is 4 and extraTime is 44, the hours
        // missing to the next multiple of 48.
        const long long m = R % P;
        const long long extraTime = m == 0 ? 0 : P - m;
        engine::Log::Info("extraTime=" + std::to_string(extraTime));
        // In the same example (48 - 100) / 48 is -1 after integer division, and the clamp turns it
        // into 0.
        const long long count = (static_cast<long long>(P) * T - static_cast<long long>(std::trunc(H))) / P;
        NoOfNotificationsToSet = static_cast<int>(std::clamp<long long>(count, 0, T));
        // The example goes on: now + 48 - 44 makes lasttime 4 hours ahead, and PostScheduled adds
        // 48, so the notification is due in 52 hours.
        lasttime =
            currentTime + hours(static_cast<long long>(P) * (T - NoOfNotificationsToSet)) - hours(extraTime);
        // A count of 0 still posts one notification, because PostScheduled looks at the count
        // after the post has succeeded.
        SetNotification(NoOfNotificationsToSet);
    } else if (H <= 0) {
        // The saved time has come, so a full schedule starts from now. Nothing is saved yet: until
        // the service answers, the old time stays in place and a pass cut short is simply repeated
        // by the next one.
        NoOfNotificationsToSet = T;
        lasttime = currentTime = Now();
        SetNotification(NoOfNotificationsToSet);
    } else {
        engine::Log::Info("----- a notification is pending; nothing to schedule");
    }
}

void NotificationController::SetNotification(int NotificationsCount) {
    SetNotification(NotificationsCount, 0);
}

// One link of the posting chain. The client hands over the ids through a callback, so count and
// skipped travel in the capture and not in fields.
void NotificationController::SetNotification(int NotificationsCount, int skipped) {
    if (!pushClient) {
        engine::Log::Error("NotificationController: the scene gave no push client; nothing is posted");
        return;
    }
    pushClient->IdsAvailable(
        Guard([this, NotificationsCount, skipped](const std::string& userId, const std::string& pushToken) {
            PostScheduled(userId, pushToken, NotificationsCount, skipped);
        }));
}

// Posts the current entry one duration after lasttime. An entry with nothing to offer is passed
// over and the chain restarts with the next entry and the same lasttime, so skipping does not
// delay the send time.
void NotificationController::PostScheduled(const std::string& userId, const std::string& pushToken, int count,
                                           int skipped) {
    // Without a push token there is no device to address; index and saved time stay as they were.
    if (pushToken.empty()) {
        engine::Log::Error("Error Device not recognised");
        return;
    }
    nextTime = lasttime + hours(duration);
    // A difference of two local times has no time zone in it, so it can be added to UTC for the
    // request below.
    const seconds ahead = nextTime - currentTime;
    engine::Log::Info("----- notification in hours=" + std::to_string(ahead.count() / 3600.0));
    if (!TakeSavedEntry()) return;

    push::Value data;
    if (!EntryData(data, false)) {
        GoToNextNotification();
        // Ends the chain after one full round. With three entries, all owned, the third skip makes
        // skipped 3 and stops it, with the index back where it began.
        if (++skipped >= Entries()) {
            engine::Log::Warning(
                "NotificationController: every entry grants an unlock already owned; "
                "nothing is posted");
            return;
        }
        SetNotification(count, skipped);
        return;
    }
    // Index and lasttime move on in the success handler, not before, so a failed post leaves the
    // same entry to be tried again. Once posted, a count of 3 goes on with 2, then 1, each a
    // duration later, and the time is saved after the last one. The restart passes no skipped
    // value, so each send time gets a full round of entries.
    pushClient->PostNotification(
        Request(data, userId, UtcNow() + ahead), Guard([this, count](const push::Value&) {
            GoToNextNotification();
            lasttime = nextTime;
            const int left = count - 1;
            engine::Log::Info("Notification Posted Successful NotificationCount=" + std::to_string(left));
            if (left >= 1)
                SetNotification(left);
            else
                SaveTime(lasttime);
        }),
        Guard([this](const push::Value& response) {
            engine::Log::Warning("Notification Falied to post " + push::Serialize(response));
            // Unadvanced: the next pass finds it past and posts again.
            SaveTime(lasttime);
        }));
}

// The test chain mirrors the scheduled one but leaves lasttime and the saved time alone. It does
// share the saved index, so a posted or skipped test entry moves the real rotation on.
void NotificationController::sendTestNotification(int TimeValue) {
    sendTestNotification(TimeValue, 0);
}

void NotificationController::sendTestNotification(int TimeValue, int skipped) {
    if (!pushClient || !deviceClock) {
        engine::Log::Error("NotificationController: no push client or device clock; no test notification");
        return;
    }
    pushClient->IdsAvailable(
        Guard([this, TimeValue, skipped](const std::string& userId, const std::string& pushToken) {
            PostTest(userId, pushToken, TimeValue, skipped);
        }));
}

void NotificationController::PostTest(const std::string& userId, const std::string& pushToken, int TimeValue,
                                      int skipped) {
    if (pushToken.empty()) {
        engine::Log::Error("Error Device not recognised");
        return;
    }
    if (!TakeSavedEntry()) return;
    push::Value data;
    if (!EntryData(data, true)) {
        GoToNextNotification();
        // The same limit as in PostScheduled: after as many skips as there are entries, nothing is
        // left to try.
        if (++skipped >= Entries()) {
            engine::Log::Warning(
                "NotificationController: every entry grants an unlock already owned; "
                "no test notification");
            return;
        }
        sendTestNotification(TimeValue, skipped);
        return;
    }
    // The delay counts from the moment of posting, not from currentTime, which belongs to the
    // scheduling pass.
    pushClient->PostNotification(
        Request(data, userId, UtcNow() + seconds(TimeValue)),
        Guard([this](const push::Value&) { GoToNextNotification(); }), [](const push::Value& response) {
            engine::Log::Warning("Notification Falied to post " + push::Serialize(response));
        });
}

void NotificationController::checkNotificationTime(int NotificationsCount) {
    // Zero and negative counts are treated as 1, so a call moves the time by at least one
    // duration. The start is lasttime in memory, which a scheduling pass must have set before.
    const int times = std::max(NotificationsCount, 1);
    for (int i = 0; i < times; ++i)
        lasttime += hours(duration);
    SaveTime(lasttime);
}

seconds NotificationController::GetFromLastTimer() const {
    const prefs::Store& store = world().prefs();
    if (!progress::Has(store, progress::NotificationTime)) {
        engine::Log::Info("Not saved time..");
        return seconds(0);
    }
    const std::string saved = progress::Get(store, progress::NotificationTime);
    const std::optional<LocalTime> S = ParseGeneral(saved, culture);
    if (!S || !deviceClock) {
        engine::Log::Warning("NotificationController: the saved \"" + std::string(keyy) + "\" '" + saved +
                             "' cannot be compared with now");
        return seconds(0);
    }
    // Negative while the saved time is still ahead: ten hours to go give -36000 seconds. Zero can
    // also mean that there was nothing to compare.
    return Now() - *S;
}

// ---------------------------------------------------------------- the entry being posted

bool NotificationController::TakeSavedEntry() {
    // Equal list sizes are what lets EntryData index RewardTypeList without a check of its own.
    // RewardCoins is not covered here and is tested there.
    if (Entries() == 0 || RewardTypeList.size() != LocalNotifications.size()) {
        engine::Log::Error("NotificationController: " + std::to_string(Entries()) + " texts and " +
                           std::to_string(RewardTypeList.size()) + " reward types; nothing is posted");
        return false;
    }
    NotificationIndex = progress::Get(world().prefs(), progress::LastUsedNotificationID);
    // The saved index may come from a time when the list was longer. The fallback to 0 changes the
    // field alone; the store follows at the next GoToNextNotification.
    if (NotificationIndex < 0 || NotificationIndex >= Entries()) {
        engine::Log::Warning("NotificationController: saved entry " + std::to_string(NotificationIndex) +
                             " is beyond the " + std::to_string(Entries()) + " entries; starting at 0");
        NotificationIndex = 0;
    }
    return true;
}

// Relies on TakeSavedEntry having put NotificationIndex in range. True with `data` still null
// means that the entry is posted as plain text.
bool NotificationController::EntryData(push::Value& data, bool test) const {
    const prefs::Store& store = world().prefs();
    const size_t i = static_cast<size_t>(NotificationIndex);
    // The discount words are a contract with HandleNotificationOpened, which compares them
    // literally; a change here needs the same change there.
    const auto discount = [&data](const char* what) { data = push::Value::object({{"discount", what}}); };
    switch (RewardTypeList[i]) {
        case RewardType::None:
            return true;
        case RewardType::Coins:
            if (i >= RewardCoins.size()) {
                engine::Log::Error("NotificationController: coins entry " + std::to_string(i) +
                                   " has no coins; it is posted without a reward");
                return true;
            }
            // Sent as text, which CoinsOf reads back when the notification is opened.
            data = push::Value::object({{"coins", std::to_string(RewardCoins[i])}});
            return true;
        case RewardType::DiscountLevels:
            // A discount on something already owned is pointless, so the caller is told to move on
            // to the next entry.
            if (AdManager::LevelsUnlocked(store) == 1) return false;
            discount("levels");
            return true;
        case RewardType::NoAds:
            // What a no-ads entry offers is not settled: scheduled it stands for the upgrades offer.
            if (test) return true;
            [[fallthrough]];
        case RewardType::DiscountUpgrades:
            if (AdManager::UpgradeUnlocked(store) == 1) return false;
            discount("upgrade");
            return true;
    }
    // Each enumerator returns inside the switch, so this is reached with a number outside the
    // enumeration.
    engine::Log::Warning("NotificationController: entry " + std::to_string(i) + " has reward type " +
                         std::to_string(static_cast<int>(RewardTypeList[i])) +
                         "; it is posted without a reward");
    return true;
}

push::Value NotificationController::Request(const push::Value& data, const std::string& userId,
                                            sys_seconds sendAfter) const {
    push::Value request = push::Value::object();
    // The key is left out altogether when there is no reward, so no null is sent.
    if (!data.is_null()) request["data"] = data;
    request["contents"] =
        push::Value::object({{"en", LocalNotifications[static_cast<size_t>(NotificationIndex)]}});
    // One id in the list addresses this device alone.
    request["include_player_ids"] = push::Value::array({userId});
    request["send_after"] = FormatFull(sendAfter, culture);
    return request;
}

void NotificationController::GoToNextNotification() {
    const int next = NotificationIndex + 1;
    // Wraps after the last entry: with three entries the index goes 0, 1, 2, 0. It is saved at
    // once because TakeSavedEntry reloads it from the store at each link of the chain.
    NotificationIndex = next <= Entries() - 1 ? next : 0;
    progress::Set(world().prefs(), progress::LastUsedNotificationID, NotificationIndex);
}

// ---------------------------------------------------------------- push-client handlers

void NotificationController::HandleNotificationReceived(const push::Notification& notification) {
    engine::Log::Info("[HandleNotificationReceived] " + notification.payload.body + " " +
                      push::Serialize(notification.payload.additionalData));
}

void NotificationController::HandleNotificationOpened(const push::OpenedResult& result,
                                                      push::PushClient& client) {
    const push::Value& data = result.notification.payload.additionalData;
    if (data.is_null()) {
        engine::Log::Info("[HandleNotificationOpened] Additional Data == null");
    } else {
        engine::Log::Info("[HandleNotificationOpened] " + push::Serialize(data));
        // Coins are looked up first, so data holding both members grants the coins and ignores the
        // discount.
        if (const push::Value* coins = push::Member(data, "coins")) {
            const std::optional<int> amount = CoinsOf(*coins);
            if (!amount) {
                engine::Log::Warning("NotificationController: the notification's coins " +
                                     push::Serialize(*coins) +
                                     " are not a whole number of coins; nothing is granted");
            } else if (CallbacksController::instance) {
                CallbacksController::instance->AddCoins(*amount, AdManager::RewardDescType::WatchVideo,
                                                        AdManager::RewardType::Coins);
                engine::Log::Info("coins=" + std::to_string(*amount));
            }
        } else if (const push::Value* discount = push::Member(data, "discount")) {
            // Text is null when the member is not a string, hence the tests of `what` before it is
            // dereferenced.
            const std::string* what = push::Text(*discount);
            if (what && *what == "noads") {
                engine::Log::Info("----- noads notification opened");
            } else if (what && AdManager::instance) {
                // Just raises a flag on AdManager; no page is opened from here. Other words change
                // nothing.
                if (*what == "upgrade") AdManager::instance->IsOpenUpgradeDiscountFrmPush = true;
                if (*what == "levels") AdManager::instance->IsOpenLevelDiscountFrmPush = true;
            }
        }
    }
    // Runs on each path, also when the data was missing or the amount was refused.
    client.ClearNotifications();
}

// ---------------------------------------------------------------- clock and saved time

LocalTime NotificationController::Now() const {
    // The offset is added to UTC: 10:00 with an offset of 120 minutes gives 12:00 local. Callers
    // must have checked deviceClock.
    return LocalTime(deviceClock->Now().time_since_epoch() + utcOffset);
}

void NotificationController::SaveTime(LocalTime time) {
    progress::Set(world().prefs(), progress::NotificationTime, FormatGeneral(time, culture));
}

// ---------------------------------------------------------------- date texts

std::string NotificationController::FormatGeneral(LocalTime time, Culture culture) {
    // ParseGeneral must be able to read what is written here, as the saved time passes through
    // both. Seconds are the finest unit of LocalTime, so nothing is lost on the way.
    const Parts p = Split(time);
    const unsigned month = static_cast<unsigned>(p.date.month());
    const unsigned day = static_cast<unsigned>(p.date.day());
    const int year = static_cast<int>(p.date.year());
    char text[64];
    if (culture == Culture::EnUS)
        std::snprintf(text, sizeof text, "%u/%u/%d %d:%02d:%02d %s", month, day, year, Hour12(p.hour),
                      p.minute, p.second, Meridiem(p.hour));
    else
        std::snprintf(text, sizeof text, "%02u/%02u/%d %02d:%02d:%02d", day, month, year, p.hour, p.minute,
                      p.second);
    return text;
}

std::optional<LocalTime> NotificationController::ParseGeneral(std::string_view text, Culture culture) {
    const std::vector<std::string_view> words = SplitAt(text, ' ');
    // The word count is fixed first because words[2] is read further down for the US form.
    if (words.size() != (culture == Culture::EnUS ? 3u : 2u)) return std::nullopt;
    const std::vector<std::string_view> date = SplitAt(words[0], '/');
    const std::vector<std::string_view> clock = SplitAt(words[1], ':');
    if (date.size() != 3 || clock.size() != 3) return std::nullopt;
    const bool us = culture == Culture::EnUS;
    // Month and day swap places between the cultures. The US form allows one digit, the British
    // form demands two, matching the padding in FormatGeneral.
    const std::optional<int> month = Digits(date[us ? 0 : 1], us ? 1 : 2, 2);
    const std::optional<int> day = Digits(date[us ? 1 : 0], us ? 1 : 2, 2);
    const std::optional<int> year = Digits(date[2], 4, 4);
    std::optional<int> hour = Digits(clock[0], us ? 1 : 2, 2);
    const std::optional<int> minute = Digits(clock[1], 2, 2);
    const std::optional<int> second = Digits(clock[2], 2, 2);
    if (!month || !day || !year || !hour || !minute || !second || *minute > 59 || *second > 59)
        return std::nullopt;
    if (us) {
        if (*hour < 1 || *hour > 12 || (words[2] != "AM" && words[2] != "PM")) return std::nullopt;
        // The remainder turns 12 into 0 before the half-day is added: 12 AM gives 0, 12 PM gives
        // 12 and 1 PM gives 13.
        hour = *hour % 12 + (words[2] == "PM" ? 12 : 0);
    } else if (*hour > 23) {
        return std::nullopt;
    }
    const year_month_day ymd{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                             std::chrono::day(static_cast<unsigned>(*day))};
    // Catches what the digit checks let through, such as month 13 or 30 February.
    if (!ymd.ok()) return std::nullopt;
    return local_days(ymd) + hours(*hour) + minutes(*minute) + seconds(*second);
}

std::string NotificationController::FormatFull(sys_seconds time, Culture culture) {
    const Parts p = Split(time);
    const char* weekdayName = kWeekdays[p.weekday];
    // Months count from 1 and the table from 0, hence the subtraction.
    const char* monthName = kMonths[static_cast<unsigned>(p.date.month()) - 1];
    const unsigned day = static_cast<unsigned>(p.date.day());
    const int year = static_cast<int>(p.date.year());
    char text[96];
    if (culture == Culture::EnUS)
        std::snprintf(text, sizeof text, "%s, %s %u, %d %d:%02d:%02d %s", weekdayName, monthName, day, year,
                      Hour12(p.hour), p.minute, p.second, Meridiem(p.hour));
    else
        std::snprintf(text, sizeof text, "%s, %u %s %d %02d:%02d:%02d", weekdayName, day, monthName, year,
                      p.hour, p.minute, p.second);
    return text;
}
