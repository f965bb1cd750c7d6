/*
 * Drives the desktop bridge by class name, method name and text arguments, and checks the results
 * where they surface: the log, the record of calls, the toasts and web views in the world, the
 * clipboard, and the messages sent back to the game. The fixture owns the world and the bridge and
 * advances both through Tick. Call goes towards the bridge; Listen registers a receiver that
 * appends what comes back to a list. The effects tested here are there when the call returns, and
 * toasts then run out with the seconds given to Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/bridge/DesktopBridge.h"

namespace {

using bridge::kWebViewActivity;

class BridgeTest : public ::testing::Test {
protected:
    // The world is built from store and app, which are declared before it. The bridge needs the
    // finished world and is therefore made in the body.
    BridgeTest() : world(store, app) {
        engine::Log::SetStderrEnabled(false);
        androidBridge = std::make_unique<bridge::DesktopBridge>(world);
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.LoadScene(1);
        // Passes no time, but gives the world a step after the load, so that a test starts in the
        // scene.
        Tick(0);
    }
    ~BridgeTest() override { engine::Log::SetStderrEnabled(true); }

    // Fixed to the one known class; a test of another class name has to use CallStatic itself.
    void Call(std::string_view method, std::vector<std::string> args = {}) {
        androidBridge->CallStatic(kWebViewActivity, method, args);
    }
    void Tick(double seconds) {
        // The bridge gets the seconds directly and not through the world, so toast times do not
        // depend on the game's time scale.
        androidBridge->Tick(seconds);
        world.Step(static_cast<float>(seconds));
    }
    // False for a missing object as well as a hidden one. Where the difference matters, tests use
    // Find directly.
    bool Shown(const char* path) const {
        const engine::GameObject* o = world.Find(path);
        return o && o->activeInHierarchy();
    }
    // The path must exist and carry a Text, as neither is checked; the same holds for the Button
    // in Press.
    std::string TextOf(const char* path) const {
        return world.Find(path)->GetComponent<engine::Text>()->text;
    }
    bool Press(const char* path) { return world.Find(path)->GetComponent<engine::Button>()->Press(); }
    // What the Android side sent back, in order, as "method(message)".
    void Listen(const char* method) {
        // The lambda keeps the pointer and not a copy of the name, so the name must live as long
        // as the receiver; string literals do.
        androidBridge->Receive(method, [this, method](const std::string& m) {
            sent.push_back(std::string(method) + "(" + m + ")");
        });
    }

    // Declared first, so it is capturing before the bridge exists. Turning stderr off does not
    // keep lines from it.
    engine::CapturingSink sink;
    prefs::MemoryStore store;
    engine::ScriptedApplication app{"com.commando.game"};
    std::unique_ptr<bridge::DesktopBridge> androidBridge;  // outlives the world
    engine::World world;
    std::vector<std::string> sent;
};

TEST_F(BridgeTest, EveryCallIsLoggedAndRecorded) {
    Call("LoadDummyExitView", {"https://x.example/exit.html"});
    Call("showMoreGamesView", {"https://x.example/more.html", "com.commando.game"});

    // Exactly two, so the fixture's set-up makes no bridge call of its own. The size is asserted
    // before index 1 is read.
    ASSERT_EQ(androidBridge->calls().size(), 2u);
    EXPECT_EQ(androidBridge->calls()[1].method, "showMoreGamesView");
    EXPECT_EQ(androidBridge->calls()[1].args,
              (std::vector<std::string>{"https://x.example/more.html", "com.commando.game"}));
    // The line holds class, method and arguments. Each argument has its own quotes, so two
    // arguments can be told from one that contains a comma.
    EXPECT_TRUE(
        sink.Contains("bridge: com.brelow.webviewhandler.WebViewActivity.LoadDummyExitView("
                      "\"https://x.example/exit.html\")"));
    EXPECT_TRUE(
        sink.Contains("bridge: com.brelow.webviewhandler.WebViewActivity.showMoreGamesView("
                      "\"https://x.example/more.html\", \"com.commando.game\")"));
}

struct RefusedCase {
    const char* name;
    // A plain pointer, so the text behind kWebViewActivity.data() in the table must end in a zero
    // character.
    const char* className;
    const char* method;
    std::vector<std::string> args;
    // A part of the expected log line, not the whole of it.
    const char* problem;
};

class BridgeRefused : public BridgeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BridgeRefused, AnUnknownCallIsLoggedAndShowsNothing) {
    const RefusedCase& c = GetParam();
    androidBridge->CallStatic(c.className, c.method, c.args);
    // Time passes before the checks, so an effect that waits for a tick would be seen too.
    Tick(0.1);
    EXPECT_TRUE(sink.Contains(c.problem)) << c.problem;
    // The toast canvas is not made until something needs it, so its absence shows that no toast
    // was even begun.
    EXPECT_EQ(world.Find("ToastCanvas"), nullptr);
    EXPECT_FALSE(androidBridge->webViewShown());
    EXPECT_TRUE(androidBridge->clipboard().empty());
}

// The last argument turns the name field into the end of the test's name, so names must be unique
// and made of letters, digits and underscores. The argument count is wrong in both directions:
// none where one is needed, and two.
INSTANTIATE_TEST_SUITE_P(
    BridgeCases, BridgeRefused,
    ::testing::Values(
        RefusedCase{"OtherClass", "com.example.Other", "ShowToastMessage", {"hi"}, "no such class or method"},
        RefusedCase{"UnknownMethod", kWebViewActivity.data(), "vibrate", {}, "no such class or method"},
        RefusedCase{
            "MissingArgument", kWebViewActivity.data(), "ShowToastMessage", {}, "takes 1 argument(s)"},
        RefusedCase{"ExtraArgument", kWebViewActivity.data(), "FBShare", {"a", "b"}, "takes 1 argument(s)"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- toasts

TEST_F(BridgeTest, AToastShowsForTwoSecondsOfRealTimeEvenWhileTheGameIsPaused) {
    // Stops game time altogether, so the toast can run out only by the bridge's own seconds.
    world.time().timeScale = 0;
    Call("ShowToastMessage", {"Video not ready to display"});
    ASSERT_TRUE(Shown("ToastCanvas/Toast"));
    EXPECT_EQ(TextOf("ToastCanvas/Toast"), "Video not ready to display");
    // 1.9 s is just short of the 2 s limit; another 0.2 s makes 2.1 s and passes it.
    Tick(1.9);
    EXPECT_TRUE(Shown("ToastCanvas/Toast"));
    Tick(0.2);
    EXPECT_FALSE(Shown("ToastCanvas/Toast"));
}

TEST_F(BridgeTest, ToastsAskedForMeanwhileWaitTheirTurn) {
    // The two texts differ in one capital letter, enough to tell which is on screen and to show
    // that similar messages are not merged.
    Call("ShowToastMessage", {"50 coins added successfully"});
    Call("ShowToastMessage", {"50 Coins added successfully"});
    EXPECT_EQ(TextOf("ToastCanvas/Toast"), "50 coins added successfully");
    // Ends the first toast, and the second takes its place in the same tick.
    Tick(2.1);
    EXPECT_TRUE(Shown("ToastCanvas/Toast"));
    EXPECT_EQ(TextOf("ToastCanvas/Toast"), "50 Coins added successfully");
    Tick(2.1);
    EXPECT_FALSE(Shown("ToastCanvas/Toast"));
}

TEST_F(BridgeTest, ToastsSurviveSceneChanges) {
    // Makes the toast objects without showing a message, so the scene load has something it could
    // destroy.
    Call("SetToastObj");
    world.LoadScene(1);
    Tick(0.1);
    ASSERT_NE(world.Find("ToastCanvas/Toast"), nullptr);
    // Finding the object is not enough: it must still be able to show a message.
    Call("ShowToastMessage", {"hi"});
    EXPECT_TRUE(Shown("ToastCanvas/Toast"));
}

// ---------------------------------------------------------------- web views

TEST_F(BridgeTest, TheMoreGamesPageShowsItsAddressAndItsCloseTellsTheGame) {
    // Registered before the close, because a message that nobody receives is dropped and not kept.
    Listen("unityhideWebView");
    Call("showMoreGamesView", {"https://x.example/more.html", "com.commando.game"});
    ASSERT_TRUE(Shown("WebView"));
    EXPECT_EQ(TextOf("WebView/Address"), "https://x.example/more.html");
    // The exit button belongs to the exit page; here it may be hidden or absent, which Shown
    // treats alike.
    EXPECT_FALSE(Shown("WebView/Exit"));

    EXPECT_TRUE(Press("WebView/Close"));
    EXPECT_FALSE(Shown("WebView"));
    EXPECT_EQ(sent, (std::vector<std::string>{"unityhideWebView()"}));
}

TEST_F(BridgeTest, TheExitPageHasAnExitThatAsksTheGameToQuit) {
    Listen("ExitApp");
    Call("showExitView", {"https://x.example/exit.html", "com.commando.game"});
    EXPECT_EQ(TextOf("WebView/Title"), "Exit");
    ASSERT_TRUE(Shown("WebView/Exit"));
    // Sends ExitApp with an empty message; what happens then is up to the receiver.
    EXPECT_TRUE(Press("WebView/Exit"));
    EXPECT_EQ(sent, (std::vector<std::string>{"ExitApp()"}));
}

TEST_F(BridgeTest, HidingAtTheGamesRequestSendsNothingBack) {
    Listen("unityhideWebView");
    Call("showExitView", {"https://x.example/exit.html", "com.commando.game"});
    // The game asked for this itself and is not told about it, unlike after a press on Close.
    Call("hideWebView");
    EXPECT_FALSE(androidBridge->webViewShown());
    EXPECT_TRUE(sent.empty());
}

// ---------------------------------------------------------------- sharing

struct ShareCase {
    const char* name;
    const char* method;
    const char* argument;
    // What the clipboard must hold. For shareIt the argument does not appear in it: the link
    // carries the application id that the fixture gives to app.
    const char* copied;
};

class BridgeShare : public BridgeTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(BridgeShare, SharingCopiesTheLinkAndSaysSo) {
    const ShareCase& c = GetParam();
    Call(c.method, {c.argument});
    EXPECT_EQ(androidBridge->clipboard(), c.copied);
    // Read without a tick, as the toast is up when the call returns.
    EXPECT_EQ(TextOf("ToastCanvas/Toast"), std::string("Link copied to the clipboard: ") + c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    BridgeCases, BridgeShare,
    ::testing::Values(ShareCase{"Facebook", "FBShare", "https://x.example/share", "https://x.example/share"},
                      ShareCase{"StorePage", "shareIt", "2", "market://details?id=com.commando.game"}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- back into the game

TEST_F(BridgeTest, AMessageGoesToItsCurrentReceiverOnly) {
    Listen("OpenLink");
    // A second receiver under the same name takes the first one's place.
    const int second = androidBridge->Receive(
        "OpenLink", [this](const std::string& m) { sent.push_back("second(" + m + ")"); });
    androidBridge->Send("OpenLink", "com.example.other");
    // Removing the second does not bring the first back, so the next message finds nobody, and is
    // dropped and logged.
    androidBridge->StopReceiving(second);
    androidBridge->Send("OpenLink", "com.example.later");

    EXPECT_EQ(sent, (std::vector<std::string>{"second(com.example.other)"}));
    EXPECT_TRUE(sink.Contains("bridge: nobody receives OpenLink(\"com.example.later\"); dropped"));
}

}  // namespace
