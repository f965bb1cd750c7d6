#pragma once

#include <memory>

namespace controllers {

template <class Controller, class Interface>
class Instance;

// One slot of the registry: the controller in it, as the folders below the
// controllers know it, or null while there is none or once it is gone. Only
// the controller's own `instance` fills it.
template <class Interface>
class Slot {
public:
    Interface* get() const { return alive_.expired() ? nullptr : held_; }

private:
    template <class, class>
    friend class Instance;

    Interface* held_ = nullptr;
    std::weak_ptr<void> alive_;  // the held controller's lifetime
};

// A controller's static `instance`, kept in its slot of the registry, so that a
// controller registers once, in one place: it takes its instance when it wakes
// and leaves it when it is destroyed. Above the registry the instance reads as
// a pointer to the controller; below it the same controller is reached through
// the slot by what is asked of it. Either reads null before the controller wakes
// and once it is gone, so a caller that tests it never holds a dangling one.
template <class Controller, class Interface>
class Instance {
public:
    explicit constexpr Instance(Slot<Interface>& slot) : slot_(&slot) {}
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Only a Controller ever fills the slot, so the slot's interface is one.
    Controller* get() const { return static_cast<Controller*>(slot_->get()); }
    operator Controller*() const { return get(); }
    Controller* operator->() const { return get(); }
    Controller& operator*() const { return *get(); }

    void Take(Controller& controller) {
        slot_->held_ = &controller;
        slot_->alive_ = controller.Lifetime();
    }
    // Only the controller that holds the instance gives it up.
    void Leave(const Controller& controller) {
        if (get() != &controller) return;
        slot_->held_ = nullptr;
        slot_->alive_.reset();
    }

private:
    Slot<Interface>* slot_;
};

}  // namespace controllers
