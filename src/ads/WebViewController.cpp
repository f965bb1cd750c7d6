/*
 * Passes messages both ways between the game and the Android activity that shows toasts and web
 * pages. Outgoing requests go through Call, and the activity's answers arrive at the receivers
 * registered in Awake. Two flags, showWebView and showExitView, record which page is open: the
 * methods that show a page set them, and the back key or the activity's own hide message clears
 * them. Links from the configuration pass MayShow before they are sent.
 */
#include "ads/WebViewController.h"

#include <utility>

#include "ads/AdManager.h"
#include "platform/address/Address.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/bridge/AndroidBridge.h"

WebViewController* WebViewController::instance = nullptr;

namespace {

constexpr std::string_view kStorePage = "market://details?id=";

// The web view shows what OpenURL would open and nothing else: a page link of
// the configuration is no way to run a script or to show a file of this device.
bool MayShow(const char* method, const std::string& link) {
    // The result is the reason for refusing the link, and an empty one means it may be shown.
    // `method` only names the skipped call in the log.
    const std::string problem = http::PlayerLinkProblem(link);
    if (problem.empty()) return true;
    engine::Log::Warning(std::string("WebViewController: no ") + method + ", " + problem + ": " + link);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void WebViewController::Awake() {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    if (!androidBridge) {
        engine::Log::Error("WebViewController: no Android bridge is set; toasts and web pages stay unseen");
        // Nothing is registered without a bridge, and OnDestroy leaves early on the same
        // condition.
        return;
    }
    // The bridge outlives the world; each receiver does nothing once this controller is gone.
    receivers_[0] = androidBridge->Receive("OpenLink", Guard([this](const std::string& m) { OpenLink(m); }));
    receivers_[1] = androidBridge->Receive("ExitApp", Guard([this](const std::string& m) { ExitApp(m); }));
    receivers_[2] = androidBridge->Receive("unityhideWebView",
                                           Guard([this](const std::string& m) { unityhideWebView(m); }));
}

void WebViewController::Start() {
    SetToastObj();
}

void WebViewController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (!androidBridge) return;
    for (int& id : receivers_) {
        androidBridge->StopReceiving(id);
        id = 0;
    }
}

void WebViewController::Call(const char* method, std::vector<std::string> args) {
    // Without a bridge the request is dropped, so the methods below need no check of their own.
    if (androidBridge) androidBridge->CallStatic(bridge::kWebViewActivity, method, args);
}

// ---------------------------------------------------------------- into the activity

void WebViewController::SetToastObj() {
    Call("SetToastObj");
}

void WebViewController::ShowToastMsg(std::string msg) {
    engine::Log::Info("----------- callToShowToastMsg");
    Call("ShowToastMessage", {std::move(msg)});
}

void WebViewController::LoadDummyUrls() {
    if (!AdManager::instance) return;
    const AdManager& m = *AdManager::instance;
    // Each link is judged separately: a refused exit link does not keep the more-games page from
    // loading.
    if (MayShow("LoadDummyExitView", m.ExitLink)) Call("LoadDummyExitView", {m.ExitLink});
    if (MayShow("LoadDummyMoreGamesView", m.MgLink)) Call("LoadDummyMoreGamesView", {m.MgLink});
}

void WebViewController::ShowMoreGames() {
    if (!AdManager::instance || !MayShow("showMoreGamesView", AdManager::instance->MgLink)) return;
    showWebView = true;
    Call("showMoreGamesView", {AdManager::instance->MgLink, world().application().identifier()});
}

// An open page closes first; only with none open does the back key ask to leave.
void WebViewController::BackPressedAction() {
    // One press does one thing. With the more-games page open, the first press hides it and the
    // next one asks to leave. If the exit link is refused, showExitView stays false and the press
    // does nothing.
    if (showWebView) {
        Call("hideWebView");
        showWebView = false;
    } else if (showExitView) {
        Call("hideWebView");
        showExitView = false;
    } else if (AdManager::instance && MayShow("showExitView", AdManager::instance->ExitLink)) {
        Call("showExitView", {AdManager::instance->ExitLink, world().application().identifier()});
        showExitView = true;
    }
}

// ---------------------------------------------------------------- from the activity

void WebViewController::OpenLink(const std::string& packageId) {
    // An empty identifier would give a store address that names no app.
    if (packageId.empty()) {
        engine::Log::Warning("WebViewController: OpenLink without a package identifier; no store page opens");
        return;
    }
    world().application().OpenURL(std::string(kStorePage) + packageId);
}

// The text is unused, but a receiver has to accept one.
void WebViewController::ExitApp(const std::string&) {
    engine::Log::Info("----------ExitApp---");
    world().application().Quit();
}

void WebViewController::unityhideWebView(const std::string&) {
    engine::Log::Info("----------unityhidewebview---");
    // The activity has closed the page itself. Were a flag left set, the next back press would
    // hide a page that is already gone and not ask to leave. The message does not say which page
    // it was, so both are cleared.
    showWebView = false;
    showExitView = false;
}
