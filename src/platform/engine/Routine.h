#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class World;
struct RoutineState;

// Something a routine can wait for: a scene load, a download. Done once
// isDone turns true; progress runs from 0 to 1.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }

protected:
    void SetProgress(float p) { progress_ = p; }
    void Finish() {
        progress_ = 1;
        done_ = true;
    }

private:
    bool done_ = false;
    float progress_ = 0;
};

// What a suspended routine waits for. The world checks it each frame.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Operation, Child };
    Kind kind = Kind::None;
    double until = 0;                           // game or real time at which the wait ends
    std::function<bool()> condition;            // true ends the wait
    std::shared_ptr<AsyncOperation> operation;  // done ends the wait
    std::shared_ptr<RoutineState> child;        // finished ends the wait
};

// A resumable routine: a C++20 coroutine started on a component with
// Component::StartCoroutine. Write routines as member functions or free
// functions taking their inputs by value: a lambda's captures die with the
// lambda object, long before the routine ends.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;  // set when the routine is started
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Runs another routine to its end before going on: co_await Other();
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started routine as the world keeps it.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    World* world = nullptr;
    std::string name;
    int suspendFrame = 0;  // the frame in which it last suspended
    bool running = false;  // inside resume right now
    bool stopped = false;
    bool finished = false;
    std::shared_ptr<RoutineState> child;  // a nested routine it waits for
    std::weak_ptr<RoutineState> parent;   // the routine waiting for this one

    RoutineWait& wait() { return handle.promise().wait; }
};

// A handle to a started routine that can tell whether it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits, to be used as co_await engine::WaitForSeconds(2);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForSeconds(double gameSeconds);      // held while the time scale is 0
detail::WaitAwaiter WaitForSecondsRealtime(double seconds);  // runs whatever the time scale
detail::WaitAwaiter WaitForEndOfFrame();                     // after this frame is rendered
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
detail::WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine

namespace engine {
// A download or scene load can be awaited directly: co_await loader;
template <class T>
requires std::is_base_of_v<AsyncOperation, T> detail::WaitAwaiter operator co_await(
    std::shared_ptr<T> operation) {
    return Await(std::move(operation));
}
}  // namespace engine
