#include "platform/engine/PopupQueue.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

// On each popup the queue opened: tells it the moment the popup shows, and is hidden or goes.
class PopupWatch : public Component {
public:
    PopupQueue* queue = nullptr;
    std::weak_ptr<void> queueAlive;

protected:
    void OnEnable() override {
        if (!queueAlive.expired()) queue->Shown(gameObject());
    }
    void OnDisable() override { Closed(); }
    void OnDestroy() override { Closed(); }

private:
    void Closed() {
        if (!queueAlive.expired()) queue->Closed(gameObject());
    }
};

constexpr float kShowSlack = 0.5f;  // seconds past its delay that a late popup may take to show

}  // namespace

PopupQueue& PopupQueue::Of(World& world) {
    if (PopupQueue* queue = world.FindObjectOfType<PopupQueue>()) return *queue;
    GameObject& object = world.CreateObject("PopupQueue");
    world.DontDestroyOnLoad(object);
    return object.AddComponent<PopupQueue>();
}

bool PopupQueue::Gone(const Entry& entry) const {
    return entry.alive.expired() || entry.popup->IsDestroyed();
}

void PopupQueue::Open(GameObject& popup, std::function<void()> open, float showsAfter) {
    Entry entry{&popup, popup.Lifetime(), std::move(open), showsAfter};
    if (up_.popup == &popup && !Gone(up_)) {
        Up(std::move(entry));
        return;
    }
    auto waiting =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const Entry& e) { return e.popup == &popup; });
    if (waiting != waiting_.end()) {
        *waiting = std::move(entry);
        return;
    }
    if (up_.popup && !Gone(up_)) {
        waiting_.push_back(std::move(entry));
        return;
    }
    Up(std::move(entry));
}

bool PopupQueue::IsWaiting(const GameObject& popup) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Entry& e) { return e.popup == &popup; });
}

void PopupQueue::Cancel(const GameObject& popup) {
    std::erase_if(waiting_, [&](const Entry& e) { return e.popup == &popup; });
}

void PopupQueue::Up(Entry entry) {
    GameObject& popup = *entry.popup;
    if (!popup.GetComponent<PopupWatch>()) {
        PopupWatch& watch = popup.AddComponent<PopupWatch>();
        watch.queue = this;
        watch.queueAlive = gameObject().Lifetime();
    }
    up_ = std::move(entry);
    openedAt_ = world().time().time;
    shown_ = false;
    auto open = up_.open;  // the opening may open another popup, which waits behind this one
    if (open) open();
    shown_ = !Gone(up_) && popup.activeInHierarchy();
}

void PopupQueue::Shown(const GameObject& popup) {
    if (up_.popup == &popup) shown_ = true;
}

void PopupQueue::Closed(const GameObject& popup) {
    if (up_.popup != &popup || !shown_) return;
    up_ = {};
    OpenNext();
}

void PopupQueue::OpenNext() {
    while (!waiting_.empty() && !up_.popup) {
        Entry next = std::move(waiting_.front());
        waiting_.pop_front();
        if (!Gone(next)) Up(std::move(next));
    }
}

// A popup that has not shown yet is up only for as long as it said it may wait.
void PopupQueue::Update() {
    if (up_.popup && !Gone(up_) && up_.popup->activeInHierarchy()) {
        shown_ = true;
        return;
    }
    if (up_.popup && !Gone(up_) && !shown_ && world().time().time - openedAt_ < up_.showsAfter + kShowSlack)
        return;
    up_ = {};
    OpenNext();
}

}  // namespace engine
