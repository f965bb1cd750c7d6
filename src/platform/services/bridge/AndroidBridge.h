#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

// The Android activity that shows the game's toasts, web views and share sheets.
inline constexpr std::string_view kWebViewActivity = "com.brelow.webviewhandler.WebViewActivity";

// The way into Android code and back. The game calls static methods of
// Android classes by class and method name with text arguments; the Android
// side answers by sending a text to a method name that the game listens on.
// Everything runs on the main thread.
class AndroidBridge {
public:
    using Receiver = std::function<void(const std::string& message)>;

    AndroidBridge() = default;
    virtual ~AndroidBridge() = default;
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // ------------------------------------------------------------ into Android
    // A static method of an Android class. A class or method the platform does
    // not have, or the wrong number of arguments, is logged and does nothing.
    virtual void CallStatic(std::string_view className, std::string_view method,
                            const std::vector<std::string>& args = {}) = 0;

    // ------------------------------------------------------------ back into the game
    // Listens on `method`; a second receiver for the same name replaces the first.
    // Returns an id for StopReceiving.
    int Receive(std::string method, Receiver receiver);
    void StopReceiving(int id);  // an id that is no longer listening is ignored
    // What the Android side sends: runs the receiver of `method`. A message
    // nobody listens for is logged and dropped, as Android drops one for a
    // game object that is not there.
    void Send(std::string_view method, const std::string& message);

private:
    struct Listener {
        int id;
        Receiver receiver;
    };
    std::map<std::string, Listener, std::less<>> receivers_;
    int nextId_ = 1;
};

}  // namespace bridge
