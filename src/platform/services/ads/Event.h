#pragma once

#include <functional>
#include <vector>

namespace ads {

// An event of an advertisement client. The game subscribes its handlers once;
// the client raises the event on the main thread, never from inside the call
// that caused it.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }

    // A handler may subscribe more or even drop the object that owns this
    // event, so the handlers run from a copy and nothing of the event is
    // touched after them.
    void Raise(const Args&... args) const {
        std::vector<Handler> handlers = handlers_;
        for (const Handler& handler : handlers)
            handler(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ads
