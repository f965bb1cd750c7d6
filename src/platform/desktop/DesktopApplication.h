#pragma once

#include <string>

#include "platform/engine/Application.h"

namespace desktop {

class FrontEnd;

// The device as a desktop answers the game: web links open in the browser,
// store links (which only a phone can follow) are logged, and the network is
// taken to be there; a download that fails says otherwise soon enough.
class DesktopApplication : public engine::Application {
public:
    // Web links open through the window's browser.
    DesktopApplication(std::string identifier, FrontEnd& window)
        : identifier_(std::move(identifier)), window_(window) {}

    void Quit() override { quitRequested_ = true; }
    std::string identifier() const override { return identifier_; }
    engine::NetworkReachability internetReachability() const override {
        return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }

    bool quitRequested() const { return quitRequested_; }

protected:
    void Open(std::string_view url) override;

private:
    std::string identifier_;
    FrontEnd& window_;
    bool quitRequested_ = false;
};

}  // namespace desktop
