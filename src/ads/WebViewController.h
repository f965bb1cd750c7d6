#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace bridge {
class AndroidBridge;
}

// The game's side of the Android web-view activity: toasts, the more-games
// and exit web pages, and the three messages the activity sends back. The
// flags mirror which page is open, so that the back key closes an open page
// and otherwise opens the exit page. Created in the boot scene, alive for the
// whole run, reached through `instance`; its object receives the activity's
// messages.
class WebViewController : public engine::Component {
public:
    static WebViewController*
        instance;  // the boot scene's controller, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields
    bridge::AndroidBridge* androidBridge = nullptr;  // the way into Android (scene, from the game's services)
    bool showWebView = false;                        // the more-games page is open
    bool showExitView = false;                       // the exit page is open

    // ------------------------------------------------------------ into the activity
    void SetToastObj();
    void ShowToastMsg(std::string msg);
    void LoadDummyUrls();  // preloads the exit and more-games pages, once the category file is read
    void ShowMoreGames();
    void BackPressedAction();  // the device back key, when the menu hands it over

    // ------------------------------------------------------------ from the activity
    void OpenLink(const std::string& packageId);  // a store page, "market://details?id=" + packageId
    void ExitApp(const std::string& ignored);
    void unityhideWebView(const std::string& ignored);  // the activity closed its page

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Call(const char* method, std::vector<std::string> args = {});

    int receivers_[3] = {0, 0, 0};  // listening ids of the three messages, 0 while not listening
};
