#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"

namespace engine {

class GameObject;
class World;

// One popup at a time. A popup opens through the queue: at once when no other
// popup is up, else as soon as the ones asked for before it have closed, in
// the order they were asked for. A popup is up from its opening until its
// object is hidden or gone; one that shows only a while after it is opened
// (a picture that waits for a delay) holds its place for that while. Asking
// again for a popup that waits keeps its place; for the one up, opens it again.
class PopupQueue : public Component {
public:
    // The world's queue, made the first time it is asked for and kept across scenes.
    static PopupQueue& Of(World& world);

    void Open(GameObject& popup, std::function<void()> open, float showsAfter = 0);
    bool IsWaiting(const GameObject& popup) const;
    // A waiting popup that is no longer wanted leaves the queue.
    void Cancel(const GameObject& popup);

    // Called by the popup's watch when its object shows, and when it is hidden or goes.
    void Shown(const GameObject& popup);
    void Closed(const GameObject& popup);

protected:
    void Update() override;

private:
    struct Entry {
        GameObject* popup = nullptr;
        std::weak_ptr<void> alive;  // of the popup's object
        std::function<void()> open;
        float showsAfter = 0;
    };
    void Up(Entry entry);
    void OpenNext();
    bool Gone(const Entry& entry) const;

    Entry up_;             // the popup up now; none when its object is null
    double openedAt_ = 0;  // game time of its opening
    bool shown_ = false;   // it has shown since its opening
    std::deque<Entry> waiting_;
};

}  // namespace engine
