#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Sleep time-out value that keeps the screen on.
inline constexpr int kSleepNeverSleep = -1;

struct Screen {
    int width = 1280;  // pixels
    int height = 720;  // pixels
    bool fullScreen = false;
    int sleepTimeout = 0;  // seconds, or kSleepNeverSleep
};

// What the app asks of the device: links, quitting, its identity, the network.
// The desktop front end and the headless driver each supply one.
class Application {
public:
    virtual ~Application() = default;

    // Opens a link for the player, in the browser or the store. Only http:,
    // https: and market: links are opened; any other (javascript:, file:,
    // intent:) is refused with a log line, whoever asked.
    void OpenURL(std::string_view url);
    virtual void Quit() = 0;
    virtual std::string identifier() const = 0;  // package identifier, e.g. "com.example.game"
    virtual NetworkReachability internetReachability() const = 0;
    Screen& screen() { return screen_; }

protected:
    virtual void Open(std::string_view url) = 0;  // a link OpenURL let through

private:
    Screen screen_;
};

// An application whose answers a test or a script sets, and which records
// what the game asked of it.
class ScriptedApplication : public Application {
public:
    explicit ScriptedApplication(std::string identifier = "com.commando.game")
        : identifier_(std::move(identifier)) {}

    void Quit() override { quitRequested = true; }
    std::string identifier() const override { return identifier_; }
    NetworkReachability internetReachability() const override { return reachability; }

    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    std::vector<std::string> openedUrls;  // the links opened, refused ones not among them
    bool quitRequested = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

protected:
    void Open(std::string_view url) override { openedUrls.emplace_back(url); }

private:
    std::string identifier_;
};

}  // namespace engine
