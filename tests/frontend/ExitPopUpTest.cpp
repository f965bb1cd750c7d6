#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MenuFixture.h"
#include "ads/WebViewController.h"
#include "platform/engine/Tween.h"
#include "platform/services/bridge/AndroidBridge.h"

namespace menutest {
namespace {

using ExitPopUpTest = MenuFixture;
using engine::NetworkReachability;

constexpr const char* kPrompt = "ExitCanvas/ExitInNoNet";
constexpr const char* kBox = "ExitCanvas/ExitInNoNet/PopUp";
constexpr const char* kYes = "ExitCanvas/ExitInNoNet/PopUp/Yes";
constexpr const char* kNo = "ExitCanvas/ExitInNoNet/PopUp/No";

// Records what the game asks of the Android side.
class RecordingBridge : public bridge::AndroidBridge {
public:
    void CallStatic(std::string_view, std::string_view method, const std::vector<std::string>&) override {
        calls.emplace_back(method);
    }
    std::vector<std::string> calls;
};

TEST_F(ExitPopUpTest, BackKeyGoesToTheWebPagesOnlyOnlineOrWithOneOpen) {
    enum class Web { None, Closed, PageOpen, ExitOpen };  // the web-view controller and what it shows
    struct Row {
        const char* name;
        std::optional<std::string> exitLink;  // none: no ad manager
        NetworkReachability network;
        Web web;
        const char* bridgeCall;  // what the back key asks of the Android side; empty for nothing
    };
    const std::string link = "https://example.com/exit";
    const NetworkReachability offline = NetworkReachability::NotReachable;
    const NetworkReachability wifi = NetworkReachability::ReachableViaLocalAreaNetwork;
    const NetworkReachability data = NetworkReachability::ReachableViaCarrierDataNetwork;
    const Row rows[] = {
        {"no ad manager", std::nullopt, wifi, Web::Closed, ""},
        {"offline", link, offline, Web::Closed, ""},
        {"online, empty link", "", wifi, Web::Closed, ""},
        {"online, no web-view controller", link, wifi, Web::None, ""},
        {"local network", link, wifi, Web::Closed, "showExitView"},
        {"mobile data", link, data, Web::Closed, "showExitView"},
        {"offline, more games open", link, offline, Web::PageOpen, "hideWebView"},
        {"offline, exit page open", link, offline, Web::ExitOpen, "hideWebView"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingBridge bridge;  // outlives the world, as the game's services do
        engine::ScriptedApplication rowApp;
        rowApp.reachability = row.network;
        prefs::MemoryStore rowStore;
        engine::World rowWorld{rowStore, rowApp};
        rowWorld.RegisterScene("Menu", 1, BuildMenuScene);
        if (row.exitLink) {
            AdManager& ads = rowWorld.CreateObject("AdManager").AddComponent<AdManager>();
            ads.IsMenuLoaded = true;
            ads.ExitLink = *row.exitLink;
        }
        WebViewController* web = nullptr;
        if (row.web != Web::None) {
            rowWorld.Build([&] {
                web = &rowWorld.CreateObject("WebViewController").AddComponent<WebViewController>();
                web->androidBridge = &bridge;
            });
            web->showWebView = row.web == Web::PageOpen;
            web->showExitView = row.web == Web::ExitOpen;
        }
        rowWorld.LoadScene("Menu");
        rowWorld.Step(kStep);
        bridge.calls.clear();
        rowWorld.input().FeedBackKey();
        rowWorld.Step(kStep);

        const bool handedOver = *row.bridgeCall != 0;
        EXPECT_EQ(bridge.calls,
                  handedOver ? std::vector<std::string>{row.bridgeCall} : std::vector<std::string>{});
        ASSERT_NE(ExitPopUp::instance, nullptr);
        EXPECT_EQ(ExitPopUp::instance->isNativeExtiOpened, !handedOver);
        EXPECT_EQ(rowWorld.Find(kPrompt)->activeInHierarchy(), !handedOver);
    }
}

TEST_F(ExitPopUpTest, SecondBackKeyOrNoClosesThePrompt) {
    app.reachability = NetworkReachability::NotReachable;
    OpenMenu();
    EXPECT_FALSE(Shown(kPrompt));  // hidden at creation

    BackKey();
    EXPECT_TRUE(Shown(kPrompt));
    BackKey();
    EXPECT_FALSE(Shown(kPrompt));
    EXPECT_FALSE(ExitPopUp::instance->isNativeExtiOpened);

    BackKey();
    Press(kNo);
    EXPECT_FALSE(Shown(kPrompt));
    EXPECT_FALSE(ExitPopUp::instance->isNativeExtiOpened);
    BackKey();
    EXPECT_TRUE(Shown(kPrompt));  // closed by No, so the next back key opens it again
    EXPECT_FALSE(app.quitRequested);
}

TEST_F(ExitPopUpTest, YesQuits) {
    app.reachability = NetworkReachability::NotReachable;
    OpenMenu();
    BackKey();
    Press(kYes);
    EXPECT_TRUE(app.quitRequested);
}

TEST_F(ExitPopUpTest, BoxSlidesDownAndButtonsSpringIn) {
    struct Row {
        double at;                 // seconds after the back key
        float boxHeight, yes, no;  // local height of the box, scale of the buttons
    };
    const float springHalf = engine::TweenSystem::Evaluate(engine::Ease::Spring, 0.5f);
    const float springAt03 = engine::TweenSystem::Evaluate(engine::Ease::Spring, 0.3f);
    const Row rows[] = {
        {0, 1000, 0, 0},
        {0.2, 1000 * (1 - springHalf), 0, 0},  // half the box's 0.4 s, the buttons still waiting
        {0.65, 0, springHalf, springAt03},     // Yes half-way after its 0.4 s delay, No 0.15 s into its own
        {1.0, 0, 1, 1},
    };
    app.reachability = NetworkReachability::NotReachable;
    OpenMenu();
    Object(kYes).transform().SetLocalScale({0.3f, 0.3f, 0.3f});  // left over from an earlier opening
    BackKey();
    double elapsed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        Advance(row.at - elapsed);
        elapsed = row.at;
        EXPECT_NEAR(Object(kBox).transform().localPosition().y, row.boxHeight, 0.5f);
        EXPECT_NEAR(Object(kYes).transform().localScale().x, row.yes, 1e-3f);
        EXPECT_NEAR(Object(kNo).transform().localScale().y, row.no, 1e-3f);
        EXPECT_FLOAT_EQ(Object(kYes).transform().localScale().z,
                        1);  // set back to full size, then grown on x and y
    }
}

}  // namespace
}  // namespace menutest
