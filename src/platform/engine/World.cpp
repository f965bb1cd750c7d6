/*
 * Owns the objects, components, delayed calls, routines and scenes of a running game and moves
 * them on one frame per Step. Destruction is done in two stages: Destroy only marks, and
 * SweepDestroyed later runs the closing hooks and frees, so pointers held by a pass stay valid
 * until the sweep. RefreshComponent decides when a component is live, StartComponents starts it
 * and enters it in sorted hook lists, and the frame passes walk those lists. Routines and delayed
 * calls belong to a component and end with it. Scene loads are queued and take effect at the start
 * of a Step, before any component runs.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"

namespace engine {

// The surviving set and an empty active scene exist from the start, so CreateObject and the root
// walks can dereference both before any scene has been loaded.
World::World(prefs::Store& store, Application& application)
    : store_(store),
      application_(application),
      tweens_(std::make_unique<TweenSystem>(*this)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>("", -1)) {}

World::~World() {
    // Tear everything down through the normal path, so that every OnDestroy
    // runs and static instances are cleared before the next world exists.
    for (auto& s : routines_)
        EndRoutine(*s);
    routines_.clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        // RootObjects returns a copy, so the loop is not disturbed when Destroy marks the kept
        // root lists stale.
        for (GameObject* root : scene->RootObjects())
            Destroy(*root);
    }
    SweepDestroyed();
    // Hooks run by the sweep can start routines again, so their coroutine frames are ended in a
    // second round.
    for (auto& s : routines_)
        EndRoutine(*s);
    routines_.clear();
    calls_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    // A child joins the scene its parent counts in, which may be the surviving set; only an object
    // without a parent goes to the active scene.
    Scene& scene = parent ? *parent->scene_ : *active_;
    scene.objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    scene.rootsStale_ = true;
    GameObject& object = *scene.objects_.back();
    if (parent) object.SetParent(parent, false);
    return object;
}

// Marks the object and everything under it; nothing is freed until SweepDestroyed. The early
// return makes a second request harmless and keeps a subtree that is already marked from being
// walked again.
void World::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    // With runs_ cleared the hooked passes skip these components for the rest of the frame, while
    // live_ stays set so that the sweep still knows it owes them an OnDisable.
    for (const std::unique_ptr<Component>& c : object.components_)
        c->runs_ = false;
    anyDestroyed_ = true;
    RootsChanged();
    for (GameObject* child : object.children_)
        Destroy(*child);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    component.runs_ = false;
    doomedComponents_.push_back(&component);
    anyDestroyed_ = true;
}

// Survival applies to a whole tree: whichever object is passed, its root and all descendants are
// marked. A tree that already survives is left alone.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = object.root();
    if (root->scene_ == persistent_.get()) return;
    // The objects move to the surviving set between frames; until then they
    // stay where the frame loop is iterating, but already count as surviving.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Only the scene pointer changes here. The owning pointer stays in the active scene's list
        // until the sweep finds an object there whose scene_ is the surviving set.
        o->scene_ = persistent_.get();
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    anyDestroyed_ = true;  // the sweep also moves surviving objects
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots = persistent_->Roots();
    roots.insert(roots.end(), active_->Roots().begin(), active_->Roots().end());
    return roots;
}

void World::RootsNamed(std::string_view name, std::vector<GameObject*>& found) const {
    found.clear();
    for (const Scene* scene : {persistent_.get(), active_.get()}) {
        for (GameObject* root : scene->Roots()) {
            if (root->name.size() == name.size() && root->name == name) found.push_back(root);
        }
    }
}

// Splits off the first path segment to choose a root and lets that root look up the rest:
// "Menu/Play" gives "Menu" and "Play", and "Menu" alone gives an empty rest. When several roots
// share the name, the next one is tried if the first has no such descendant. Surviving objects win
// over those of the active scene.
GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const Scene* scene : {persistent_.get(), active_.get()}) {
        for (GameObject* root : scene->Roots()) {
            if (root->name.size() != first.size() || root->name != first) continue;  // lengths first: cheap
            if (GameObject* found = root->Find(rest)) return found;
        }
    }
    return nullptr;
}

void World::RootsChanged() {
    persistent_->rootsStale_ = true;
    active_->rootsStale_ = true;
}

// Builds may nest: an inner one brings the depth from 2 back to 1 and wakes nothing, so components
// wait until the outermost build has put everything in place.
void World::Build(const std::function<void()>& build) {
    ++batchDepth_;
    build();
    if (--batchDepth_ == 0) WakeBatch();
}

void World::WakeBatch() {
    std::vector<Component*> batch;
    // Swapping the list out lets an Awake run below queue further components without disturbing
    // this loop.
    batch.swap(batch_);
    // Every flag is cleared before the first component wakes, as RefreshComponent ignores flagged
    // ones. An Awake that activates a later member of the batch can then wake it early, and its
    // own turn below finds nothing left to do.
    for (Component* c : batch)
        c->pendingWake_ = false;
    for (Component* c : batch) {
        if (!c->destroyed_) RefreshComponent(*c);
    }
}

// ---------------------------------------------------------------- lifecycle

void World::RefreshComponent(Component& c) {
    // Brings a component in line with its object and its own enabled flag. Awake runs once, and
    // OnEnable and OnDisable run only when live_ changes, so calling this again without a change
    // does nothing.
    if (c.pendingWake_) return;
    GameObject& owner = *c.owner_;
    bool activeObject = owner.activeInHierarchy_ && !owner.destroyRequested_ && !c.destroyed_;
    if (activeObject && !c.awoken_) {
        // Set before the call, so that an Awake which leads back here does not run a second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated or destroyed its own object; without a second look OnEnable
        // would still run on it.
        activeObject = owner.activeInHierarchy_ && !owner.destroyRequested_ && !c.destroyed_;
    }
    bool live = activeObject && c.enabled_ && c.awoken_;
    if (live && !c.live_) {
        c.live_ = true;
        c.RefreshRuns();
        // Start is not called here but left to StartComponents, which Step runs only when this
        // flag is set.
        if (!c.started_) startPending_ = true;
        c.OnEnable();
    } else if (!live && c.live_) {
        c.live_ = false;
        c.runs_ = false;
        c.OnDisable();
        // Routines stop with their object; disabling the component alone keeps them.
        if (!owner.activeInHierarchy_ || owner.destroyRequested_ || c.destroyed_) StopRoutinesOf(c);
    }
}

void World::RefreshLiveness(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i)
        RefreshComponent(*object.components_[i]);
    // Copied after the object's own components were refreshed, so children made by an Awake are
    // included, and hooks that change the hierarchy do not disturb the loop.
    std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children)
        RefreshLiveness(*child);
}

void World::StopRoutinesOf(const Component& component) {
    StopRoutines(component, {}, true);
}

template <class F>
void World::ForEachLive(F&& f) {
    // The bounds are taken on arrival, so objects and components added by the callback are not
    // visited. The state of the object is tested again after each call, since the callback may
    // have deactivated or destroyed it.
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        size_t objectCount = scene->objects_.size();
        for (size_t i = 0; i < objectCount && i < scene->objects_.size(); ++i) {
            GameObject* o = scene->objects_[i].get();
            if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
            size_t componentCount = o->components_.size();
            for (size_t j = 0; j < componentCount; ++j) {
                Component* c = o->components_[j].get();
                if (c->live_ && c->started_ && !c->destroyed_) f(*c);
                if (!o->activeInHierarchy_ || o->destroyRequested_) break;
            }
        }
    }
}

// Orders by the object's serial first and the component's second, which matches a walk over the
// surviving set and then the active scene. Hook depends on the lists being sorted this way.
bool World::HookOrder(const Component* a, const Component* b) {
    if (a->owner_->serial_ != b->owner_->serial_) return a->owner_->serial_ < b->owner_->serial_;
    return a->serial_ < b->serial_;
}

// Start, for every component that became live before this frame, in the order
// of a walk of every object. What becomes live while this runs starts here too
// when the walk has not passed it yet, as an object's component list and a
// scene's object list are taken when the walk reaches them.
void World::StartComponents() {
    // Cleared before the walk: a component that becomes live behind it sets the flag again and
    // starts in the next frame.
    startPending_ = false;
    std::vector<Component*> started;
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        size_t objectCount = scene->objects_.size();
        for (size_t i = 0; i < objectCount && i < scene->objects_.size(); ++i) {
            GameObject* o = scene->objects_[i].get();
            size_t componentCount = o->components_.size();
            for (size_t j = 0; j < componentCount; ++j) {
                Component* c = o->components_[j].get();
                if (c->live_ && !c->started_ && !c->destroyed_ && !o->destroyRequested_) {
                    // Set before Start, so nothing that Start triggers can select this component
                    // again.
                    c->started_ = true;
                    started.push_back(c);
                    c->Start();
                }
            }
        }
    }
    // Hooking waits until the walk is over, yet comes before the first pass of the frame, so a
    // component gets its first update in the frame it starts. One that destroyed itself in Start
    // is listed too, but runs_ keeps it from being called until the sweep removes it.
    Hook(started);
}

// `started` is in walk order, as each list is.
void World::Hook(const std::vector<Component*>& started) {
    for (int list = 0; list < kHookLists; ++list) {
        std::vector<Component*>& hooked = hooked_[list];
        // Kept as an offset rather than an iterator because push_back may move the storage.
        const auto before = static_cast<std::ptrdiff_t>(hooked.size());
        for (Component* c : started) {
            // Bit n of frameHooks_ stands for list n: a value of 5, binary 101, enters the
            // component in lists 0 and 2.
            if (c->frameHooks_ & (1u << list)) hooked.push_back(c);
        }
        // Both halves are already sorted, so a merge is enough: 1, 4, 9 with the new 3, 12 becomes
        // 1, 3, 4, 9, 12.
        std::inplace_merge(hooked.begin(), hooked.begin() + before, hooked.end(), HookOrder);
    }
}

// Before the destroyed components are freed.
void World::UnhookDestroyed() {
    for (std::vector<Component*>& hooked : hooked_) {
        std::erase_if(hooked, [](const Component* c) { return c->destroyed_; });
    }
}

// The lists change only between passes (components start before the first
// one and leave in the sweep after the last), so a pass walks a fixed range.
template <class F>
void World::ForEachHooked(HookList list, F&& f) {
    const std::vector<Component*>& hooked = hooked_[list];
    const auto end = hooked.end();
    for (auto it = hooked.begin(); it != end; ++it) {
        Component* c = *it;
        // Tested at the moment of the call, so a component destroyed or disabled earlier in the
        // same pass is skipped although it is still listed.
        if (c->runs_) f(*c);
    }
}

void World::DestroyComponentNow(Component& c) {
    // FinishDestroy has already cleared live_ for most of what it passes on, so OnDisable is not
    // repeated; a component destroyed by itself gets it here.
    if (c.live_) {
        c.live_ = false;
        c.runs_ = false;
        c.OnDisable();
    }
    CancelCalls(c, {}, true);
    StopRoutinesOf(c);
    // A component that never woke gets no OnDestroy, so the two hooks stay paired.
    if (c.awoken_) c.OnDestroy();
    CancelCalls(c, {}, true);  // OnDestroy may have scheduled something
    StopRoutinesOf(c);
    // Weak pointers to this lifetime expire only now, after the last hook has run.
    c.alive_.reset();
}

void World::FinishDestroy(GameObject& root) {
    // Collects the subtree breadth first, parents ahead of children. The vector grows while it is
    // walked, hence the index.
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (GameObject* child : subtree[i]->children_)
            subtree.push_back(child);
    }
    // Every OnDisable of the subtree first, then every OnDestroy.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.live_) {
                c.live_ = false;
                c.runs_ = false;
                c.OnDisable();
            }
            StopRoutinesOf(c);
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Destroying an object marks only the object, so its components are marked here;
            // UnhookDestroyed goes by this flag.
            c.destroyed_ = true;
            c.runs_ = false;
            DestroyComponentNow(c);
        }
        o->alive_.reset();
        // Tells the sweep that the hooks have run and the object may be freed. A request alone is
        // not enough for that.
        o->destroyFinished_ = true;
    }
    // A parent that stays must drop its pointer before the object is freed.
    if (root.parent_ && !root.parent_->destroyRequested_) std::erase(root.parent_->children_, &root);
}

// Each pass runs the hooks of doomed components, then those of doomed objects, then frees the
// objects and finally moves survivors across. After 16 passes it gives up for now; if work
// remains, anyDestroyed_ is still set and the next sweep takes it up.
void World::SweepDestroyed() {
    // OnDestroy may destroy further objects; sweep until nothing is left.
    for (int pass = 0; anyDestroyed_ && pass < 16; ++pass) {
        // Cleared first, so that any Destroy called from a hook below sets it again and brings
        // another pass.
        anyDestroyed_ = false;

        std::vector<Component*> doomed;
        doomed.swap(doomedComponents_);
        for (Component* c : doomed) {
            DestroyComponentNow(*c);
            // The hook lists hold raw pointers, so the component leaves them before the erase
            // below frees it.
            for (std::vector<Component*>& hooked : hooked_)
                std::erase(hooked, c);
            std::erase_if(c->owner_->components_, [c](auto& p) { return p.get() == c; });
        }

        for (Scene* scene : {persistent_.get(), active_.get()}) {
            std::vector<GameObject*> roots;
            for (auto& o : scene->objects_) {
                // Takes only the top of each doomed subtree, because FinishDestroy handles what is
                // beneath. They are gathered first, as hooks may add objects to the list being
                // walked.
                if (o->destroyRequested_ && (!o->parent_ || !o->parent_->destroyRequested_))
                    roots.push_back(o.get());
            }
            for (GameObject* r : roots)
                FinishDestroy(*r);
            if (!roots.empty()) UnhookDestroyed();
        }
        for (Scene* scene : {persistent_.get(), active_.get()}) {
            std::vector<std::unique_ptr<GameObject>> gone;
            auto& objects = scene->objects_;
            // Only what was finished above: an OnDestroy may have asked for more,
            // which the next pass takes, hooks first.
            for (auto& o : objects) {
                if (o->destroyFinished_) gone.push_back(std::move(o));
            }
            // The emptied slots go before the objects are freed, so code run by a destructor finds
            // no null entries in the list.
            std::erase(objects, nullptr);
            gone.clear();
        }

        // Objects marked to survive move into the surviving set, keeping their order.
        auto& from = active_->objects_;
        bool moved = false;
        for (auto& o : from) {
            if (o->scene_ != persistent_.get()) continue;
            // A survivor takes a new serial from the surviving set, which places it behind the
            // objects already there.
            o->serial_ = SerialIn(*persistent_);
            persistent_->objects_.push_back(std::move(o));
            moved = true;
        }
        std::erase(from, nullptr);
        // New serials break the order of the hook lists, and the merge in Hook needs them sorted.
        if (moved) {
            for (std::vector<Component*>& hooked : hooked_)
                std::sort(hooked.begin(), hooked.end(), HookOrder);
        }
        // The kept root lists may still point to objects that were just freed or moved.
        RootsChanged();
    }
}

void World::SendApplicationPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendTrigger(GameObject& target, GameObject& other, TriggerPhase phase) {
    if (!target.activeInHierarchy_ || target.destroyRequested_) return;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        // Checked for each component in turn, since an earlier handler may have disabled or
        // destroyed a later one.
        if (!c.live_ || c.destroyed_) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                c.OnTriggerEnter(other);
                break;
            case TriggerPhase::Stay:
                c.OnTriggerStay(other);
                break;
            case TriggerPhase::Exit:
                c.OnTriggerExit(other);
                break;
        }
    }
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleCall(Component& owner, std::string name, double seconds, std::function<void()> fn) {
    if (owner.destroyed_) return;
    // The due time is in game time, so a time scale of 0 holds the call. The frame number keeps a
    // call with 0 seconds made in frame 10 from running before frame 11, and the order number
    // identifies the entry while the list changes.
    calls_.push_back(
        {&owner, std::move(name), time_.time + seconds, time_.frameCount, callOrder_++, std::move(fn)});
}

void World::CancelCalls(const Component& owner, std::string_view name, bool all) {
    // Entries are only marked, because this may be called from a function that RunDueCalls is
    // running; that method erases them when it is done.
    for (DelayedCall& c : calls_) {
        if (c.owner == &owner && (all || c.name == name)) c.cancelled = true;
    }
}

bool World::HasCall(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == &owner && c.name == name;
    });
}

void World::RunDueCalls() {
    // Calls stay in the list (and can still be cancelled) until they run.
    std::vector<unsigned long long> due;
    // Collects order numbers instead of pointers, as a running call may schedule another and move
    // the list's storage.
    for (const DelayedCall& c : calls_) {
        if (!c.cancelled && c.due <= time_.time && c.scheduledFrame < time_.frameCount)
            due.push_back(c.order);
    }
    std::sort(due.begin(), due.end(), [this](unsigned long long a, unsigned long long b) {
        auto find = [this](unsigned long long o) {
            return std::find_if(calls_.begin(), calls_.end(),
                                [o](const DelayedCall& c) { return c.order == o; });
        };
        auto ca = find(a), cb = find(b);
        // Earlier due times go first and equal ones in the order they were scheduled: order 9 due
        // at 2.5 runs ahead of order 8 due at 3.0.
        return ca->due != cb->due ? ca->due < cb->due : a < b;
    });
    for (unsigned long long order : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [order](const DelayedCall& c) { return c.order == order; });
        // A call that ran just before may have cancelled this one.
        if (it == calls_.end() || it->cancelled) continue;
        // The function is moved out and its entry marked before it runs. It can then schedule
        // itself again under the same name, and HasCall no longer counts the entry being run.
        std::function<void()> fn = std::move(it->fn);
        it->cancelled = true;
        fn();
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, std::string name, Routine routine) {
    // The handle keeps only a weak pointer; it reports the routine as ended once the state is
    // finished, stopped or gone.
    return RoutineHandle(StartRoutineState(owner, std::move(name), std::move(routine)));
}

// Runs the routine at once, up to its first wait, before returning. An inactive or destroyed owner
// gets a state that is already stopped, never null.
std::shared_ptr<RoutineState> World::StartRoutineState(Component& owner, std::string name, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    state->world = this;
    state->name = std::move(name);
    // Takes over the coroutine frame from the Routine object; from here on EndRoutine has to
    // destroy it.
    state->handle = routine.Release();
    if (!owner.gameObject().activeInHierarchy_ || owner.destroyed_ || owner.gameObject().destroyRequested_) {
        Log::Error("routine not started: " + owner.gameObject().Path() + " is inactive");
        state->stopped = true;
        EndRoutine(*state);
        return state;
    }
    // The promise now keeps the state alive, and the state holds the handle of the frame
    // containing that promise. Destroying the frame is what breaks this circle.
    state->handle.promise().state = state;
    // Listed before it first runs, so that StopRoutines called from within the routine can find
    // it.
    routines_.push_back(state);
    Resume(state);
    return state;
}

void World::Resume(const std::shared_ptr<RoutineState>& state) {
    // While this is set EndRoutine leaves the frame alone, as a coroutine must not be destroyed
    // while it is executing. A stop asked for from inside is carried out below, after control has
    // come back.
    state->running = true;
    state->handle.resume();
    state->running = false;
    // The coroutine suspends at its end instead of freeing itself, so the frame is still there to
    // be asked.
    if (state->handle.done()) state->finished = true;
    if (state->finished || state->stopped) {
        // Only a finished child resumes its parent here, in the same frame, and not while the
        // parent is itself still running. The parent of a stopped child goes on when a later pass
        // finds its wait over.
        EndRoutine(*state);
        // A parent waiting for this routine goes on at once.
        if (auto parent = state->parent.lock(); parent && state->finished && !parent->stopped &&
                                                !parent->finished && !parent->running &&
                                                parent->child == state) {
            parent->child.reset();
            Resume(parent);
        }
    }
}

void World::EndRoutine(RoutineState& state) {
    // Stops the chain of nested routines from here downwards. A child that is running at the
    // moment is only marked, and its own Resume ends it.
    if (state.child) {
        state.child->stopped = true;
        if (!state.child->running) EndRoutine(*state.child);
        state.child.reset();
    }
    if (state.handle && !state.running) {
        // Destroying the frame drops the promise's reference to this state, so the caller must
        // hold another for the line after it.
        state.handle.destroy();
        state.handle = {};
    }
}

void World::StopRoutines(const Component& owner, std::string_view name, bool all) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The copy keeps the state alive while its frame is destroyed. The entry itself stays
        // listed until ResumeRoutines clears out what has ended.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->owner != &owner || s->finished || s->stopped) continue;
        if (!all && s->name != name) continue;
        s->stopped = true;
        EndRoutine(*s);  // a running routine is ended when it next suspends
    }
}

bool World::WaitOver(RoutineState& state, bool endOfFrame) const {
    const RoutineWait& w = state.handle.promise().wait;
    // The pass after rendering answers end-of-frame waits and nothing else, and the earlier pass
    // answers all the others.
    if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
    if (w.kind == RoutineWait::Kind::EndOfFrame) return false;
    if (w.kind == RoutineWait::Kind::Child) return !w.child || w.child->finished || w.child->stopped;
    // Whatever was asked during this frame is answered in a later one.
    if (state.suspendFrame >= time_.frameCount) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return time_.time >= w.until;
        case RoutineWait::Kind::RealSeconds:
            // Real time also grows while the world is suspended, so such a wait may be over in the
            // first frame after it.
            return time_.realtimeSinceStartup >= w.until;
        case RoutineWait::Kind::Condition:
            return !w.condition || w.condition();
        case RoutineWait::Kind::Operation:
            return !w.operation || w.operation->isDone();
        default:
            return false;
    }
}

void World::ResumeRoutines(bool endOfFrame) {
    // Routines started during the pass lie beyond this count; they have already run to their first
    // wait.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || s->running || !s->handle) continue;
        if (WaitOver(*s, endOfFrame)) {
            // The old child is let go before resuming, so that ending this routine later does not
            // reach back to it.
            s->child.reset();
            Resume(s);
        }
    }
    std::erase_if(routines_,
                  [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    // Name and build position must each be unique, since a scene can be loaded by either.
    if (FindScene(name) || FindScene(buildIndex)) {
        throw std::invalid_argument("scene registered twice: " + name + " at build position " +
                                    std::to_string(buildIndex));
    }
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool World::HasScene(std::string_view name) const {
    return FindScene(name) != nullptr;
}
bool World::HasScene(int buildIndex) const {
    return FindScene(buildIndex) != nullptr;
}

const World::SceneEntry* World::FindScene(std::string_view name) const {
    for (const SceneEntry& e : scenes_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const World::SceneEntry* World::FindScene(int buildIndex) const {
    for (const SceneEntry& e : scenes_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

void World::LoadScene(std::string_view name) {
    if (const SceneEntry* e = FindScene(name)) {
        // Only queues the load; the scene changes at the start of a later Step. Without an
        // operation it needs no requester and is not spread over frames.
        RequestLoad({e, nullptr, {}});
    } else {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    }
}

void World::LoadScene(int buildIndex) {
    if (const SceneEntry* e = FindScene(buildIndex)) {
        RequestLoad({e, nullptr, {}});
    } else {
        Log::Error("LoadScene: no scene at build position " + std::to_string(buildIndex));
    }
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name, const Component& requester) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (const SceneEntry* e = FindScene(name)) {
        RequestLoad({e, op, requester.Lifetime()});
    } else {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
    }
    return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex, const Component& requester) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (const SceneEntry* e = FindScene(buildIndex)) {
        RequestLoad({e, op, requester.Lifetime()});
    } else {
        Log::Error("LoadSceneAsync: no scene at build position " + std::to_string(buildIndex));
    }
    return op;
}

// Two loads in flight would show one scene and then swap in the other,
// undoing what the player chose last.
void World::RequestLoad(PendingLoad load) {
    // The last request wins: of two loads asked for before the next Step, only the second takes
    // place.
    loads_.clear();
    loads_.push_back(std::move(load));
}

int World::OnSceneLoaded(std::function<void(const Scene&)> handler) {
    int id = nextHandlerId_++;
    sceneLoaded_.emplace(id, std::move(handler));
    return id;
}

void World::RemoveSceneLoaded(int id) {
    sceneLoaded_.erase(id);
}

void World::AdvanceLoads() {
    std::vector<PendingLoad> loads;
    // Builders and load handlers may ask for another scene; swapping the queue out leaves that
    // request for the next Step.
    loads.swap(loads_);
    for (PendingLoad& load : loads) {
        // An asynchronous load is dropped when the component that asked for it no longer exists.
        if (load.operation && load.requester.expired()) continue;
        if (load.operation) {
            ++load.framesDone;
            // With asyncLoadFrames at 4 the progress reads 0.25, 0.5 and 0.75, and the fourth
            // frame replaces the scene.
            if (load.framesDone < asyncLoadFrames) {
                load.operation->SetProgress(static_cast<float>(load.framesDone) / asyncLoadFrames);
                loads_.push_back(std::move(load));
                continue;
            }
        }
        ReplaceScene(*load.entry);
        // Finished only after the new scene stands, so a routine awaiting the operation goes on in
        // the new scene.
        if (load.operation) load.operation->Finish();
    }
}

void World::ReplaceScene(const SceneEntry& entry) {
    // Forces at least one pass. Survivors must leave the old scene before its remaining roots are
    // marked for destruction.
    anyDestroyed_ = true;
    SweepDestroyed();  // settles pending destruction and moves the surviving objects out
    for (GameObject* root : active_->RootObjects())
        Destroy(*root);
    SweepDestroyed();
    // Whatever the sweep could not finish goes with its scene.
    for (std::vector<Component*>& hooked : hooked_) {
        // Serials from kSceneSerials upwards belong to the active scene. Its components are about
        // to be freed with it, so no list may still point to them.
        std::erase_if(hooked, [](const Component* c) { return c->owner_->serial_ >= kSceneSerials; });
    }
    // Replaced before the builder runs, because objects created without a parent go into active_.
    active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    Build([&] { entry.builder(*this); });
    // Handlers may add or remove handlers, so a copy is walked, and the lookup below skips those
    // removed meanwhile. They run after the new components woke but before any of them has
    // started.
    auto handlers = sceneLoaded_;
    for (auto& [id, handler] : handlers) {
        if (sceneLoaded_.contains(id)) handler(*active_);
    }
}

// ---------------------------------------------------------------- frame loop

void World::Step(float frameSeconds) {
    time_.realtimeSinceStartup += frameSeconds;
    if (suspended_) return;

    // Loads come ahead of the frame count and the start pass, so a new scene's components start
    // and update in this same Step.
    AdvanceLoads();

    ++time_.frameCount;
    input_.BeginFrame(time_.frameCount);
    time_.unscaledDeltaTime = frameSeconds;
    time_.unscaledTime += frameSeconds;
    // The cut comes before the scale: a frame of 0.5 s at scale 0.5 is cut to 1/3 s and gives
    // about 0.167 s of game time.
    time_.deltaTime = std::min(frameSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    // The first frame sets the value outright; later ones move it a fifth of the way, so 0.016
    // followed by a frame of 0.026 gives 0.018.
    time_.smoothDeltaTime =
        time_.frameCount == 1 ? time_.deltaTime : Lerp(time_.smoothDeltaTime, time_.deltaTime, 0.2f);

    if (startPending_) StartComponents();

    fixedAccumulator_ += time_.deltaTime;
    // Game time is spent in whole fixed steps and the rest is carried over: 0.05 s at a step of
    // 0.02 s runs two steps and keeps 0.01 s. A step length of 0 or less would never use up the
    // time, so it runs none.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ForEachHooked(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
        if (physics_) physics_->Step(*this, time_.fixedDeltaTime);
    }

    ForEachHooked(kUpdateList, [](Component& c) { c.Update(); });
    RunDueCalls();
    ResumeRoutines(false);
    tweens_->Advance();
    // Comes after updates, calls, routines and tweens, so LateUpdate sees what they left for this
    // frame.
    ForEachHooked(kLateUpdateList, [](Component& c) { c.LateUpdate(); });

    if (render_) render_();
    ResumeRoutines(true);
    ForEachHooked(kPostRenderList, [](Component& c) { c.OnPostRender(); });

    // Last in the frame, when no pass is walking the objects or the hook lists any more.
    SweepDestroyed();
}

}  // namespace engine
