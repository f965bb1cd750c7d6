/*
 * Checks when the notification controller posts, what its request holds, how it writes dates, and
 * what opening a notification grants. Most tests start a run with a list of entries, prepare the
 * saved progress, and call Init, whose scheduling pass reads that progress and posts at most one
 * request in these cases. The recorder keeps the requests for inspection. The saved time and the
 * rotation index carry over between runs, so the order of StartRun, saved values and Init matters.
 * The date tests need no run at all.
 */
#include <string>
#include <vector>

#include "CaseName.h"
#include "ads/AdManager.h"
#include "store/NotificationFixture.h"

namespace notificationtest {
namespace {

using Culture = NotificationController::Culture;

// Neither entry depends on an unlock, so neither can be skipped, and the first is the one expected
// to be posted.
const std::vector<Entry> kCoinsThenNone = {{"Come back for 500 coins", Reward::Coins, 500},
                                           {"The aliens are back", Reward::None}};

// The distance between two times, whichever comes first. Callers allow 2 seconds because Init
// ticks the service for four frames before they compare.
seconds Off(sys_seconds a, sys_seconds b) {
    return a > b ? a - b : b - a;
}

// ---------------------------------------------------------------- scheduling passes

TEST_F(NotificationTest, AFirstStartWithoutATokenPostsNothingAndTheNextStartPosts) {
    StartRun(kCoinsThenNone);
    // The token has to be off before Init, since the scheduling pass runs there.
    ASSERT_EQ(service->SetKnob("token", "off"), "");
    Init();
    EXPECT_TRUE(recorder->requests.empty());
    EXPECT_TRUE(sink.Contains("Error Device not recognised"));
    // The first start is marked as done and its time is saved even though nothing could be posted.
    // That is what makes the next start a later pass, which does post.
    EXPECT_EQ(progress::Get(store, progress::firstTime), "false");
    const auto saved =
        NotificationController::ParseGeneral(progress::Get(store, progress::NotificationTime), Culture::EnUS);
    ASSERT_TRUE(saved.has_value());
    EXPECT_LE(std::chrono::abs(*saved - LocalNow()), 2s);  // that start's time

    StartRun(kCoinsThenNone);  // the token is back: a new run's device has it
    Init();
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_LE(Off(SendAfter(recorder->requests[0]), service->clock().Now() + 48h), 2s);
}

// One later start: how far ahead the saved time lies, and when the single notification should be
// sent, if there is one.
struct PassCase {
    const char* name;
    hours savedAhead;              // "NotificationTime" from now
    std::optional<hours> sendsIn;  // the one notification posted, from now; none when nothing is
};

class LaterPassTest : public NotificationTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LaterPassTest, PostsOnlyWhenTheSavedTimeIsPastOrBeyondAPeriod) {
    const PassCase& c = GetParam();
    StartRun(kCoinsThenNone);
    // These two values are written after StartRun, because LocalNow reads the new run's clock, and
    // before Init, because its pass reads them.
    progress::Set(store, progress::firstTime, progress::False);
    progress::Set(store, progress::NotificationTime,
                  NotificationController::FormatGeneral(LocalNow() + c.savedAhead, Culture::EnUS));
    Init();
    if (!c.sendsIn) {
        EXPECT_TRUE(recorder->requests.empty());
        return;
    }
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_LE(Off(SendAfter(recorder->requests[0]), service->clock().Now() + *c.sendsIn), 2s);
    // The saved time is the send time, in local time.
    const auto saved =
        NotificationController::ParseGeneral(progress::Get(store, progress::NotificationTime), Culture::EnUS);
    ASSERT_TRUE(saved.has_value());
    EXPECT_LE(std::chrono::abs(*saved - (LocalNow() + *c.sendsIn)), 2s);
}

// The period is 48 hours. A post 10 hours ago leaves the saved time 38 hours ahead, so that
// notification is still pending and nothing is posted. A time one hour past starts a new period
// from now, giving 48. Exactly 48 ahead still counts as pending, so the limit itself is not beyond
// a period.
INSTANTIATE_TEST_SUITE_P(
    NotificationPasses, LaterPassTest,
    ::testing::Values(PassCase{"TenHoursAfterAPost", 38h, std::nullopt},
                      PassCase{"AfterTheSendTime", -1h, 48h},
                      PassCase{"ExactlyOnePeriodAhead", 48h, std::nullopt},
                      // 100 hours ahead: 100 mod 48 leaves 4 hours, so 44 are added to the 4 of a new period.
                      PassCase{"BeyondAPeriod", 100h, 52h}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the entries

TEST_F(NotificationTest, ADiscountWhoseUnlockIsOwnedIsSkippedForTheSameSendTime) {
    StartRun(
        {{"Every mission at a discount", Reward::DiscountLevels}, {"Come back for 300", Reward::Coins, 300}});
    // Owning the levels unlock makes the first entry pointless, so the same pass moves on to the
    // second. The send time stays at 48 hours and does not grow to 96 for the skipped entry.
    AdManager::LevelsUnlocked(store, 1);
    Init();
    ASSERT_EQ(recorder->requests.size(), 1u);
    const push::Value& request = recorder->requests[0];
    // The amount travels as text, "300", and not as a number.
    EXPECT_EQ(request.at("data"), push::Value(push::Value::object({{"coins", "300"}})));
    EXPECT_LE(Off(SendAfter(request), service->clock().Now() + 48h), 2s);
    EXPECT_EQ(progress::Get(store, progress::LastUsedNotificationID),
              0);  // past the last, round to the first
}

TEST_F(NotificationTest, TheRotationWrapsAfterTheLastEntry) {
    // The saved index is the entry to use next, not the one used last: 2 posts "Third", and the
    // step after it goes back to 0 in a list of three.
    progress::Set(store, progress::LastUsedNotificationID, 2);
    StartRun({{"First", Reward::None}, {"Second", Reward::None}, {"Third", Reward::None}});
    Init();
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_EQ(recorder->requests[0].at("contents"), push::Value(push::Value::object({{"en", "Third"}})));
    EXPECT_EQ(progress::Get(store, progress::LastUsedNotificationID), 0);
}

// Skipping would go round the list for ever; one pass over it ends the chain.
TEST_F(NotificationTest, WhenEveryEntryIsSkippedNothingIsPostedAndTheChainEnds) {
    StartRun({{"Missions", Reward::DiscountLevels}, {"Weapons", Reward::DiscountUpgrades}});
    AdManager::LevelsUnlocked(store, 1);
    AdManager::UpgradeUnlocked(store, 1);
    Init();
    // The extra frames would reveal a chain that was still running, either as a request or as a
    // second copy of the log line counted below.
    Frames(10);
    EXPECT_TRUE(recorder->requests.empty());
    EXPECT_EQ(Count("every entry grants an unlock already owned"), 1u);
    EXPECT_EQ(progress::Get(store, progress::LastUsedNotificationID), 0);
}

// One entry and the request expected from it, including the order of its keys.
struct RequestCase {
    const char* name;
    Culture culture;
    Entry entry;
    std::vector<std::string> keys;
    push::Value data;  // null: no "data"
};

class RequestTest : public NotificationTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTest, HoldsItsKeysInOrderAndTheirForms) {
    const RequestCase& c = GetParam();
    StartRun({c.entry}, c.culture);
    Init();
    ASSERT_EQ(recorder->requests.size(), 1u);
    const push::Value& request = recorder->requests[0];
    // The order of the keys is compared as well. "data" stands before "contents", so an object
    // type that sorted its keys would fail here.
    std::vector<std::string> keys;
    for (const auto& member : request.items())
        keys.push_back(member.key());
    EXPECT_EQ(keys, c.keys);
    // An entry without a reward has no "data" key at all. The key list above has already proved
    // that, so only the other rows look inside it.
    if (!c.data.is_null()) {
        ASSERT_NE(push::Member(request, "data"), nullptr);
        EXPECT_EQ(request.at("data"), c.data);
    }
    EXPECT_EQ(request.at("contents"), push::Value(push::Value::object({{"en", c.entry.text}})));
    EXPECT_EQ(request.at("include_player_ids"),
              push::Value(push::Value::array({service->GetSubscriptionState().userId})));
    // The text is read into a time and written again in the same culture. Getting the identical
    // text back shows that it has exactly that culture's form, which reading it alone would not.
    const sys_seconds sendAfter = SendAfter(request);
    EXPECT_EQ(request.at("send_after").get<std::string>(),
              NotificationController::FormatFull(sendAfter, c.culture));
}

const std::vector<std::string> kAllKeys = {"data", "contents", "include_player_ids", "send_after"};
const std::vector<std::string> kNoData = {"contents", "include_player_ids", "send_after"};

// A NoAds entry is sent with the same discount value as an upgrades entry, "upgrade", so opening
// it leads to the upgrades offer.
INSTANTIATE_TEST_SUITE_P(
    NotificationRequests, RequestTest,
    ::testing::Values(RequestCase{"Coins",
                                  Culture::EnUS,
                                  {"Coins", Reward::Coins, 500},
                                  kAllKeys,
                                  push::Value::object({{"coins", "500"}})},
                      RequestCase{"Levels",
                                  Culture::EnGB,
                                  {"Missions", Reward::DiscountLevels},
                                  kAllKeys,
                                  push::Value::object({{"discount", "levels"}})},
                      RequestCase{"NoAdsAsUpgrades",
                                  Culture::EnUS,
                                  {"No ads", Reward::NoAds},
                                  kAllKeys,
                                  push::Value::object({{"discount", "upgrade"}})},
                      RequestCase{"None", Culture::EnGB, {"Hello", Reward::None}, kNoData, push::Value()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- date texts

struct DateCase {
    Culture culture;
    const char* general;
    const char* full;
};

class DateTextTest : public ::testing::TestWithParam<DateCase> {};

// Writes one morning time in both forms, compares the texts, and reads them back. The same is done
// 12 hours later without fixed texts.
TEST_P(DateTextTest, AreTheCulturesFormsAndReadBack) {
    const DateCase& c = GetParam();
    const sys_seconds time = sys_days(2026y / December / 23) + 8h + 37min + 38s;
    // The local time takes the same count of seconds as the UTC time, so no zone offset enters the
    // expected texts.
    const NotificationController::LocalTime local(time.time_since_epoch());
    EXPECT_EQ(NotificationController::FormatGeneral(local, c.culture), c.general);
    EXPECT_EQ(NotificationController::ParseGeneral(c.general, c.culture), local);
    EXPECT_EQ(NotificationController::FormatFull(time, c.culture), c.full);
    EXPECT_EQ(push::ParseSendAfter(c.full), time);
    // 8:37:38 becomes 20:37:38, written as 8:37:38 PM in the US form. A reader that ignored the
    // marker would return the morning time and fail here.
    const sys_seconds evening = time + 12h;
    EXPECT_EQ(push::ParseSendAfter(NotificationController::FormatFull(evening, c.culture)), evening);
    EXPECT_EQ(NotificationController::ParseGeneral(
                  NotificationController::FormatGeneral(local + 12h, c.culture), c.culture),
              local + 12h);
}

// The US form puts the month first and uses a 12-hour clock without a leading zero; the British
// form puts the day first and writes the hour as 08.
INSTANTIATE_TEST_SUITE_P(NotificationCultures, DateTextTest,
                         ::testing::Values(DateCase{Culture::EnUS, "12/23/2026 8:37:38 AM",
                                                    "Wednesday, December 23, 2026 8:37:38 AM"},
                                           DateCase{Culture::EnGB, "23/12/2026 08:37:38",
                                                    "Wednesday, 23 December 2026 08:37:38"}),
                         [](const ::testing::TestParamInfo<DateCase>& info) {
                             return info.param.culture == Culture::EnUS ? "EnUS" : "EnGB";
                         });

// Reading is strict and gives no value instead of a near guess. Among the US texts, the first
// would need a month 23, the second has hour 13 together with PM, the third is 30 February, and
// the fourth lacks its seconds.
TEST(NotificationDateText, OtherFormsAndImpossibleDatesDoNotRead) {
    for (const char* text :
         {"23/12/2026 08:37:38", "12/23/2026 13:37:38 PM", "2/30/2026 8:37:38 AM", "12/23/2026 8:37 AM", ""})
        EXPECT_FALSE(NotificationController::ParseGeneral(text, Culture::EnUS).has_value()) << text;
    EXPECT_FALSE(NotificationController::ParseGeneral("12/23/2026 8:37:38 AM", Culture::EnGB).has_value());
}

// ---------------------------------------------------------------- opening

struct OpenCase {
    // One opened notification: its data, the coins it should add, and which of the two discount
    // offers it should mark for opening.
    const char* name;
    push::Value data;
    int coins;  // added to "TotalMoney"
    bool levelsFlag, upgradesFlag;
};

class OpenTest : public NotificationTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, GrantsWhatTheDataSaysAndClearsTheTray) {
    const OpenCase& c = GetParam();
    StartRun(kCoinsThenNone);
    push::OpenedResult result;
    result.notification.payload.body = "Come back";
    result.notification.payload.additionalData = c.data;
    // The handler is called directly with the recorder, so neither Init nor a notification in the
    // tray is needed. The run is still required, since the flags are read from
    // AdManager::instance.
    NotificationController::HandleNotificationOpened(result, *recorder);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(AdManager::instance->IsOpenLevelDiscountFrmPush, c.levelsFlag);
    EXPECT_EQ(AdManager::instance->IsOpenUpgradeDiscountFrmPush, c.upgradesFlag);
    // The tray is cleared once in each row, including those that grant nothing.
    EXPECT_EQ(recorder->clears, 1);
}

// The amount "25O" ends in a letter and must pay nothing, not the 25 that could be read from its
// start. The discount value "noads" sets neither flag.
INSTANTIATE_TEST_SUITE_P(
    NotificationOpens, OpenTest,
    ::testing::Values(OpenCase{"WithoutData", push::Value(), 0, false, false},
                      OpenCase{"Coins", push::Value::object({{"coins", "250"}}), 250, false, false},
                      OpenCase{"CoinsNotANumber", push::Value::object({{"coins", "25O"}}), 0, false, false},
                      OpenCase{"Levels", push::Value::object({{"discount", "levels"}}), 0, true, false},
                      OpenCase{"Upgrades", push::Value::object({{"discount", "upgrade"}}), 0, false, true},
                      OpenCase{"NoAds", push::Value::object({{"discount", "noads"}}), 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, ACoinsNotificationFromTheTrayPaysOnce) {
    StartRun({{"Come back for 500 coins", Reward::Coins, 500}});
    Init();
    controller->sendTestNotification(1);
    // These frames give the test notification time to arrive in the tray, and the two after
    // opening let its handler run.
    Frames(12);
    ASSERT_EQ(service->tray().size(), 1u);
    ASSERT_TRUE(service->Open(1));
    Frames(2);
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(service->Open(1));  // the tray was cleared
    Frames(2);
    EXPECT_EQ(Coins(), 500);
}

// ---------------------------------------------------------------- times kept

TEST_F(NotificationTest, TheTimeSinceTheSavedOneAndMovingItOnWithoutPosting) {
    StartRun(kCoinsThenNone);
    // With no time saved the answer is zero, and the log line tells this apart from a time that is
    // really now.
    EXPECT_EQ(controller->GetFromLastTimer(), 0s);
    EXPECT_TRUE(sink.Contains("Not saved time.."));
    controller->lasttime = LocalNow() - 5h;
    // Moves the time on by two periods: 5 hours ago plus 96 hours lies 91 hours ahead. The elapsed
    // time is negative while the saved time is still to come.
    controller->checkNotificationTime(2);
    EXPECT_EQ(controller->GetFromLastTimer(), -91h);
    EXPECT_TRUE(recorder->requests.empty());
}

}  // namespace
}  // namespace notificationtest
