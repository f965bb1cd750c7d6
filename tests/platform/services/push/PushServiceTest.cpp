/*
 * Drives the push service through PushRig as a game would: initialize, post a request, let time
 * pass, then look at the journal and the tray. Callbacks are delivered by Tick, so the tests tick
 * before they read an answer. Time passes in two ways: Open starts a new service at a later date
 * on the same store, and the "advance_hours" knob moves the clock of a running one. What survives
 * Open must therefore have come from the store.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "PushRig.h"

namespace {

using namespace std::chrono_literals;
using push::Value;
using pushtest::Journal;
using pushtest::kMonday;
using pushtest::PushRig;

TEST(PushValidation, TheServiceRefusesWhatItCannotSendAndSaysWhy) {
    struct Case {
        std::string name;
        // Changes one member of a request that would otherwise be posted, so the error expected
        // can come from that member alone.
        std::function<void(Value&)> spoil;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"no contents", [](Value& r) { r["contents"] = Value(); },
         R"(["Notifications must have English language content"])"},
        {"no English",
         [](Value& r) {
             r["contents"] = Value::object({{"fr", "Reviens"}});
         },
         R"(["Notifications must have English language content"])"},
        {"empty English",
         [](Value& r) {
             r["contents"] = Value::object({{"en", ""}});
         },
         R"(["Notifications must have English language content"])"},
        {"no recipients", [](Value& r) { r["include_player_ids"] = Value::array(); },
         R"(["include_player_ids must list at least one player id"])"},
        {"recipients not a list", [](Value& r) { r["include_player_ids"] = "me"; },
         R"(["include_player_ids must list at least one player id"])"},
        {"someone else", [](Value& r) { r["include_player_ids"] = Value::array({"another-player"}); },
         R"(["All included players are not subscribed"])"},
        {"a number for an id", [](Value& r) { r["include_player_ids"] = Value::array({7}); },
         R"(["include_player_ids must hold texts, not 7"])"},
        {"unreadable time", [](Value& r) { r["send_after"] = "next Tuesday"; },
         R"(["send_after is not a time: \"next Tuesday\""])"},
        {"wrong weekday", [](Value& r) { r["send_after"] = "Friday, December 23, 2026 8:37:38 AM"; },
         R"(["send_after is not a time: \"Friday, December 23, 2026 8:37:38 AM\""])"},
        {"in the past", [](Value& r) { r["send_after"] = "Sunday, December 20, 2026 8:00:00 AM"; },
         R"(["send_after is in the past: Sunday, December 20, 2026 8:00:00 AM"])"},
        {"data not a map", [](Value& r) { r["data"] = "coins"; }, R"(["data must be a map, not \"coins\""])"},
    };
    for (const Case& c : cases) {
        // A new rig, and so a new store, for each case: the empty tray checked below cannot be
        // affected by an earlier case.
        PushRig rig;
        rig.Initialize();
        Value request = rig.Request("Come back!", 48h);
        c.spoil(request);
        EXPECT_EQ(rig.Post(request), "refused " + c.errors) << c.name;
        // Thirty days is well past the 48 hours asked for, so a request saved in spite of its
        // refusal would be in the tray by now.
        rig.Open(kMonday + 24h * 30);
        EXPECT_TRUE(rig.Tray().empty()) << c.name;  // nothing was kept
    }
}

TEST(PushValidation, PostingNeedsTheApplicationIdAndTheNetwork) {
    PushRig rig;
    // The empty request lacks contents and recipients too, but the missing id is the one error
    // given: it is checked before the request is looked at.
    EXPECT_EQ(rig.Post(Value::object()),
              R"(refused ["The client has no application id: initialise it first"])");
    // An id that is not a GUID leaves the device unsubscribed but does not spoil the service: the
    // next Initialize, with a good id, works.
    rig.service->Initialize("not-a-guid", {}, {});
    EXPECT_FALSE(rig.service->GetSubscriptionState().subscribed);
    rig.Initialize();
    // Built after Initialize because the request is addressed to the device's own user id.
    Value request = rig.Request("Come back!", 48h);
    // The network is looked at when posting, so the same request is refused now and accepted once
    // the carrier network is there.
    rig.device.reachability = engine::NetworkReachability::NotReachable;
    EXPECT_EQ(rig.Post(request), R"(refused ["No internet connection"])");
    rig.device.reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(rig.Post(request), "posted");
}

TEST(PushToken, WithoutATokenTheDeviceIsNotSubscribedAndGetsNothing) {
    PushRig rig;
    Journal changes;
    // Added before Initialize so that the first change, from off to on, is seen as well.
    rig.service->AddSubscriptionObserver(
        [&](const push::SubscriptionState& from, const push::SubscriptionState& to) {
            changes.push_back(std::string(from.subscribed ? "on" : "off") + " to " +
                              (to.subscribed ? "on" : "off"));
        });
    rig.Initialize();
    ASSERT_EQ(rig.service->SetKnob("token", "off"), "");
    // A starting text that is not empty tells "not called yet" from "called with an empty token",
    // which is the answer expected while the token is off.
    std::string token = "unanswered";
    std::string user;
    rig.service->IdsAvailable([&](const std::string& userId, const std::string& pushToken) {
        user = userId;
        token = pushToken;
    });
    EXPECT_EQ(token, "unanswered");
    rig.service->Tick(0);
    EXPECT_EQ(token, "");
    EXPECT_EQ(user, rig.UserId());
    EXPECT_FALSE(user.empty());
    // The user id is still there without a token, so the request is well formed; it is refused
    // because its only recipient is not subscribed.
    EXPECT_EQ(rig.Post(rig.Request("Come back!", 48h)),
              R"(refused ["All included players are not subscribed"])");

    ASSERT_EQ(rig.service->SetKnob("token", "on"), "");
    rig.service->IdsAvailable([&](const std::string&, const std::string& pushToken) { token = pushToken; });
    rig.service->Tick(0);
    EXPECT_FALSE(token.empty());
    // One change from Initialize and one from each knob. Asking for the ids and the refused post
    // must not report any.
    EXPECT_EQ(changes, (Journal{"off to on", "on to off", "off to on"}));
}

// The user id belongs to the installation: the same at every start.
TEST(PushToken, TheUserIdIsKeptForTheInstallation) {
    PushRig rig;
    rig.Initialize();
    const std::string first = rig.UserId();
    // Open replaces the service but keeps the rig's store, so the id must be read from there. The
    // other rig has its own store and gets a new id.
    rig.Open(kMonday + 1h);
    rig.Initialize();
    EXPECT_EQ(rig.UserId(), first);
    PushRig other;
    other.Initialize();
    EXPECT_NE(other.UserId(), first);
}

// Posted at one start, due 52 hours later: a start 10 hours later finds
// nothing, one 53 hours later finds it in the tray.
TEST(PushDelivery, ANotificationWaitsInTheTrayAtTheFirstStartAfterItsTime) {
    PushRig rig;
    rig.Initialize();
    ASSERT_EQ(rig.Post(rig.Request("Your coins are waiting", 52h, Value::object({{"coins", "50"}}))),
              "posted");

    rig.Open(kMonday + 10h);
    // The tray is read before Initialize: opening the service is enough to sort what is due from
    // what is not.
    EXPECT_TRUE(rig.Tray().empty());
    rig.Open(kMonday + 53h);
    EXPECT_EQ(rig.Tray(), std::vector<std::string>{"Your coins are waiting"});
    rig.Initialize();
    rig.service->Tick(1);
    EXPECT_TRUE(rig.journal.empty());  // it arrived while the game was closed: nobody was told
}

// The clock knob moves the device's date for good; a due notification
// arrives while the game runs, and the display type decides the tray.
TEST(PushDelivery, SettingTheClockForwardBringsANotificationWhileTheGameRuns) {
    struct Case {
        push::DisplayType display;
        size_t inTray;
    };
    // The display type decides only whether the notification stays in the tray; the received
    // handler is called for all three.
    for (const Case c : {Case{push::DisplayType::Notification, 1}, Case{push::DisplayType::InAppAlert, 0},
                         Case{push::DisplayType::None, 0}}) {
        PushRig rig;
        rig.Initialize();
        rig.service->SetInFocusDisplaying(c.display);
        ASSERT_EQ(rig.Post(rig.Request("Come back!", 48h)), "posted");
        // Half an hour short of the 48, so the tick must bring nothing; the second step makes up
        // the rest.
        ASSERT_EQ(rig.service->SetKnob("advance_hours", "47.5"), "");
        rig.service->Tick(1);
        EXPECT_TRUE(rig.journal.empty());
        ASSERT_EQ(rig.service->SetKnob("advance_hours", "0.5"), "");
        rig.service->Tick(1);
        EXPECT_EQ(rig.journal, Journal{"received Come back!"});
        EXPECT_EQ(rig.Tray().size(), c.inTray);

        rig.Open(kMonday);
        // The run began at kMonday and is opened there again, so the 48 hours are the saved 47.5
        // and 0.5 added to the new start.
        EXPECT_EQ(rig.service->clock().Now(), kMonday + 48h);  // the setting outlives the run
    }
}

TEST(PushDelivery, OpeningANotificationCallsTheHandlerWithItsDataAndTakesItFromTheTray) {
    PushRig rig;
    rig.Initialize();
    ASSERT_EQ(rig.Post(rig.Request("Coins!", 1h, Value::object({{"coins", "50"}}))), "posted");
    ASSERT_EQ(rig.Post(rig.Request("Plain", 1h)), "posted");
    rig.Open(kMonday + 2h);
    ASSERT_EQ(rig.Tray(), (std::vector<std::string>{"Coins!", "Plain"}));

    // The knob is accepted although no handler exists yet. The opening is held, and the first
    // ticks after Initialize deliver it.
    ASSERT_EQ(rig.service->SetKnob("open", "1"), "");  // before the game has initialised the client
    rig.service->Tick(0);
    EXPECT_TRUE(rig.journal.empty());
    rig.Initialize();
    rig.service->Tick(0);
    EXPECT_EQ(rig.journal, Journal{R"(opened Coins! {"coins":"50"})"});
    // Positions start at 1 and close up: with "Coins!" gone, "Plain" has moved from 2 to 1. It was
    // posted without data, so its handler gets null.
    ASSERT_TRUE(rig.service->Open(1));
    rig.service->Tick(0);
    EXPECT_EQ(rig.journal, (Journal{R"(opened Coins! {"coins":"50"})", "opened Plain null"}));
    EXPECT_TRUE(rig.Tray().empty());
    EXPECT_EQ(rig.service->SetKnob("open", "1"), "the tray holds 0 notifications, not 1");
}

TEST(PushDelivery, ClearingEmptiesTheTrayForGood) {
    PushRig rig;
    rig.Initialize();
    ASSERT_EQ(rig.Post(rig.Request("One", 1h)), "posted");
    ASSERT_EQ(rig.Post(rig.Request("Two", 1h)), "posted");
    // Due after the second start but before the third, so it is not in the tray when that is
    // cleared.
    ASSERT_EQ(rig.Post(rig.Request("Later", 100h)), "posted");
    rig.Open(kMonday + 2h);
    ASSERT_EQ(rig.Tray().size(), 2u);
    rig.service->ClearNotifications();
    EXPECT_TRUE(rig.Tray().empty());
    // The new service fills its tray from the store, so "One" and "Two" would come back here if
    // the clearing had not been saved.
    rig.Open(kMonday + 101h);
    EXPECT_EQ(rig.Tray(), std::vector<std::string>{"Later"});  // what was not due yet still comes
}

TEST(PushDelivery, ABrokenSavedNotificationIsLeftOut) {
    PushRig rig;
    rig.Initialize();
    ASSERT_EQ(rig.Post(rig.Request("Kept", 1h)), "posted");
    // The post above made entry 1; raising the count to 4 makes the next start read the three
    // broken entries as well.
    rig.store.SetInt("notifications", 4);
    rig.store.SetString("notification.2", "{\"id\":");
    // Unlike entry 2 this is well-formed JSON; it fails later, on a state the service does not
    // know.
    rig.store.SetString("notification.3",
                        R"({"id":"x","send_after":0,"body":"b","data":null,"state":"lost"})");
    // A send time no whole number of seconds holds.
    rig.store.SetString("notification.4",
                        R"({"id":"y","send_after":1.7e38,"body":"Far","data":null,"state":"tray"})");
    // Must be in place before Open, because the saved entries are read, and complained about,
    // while the service starts.
    engine::CapturingSink log;
    rig.Open(kMonday + 2h);
    EXPECT_EQ(rig.Tray(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(log.Contains("notification.2 is unreadable"));
    EXPECT_TRUE(log.Contains("no state named \"lost\""));
    EXPECT_TRUE(log.Contains("notification.4 is unreadable"));
}

TEST(PushKnobs, ABadKnobIsRefused) {
    const std::vector<std::array<std::string, 3>> cases = {
        {"token", "maybe", "token takes on or off, not 'maybe'"},
        {"advance_hours", "-3",
         "advance_hours takes hours, a number above 0 and at most ten years, not '-3'"},
        {"advance_hours", "soon",
         "advance_hours takes hours, a number above 0 and at most ten years, not 'soon'"},
        {"open", "0", "open takes a position in the tray, 1 or more, not '0'"},
        {"wake", "now", "push has no knob 'wake'"},
    };
    // One rig serves all the cases, since a refused knob changes nothing; the last line checks
    // that the clock has not moved.
    PushRig rig;
    for (const auto& [knob, value, problem] : cases)
        EXPECT_EQ(rig.service->SetKnob(knob, value), problem) << knob;
    EXPECT_EQ(rig.service->clock().Now(), kMonday);
}

}  // namespace
