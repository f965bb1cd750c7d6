/*
 * Suspends routines by storing in the promise what they wait for and in their state the frame they
 * stopped in. The factory functions only build an awaiter; its await_suspend stores the wait once
 * a routine reaches co_await. Awaiting another routine starts it as a child in the parent's world,
 * with the parent's owner.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        // Rethrowing the current exception gives the handlers its type; they log it and let it go
        // no further.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

bool Routine::await_suspend(Handle parent) {
    std::shared_ptr<RoutineState> parentState = parent.promise().state;
    std::shared_ptr<RoutineState> childState =
        parentState->world->StartRoutineState(*parentState->owner, {}, std::move(*this));
    // Returning false resumes the parent at once, in the same frame, with no wait or child link
    // recorded.
    if (childState->finished || childState->stopped) return false;  // ran to its end at once
    parentState->child = childState;
    childState->parent = parentState;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    wait.child = childState;
    parent.promise().wait = std::move(wait);
    parentState->suspendFrame = parentState->world->time().frameCount;
    return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& state = *h.promise().state;
    RoutineWait w = std::move(wait);
    const Time& time = state.world->time();
    // Until now `until` held a duration; adding the clock makes it a deadline, so 2 seconds
    // awaited at game time 10 stores 12. Counting therefore starts at co_await, not when the
    // awaiter was made.
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until += time.time;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until += time.realtimeSinceStartup;
    h.promise().wait = std::move(w);
    state.suspendFrame = time.frameCount;
}

namespace {
detail::WaitAwaiter Wait(RoutineWait::Kind kind) {
    detail::WaitAwaiter awaiter;
    awaiter.wait.kind = kind;
    return awaiter;
}
}  // namespace

detail::WaitAwaiter NextFrame() {
    return Wait(RoutineWait::Kind::NextFrame);
}
detail::WaitAwaiter WaitForEndOfFrame() {
    return Wait(RoutineWait::Kind::EndOfFrame);
}

detail::WaitAwaiter WaitForSeconds(double seconds) {
    auto a = Wait(RoutineWait::Kind::GameSeconds);
    a.wait.until = seconds;
    return a;
}

detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    auto a = Wait(RoutineWait::Kind::RealSeconds);
    a.wait.until = seconds;
    return a;
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    auto a = Wait(RoutineWait::Kind::Condition);
    a.wait.condition = std::move(condition);
    return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    // Negating the condition lets both waits share the Condition kind.
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

detail::WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation) {
    auto a = Wait(RoutineWait::Kind::Operation);
    a.wait.operation = std::move(operation);
    return a;
}

}  // namespace engine
