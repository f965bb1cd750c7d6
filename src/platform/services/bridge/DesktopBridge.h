#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/bridge/AndroidBridge.h"

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace bridge {

// The web-view activity on a machine without Android: what the activity would
// show is drawn in the world, in objects that survive scene changes.
//
//   "SetToastObj"                     builds the toast overlay
//   "ShowToastMessage" text           "ToastCanvas/Toast" shows the text for kToastSeconds of real
//                                     time (kLongToastSeconds for a text past kLongToastLength);
//                                     toasts asked for meanwhile wait their turn
//   "LoadDummyExitView" link,
//   "LoadDummyMoreGamesView" link     nothing to preload here; only logged
//   "showMoreGamesView" link, package
//   "showExitView" link, package      the page "WebView" shows the address; "WebView/Close" closes
//                                     it and sends "unityhideWebView"; the exit page also has
//                                     "WebView/Exit", which sends "ExitApp"
//   "hideWebView"                     the page goes, and nothing is sent back
//   "FBShare" link                    the link goes to the clipboard, and a toast says so
//   "shareIt" what                    the game's store page goes to the clipboard, and a toast says so
//
// Every call is logged and recorded. Tick is its clock: the front end calls it
// once a frame with the real frame time, since toasts run on the device's time
// and not the game's.
class DesktopBridge : public AndroidBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> args;
    };

    static constexpr double kToastSeconds = 2;        // real seconds a toast stays, as a short Android toast
    static constexpr double kLongToastSeconds = 3.5;  // as a long one: a text too long to read in 2 s
    static constexpr size_t kLongToastLength = 80;    // characters

    explicit DesktopBridge(engine::World& world);
    ~DesktopBridge() override;

    void CallStatic(std::string_view className, std::string_view method,
                    const std::vector<std::string>& args = {}) override;
    void Tick(double realSeconds);

    // State.
    const std::vector<Call>& calls() const { return calls_; }  // every call, in order, refused ones too
    const std::string& clipboard() const { return clipboard_; }
    bool webViewShown() const;

private:
    enum class Page { MoreGames, Exit };

    void ShowToast(std::string text);
    void ShowNextToast();
    void ShowPage(Page page, const std::string& address);
    void HidePage();
    void Share(std::string link);
    void BuildToast();
    void BuildPage();

    engine::World& world_;
    std::vector<Call> calls_;
    std::string clipboard_;
    std::deque<std::string> waitingToasts_;
    double toastLeft_ = 0;  // real seconds the toast on screen still stays; 0 when none shows

    engine::GameObject* toastRoot_ = nullptr;  // built at the first toast
    std::weak_ptr<void> toastAlive_;           // the world may tear its objects down first
    engine::Text* toast_ = nullptr;
    engine::GameObject* page_ = nullptr;  // built at the first web view, hidden between them
    std::weak_ptr<void> pageAlive_;
    engine::Text* title_ = nullptr;
    engine::Text* address_ = nullptr;
    engine::GameObject* exit_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // button handlers outlive nothing of ours
};

}  // namespace bridge
