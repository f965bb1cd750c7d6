/*
 * Checks the web view controller from both sides: the calls it makes to the bridge, and its
 * reaction to messages and button presses coming back. The bridge records its calls, and the
 * fixture reads them in portions so that each test sees only what is new. Two flags tell which
 * page is open, and the back key acts on them.
 */
#include <string>
#include <vector>

#include "BootFixture.h"

namespace boottest {
namespace {

class WebViewTest : public BootTest {
protected:
    // The links are set after the run has started, and a test may replace them before it asks for
    // a page.
    WebViewTest() {
        StartLaterRun();
        AdManager::instance->MgLink = "https://x.example/more.html";
        AdManager::instance->ExitLink = "https://x.example/exit.html";
    }
    WebViewController& web() { return *WebViewController::instance; }
    // The bridge calls made since the last look, as "method arg, arg".
    std::vector<std::string> NewCalls() {
        std::vector<std::string> out;
        const auto& calls = run->androidBridge->calls();
        // The position is kept between calls, so each look starts where the last one stopped.
        for (; seen_ < calls.size(); ++seen_) {
            std::string line = calls[seen_].method;
            for (size_t i = 0; i < calls[seen_].args.size(); ++i)
                line += (i == 0 ? " " : ", ") + calls[seen_].args[i];
            out.push_back(line);
        }
        return out;
    }

private:
    size_t seen_ = 0;
};

TEST_F(WebViewTest, ToastsArePreparedOnceAtStart) {
    // The first look also covers everything since the scene was built, so it proves that the toast
    // object was set up exactly once.
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"SetToastObj"}));
    web().ShowToastMsg("Video not ready to display");
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"ShowToastMessage Video not ready to display"}));
    EXPECT_TRUE(sink.Contains("----------- callToShowToastMsg"));
    EXPECT_TRUE(run->Shown("ToastCanvas/Toast"));
}

TEST_F(WebViewTest, BothPagesArePreloadedFromTheCategoryFileLinks) {
    // This look is thrown away to drop the toast setup from the calls compared below.
    NewCalls();
    web().LoadDummyUrls();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"LoadDummyExitView https://x.example/exit.html",
                                                    "LoadDummyMoreGamesView https://x.example/more.html"}));
}

// The back key closes an open page, and with none open it opens the exit page.
TEST_F(WebViewTest, TheBackKeyClosesTheMoreGamesPageThenOpensAndClosesTheExitPage) {
    NewCalls();
    web().ShowMoreGames();
    EXPECT_TRUE(web().showWebView);
    EXPECT_TRUE(run->Shown("WebView"));

    web().BackPressedAction();
    EXPECT_FALSE(web().showWebView);
    EXPECT_FALSE(run->Shown("WebView"));

    // The same key now opens the exit page, because the previous press cleared the flag of the
    // other one.
    web().BackPressedAction();
    EXPECT_TRUE(web().showExitView);
    EXPECT_TRUE(run->Shown("WebView/Exit"));

    web().BackPressedAction();
    EXPECT_FALSE(web().showExitView);
    EXPECT_FALSE(run->Shown("WebView"));

    EXPECT_EQ(NewCalls(), (std::vector<std::string>{
                              "showMoreGamesView https://x.example/more.html, com.commando.game",
                              "hideWebView",
                              "showExitView https://x.example/exit.html, com.commando.game",
                              "hideWebView",
                          }));
}

// A configuration's page links reach the web view only when the browser would take them too.
TEST_F(WebViewTest, PagesThatAreNoWebLinksAreNeverShown) {
    AdManager::instance->MgLink = "javascript:alert(document.cookie)";
    AdManager::instance->ExitLink = "file:///etc/passwd";
    NewCalls();
    web().LoadDummyUrls();
    web().ShowMoreGames();
    // With no page open, the back key tries the exit page. Its link is refused too, so no flag is
    // set and the bridge hears nothing.
    web().BackPressedAction();
    EXPECT_EQ(NewCalls(), std::vector<std::string>{});
    EXPECT_FALSE(web().showWebView);
    EXPECT_FALSE(web().showExitView);
    EXPECT_TRUE(
        sink.Contains("WebViewController: no showMoreGamesView, not an http:, https: or market: link"));
    EXPECT_TRUE(sink.Contains("WebViewController: no showExitView, not an http:, https: or market: link"));
    EXPECT_TRUE(
        sink.Contains("WebViewController: no LoadDummyExitView, not an http:, https: or market: link"));
}

TEST_F(WebViewTest, APageClosedOnTheAndroidSideClearsBothFlags) {
    web().ShowMoreGames();
    // The flag is raised by hand to have both set at once, so that one close message has to clear
    // the two of them.
    web().showExitView = true;
    ASSERT_TRUE(run->world.Find("WebView/Close")->GetComponent<engine::Button>()->Press());
    EXPECT_FALSE(web().showWebView);
    EXPECT_FALSE(web().showExitView);
    EXPECT_TRUE(sink.Contains("----------unityhidewebview---"));
}

TEST_F(WebViewTest, TheExitPageQuitsTheGame) {
    // The exit page has to be open first, as its button can be pressed only while it is on show.
    web().BackPressedAction();
    ASSERT_TRUE(run->world.Find("WebView/Exit")->GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(run->app.quitRequested);
    EXPECT_TRUE(sink.Contains("----------ExitApp---"));
}

TEST_F(WebViewTest, OpenLinkOpensTheStorePageOfTheGameNamed) {
    run->androidBridge->Send("OpenLink", "com.example.other");
    // An empty name opens nothing, which is why two messages leave one address.
    run->androidBridge->Send("OpenLink", "");
    EXPECT_EQ(run->app.openedUrls, (std::vector<std::string>{"market://details?id=com.example.other"}));
}

TEST_F(WebViewTest, MessagesAfterTheControllerIsGoneAreDropped) {
    run->world.Destroy(web().gameObject());
    // The frame lets the destruction take effect. The bridge is still alive and can send, but no
    // controller is left to act on the message, so the game does not quit.
    run->Frames(1);
    EXPECT_EQ(WebViewController::instance, nullptr);
    run->androidBridge->Send("ExitApp", "");
    EXPECT_FALSE(run->app.quitRequested);
}

}  // namespace
}  // namespace boottest
