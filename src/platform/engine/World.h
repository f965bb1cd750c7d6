#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TouchControls.h"

namespace prefs {
class Store;
}

namespace engine {

class World;
class TweenSystem;

// Fills a freshly created scene with its objects and their field values.
using SceneBuilder = std::function<void(World&)>;

// The physics of the kit: stepped once per fixed step, after FixedUpdate. It
// reports trigger contacts through World::SendTrigger.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(World& world, float dt) = 0;
};

// The running load of a scene; the scene is replaced when it is done.
class SceneLoadOperation : public AsyncOperation {
    friend class World;
};

enum class TriggerPhase { Enter, Stay, Exit };

// The world: every live object, the clocks, the scenes, input and the
// platform's services. One frame is one call to Step.
//
// Frame order: scene replacement when one is pending, Start of components
// that became live before this frame, fixed steps (FixedUpdate, then physics),
// Update, due delayed calls, resumed routines, tweens, LateUpdate, render,
// end-of-frame routines and OnPostRender, then deferred destruction.
class World {
public:
    World(prefs::Store& store, Application& application);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    TouchControls& touchControls() { return touchControls_; }
    Application& application() { return application_; }
    Screen& screen() { return application_.screen(); }
    prefs::Store& prefs() { return store_; }
    TweenSystem& tweens() { return *tweens_; }
    Random& random() { return random_; }
    float listenerVolume = 1;  // master volume of every sound, 0..1
    float musicVolume = 1;     // of the sources on the music bus, 0..1, under the master
    float effectsVolume = 1;   // of every other source, 0..1, under the master
    // How finely a window draws the world, the player's choice in the game's
    // settings: 0 low, 1 medium, 2 high (as much as the window's configuration allows).
    int graphicsQuality = 2;

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object and its children go.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root, with its children, into the set that survives scene changes.
    void DontDestroyOnLoad(GameObject& object);
    // Root objects of the surviving set, then of the loaded scene.
    std::vector<GameObject*> RootObjects() const;
    // Those of them named `name`, in the same order, into `found` (cleared first).
    void RootsNamed(std::string_view name, std::vector<GameObject*>& found) const;
    // Object by names joined with '/', starting at a root object; inactive ones included.
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Scene* scene : {persistent_.get(), active_.get()}) {
            for (auto& o : scene->objects_) {
                if (o->activeInHierarchy_ && !o->destroyRequested_) {
                    if (T* t = o->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
                }
            }
        }
        return nullptr;
    }
    // Builds objects with Awake and OnEnable held back until `build` returns,
    // so that every field is set before any component wakes.
    void Build(const std::function<void()>& build);

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    bool HasScene(int buildIndex) const;
    // Replaces the scene at the start of the next frame; an unknown name is
    // logged and changes nothing. A request drops any load still pending: the
    // last one asked for wins.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Reports progress over several frames, then replaces the scene. The load
    // is `requester`'s: destroyed before the load is done (its screen has
    // gone), it takes the load with it, and the operation never completes.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, const Component& requester);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, const Component& requester);
    const Scene& activeScene() const { return *active_; }
    // Called after a new scene's objects were created and woken.
    int OnSceneLoaded(std::function<void(const Scene&)> handler);
    void RemoveSceneLoaded(int id);
    int asyncLoadFrames = 8;  // frames an asynchronous load takes

    // The frame loop.
    void Step(float frameSeconds);
    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }
    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }
    // While suspended (an advertisement covers the app) no frame runs; only real time moves.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    void SendApplicationPause(bool paused);
    void SendTrigger(GameObject& target, GameObject& other, TriggerPhase phase);

    // Counts the changes of where watched things are: a change of a watched
    // transform (see Transform::Watch) or of one above it, or of a collider's
    // shape. What keeps world-space values of many objects compares this one
    // number.
    unsigned long long placementChanges() const { return placementChanges_; }
    void PlacementChanged() { ++placementChanges_; }

private:
    friend class Component;
    friend class GameObject;

    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        int scheduledFrame;
        unsigned long long order;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct PendingLoad {
        const SceneEntry* entry;
        std::shared_ptr<SceneLoadOperation> operation;  // null for an immediate load
        std::weak_ptr<void> requester;                  // an asynchronous load's owner
        int framesDone = 0;
    };

    // Lifecycle plumbing.
    void RefreshLiveness(GameObject& object);  // object and descendants
    void RootsChanged();                       // an object came, went or changed its parent
    void RefreshComponent(Component& component);
    void StopRoutinesOf(const Component& component);
    void FinishDestroy(GameObject& object);
    void DestroyComponentNow(Component& component);
    void SweepDestroyed();
    template <class F>
    void ForEachLive(F&& f);
    void WakeBatch();

    // The per-frame hooks. Each list holds the started components whose class
    // overrides that hook, in the order a walk of every object would meet them:
    // the surviving set before the scene, each in creation order (an object
    // that moves into the surviving set goes to its end), and an object's
    // components in the order they were added. Components are checked as they
    // are called, so an object switched off during the pass is skipped.
    enum HookList { kFixedUpdateList, kUpdateList, kLateUpdateList, kPostRenderList, kHookLists };
    // Serials of the scene's objects start here, after those of the surviving set.
    static constexpr unsigned long long kSceneSerials = 1ull << 62;
    unsigned long long SerialIn(const Scene& scene) {
        return (&scene == persistent_.get() ? 0 : kSceneSerials) + nextSerial_++;
    }
    static bool HookOrder(const Component* a, const Component* b);
    void StartComponents();
    void Hook(const std::vector<Component*>& started);
    void UnhookDestroyed();
    template <class F>
    void ForEachHooked(HookList list, F&& f);

    // Scheduling used by Component.
    void ScheduleCall(Component& owner, std::string name, double seconds, std::function<void()> fn);
    void CancelCalls(const Component& owner, std::string_view name, bool all);
    bool HasCall(const Component& owner, std::string_view name) const;
    RoutineHandle StartRoutine(Component& owner, std::string name, Routine routine);
    std::shared_ptr<RoutineState> StartRoutineState(Component& owner, std::string name, Routine routine);
    void StopRoutines(const Component& owner, std::string_view name, bool all);
    void RunDueCalls();
    void ResumeRoutines(bool endOfFrame);
    bool WaitOver(RoutineState& state, bool endOfFrame) const;

    // Scenes.
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;
    void RequestLoad(PendingLoad load);
    void ReplaceScene(const SceneEntry& entry);
    void AdvanceLoads();

    void Resume(const std::shared_ptr<RoutineState>& state);
    void EndRoutine(RoutineState& state);
    friend class Routine;

    prefs::Store& store_;
    Application& application_;
    Time time_;
    Input input_;
    TouchControls touchControls_;
    Random random_;
    std::unique_ptr<TweenSystem> tweens_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<SceneEntry> scenes_;
    std::vector<PendingLoad> loads_;
    std::map<int, std::function<void(const Scene&)>> sceneLoaded_;
    int nextHandlerId_ = 1;

    std::vector<DelayedCall> calls_;
    unsigned long long placementChanges_ = 1;  // 0 is no count, for what keeps none
    unsigned long long callOrder_ = 0;
    std::vector<std::shared_ptr<RoutineState>> routines_;

    unsigned long long nextSerial_ = 0;  // of objects and components, see HookOrder
    std::vector<Component*> hooked_[kHookLists];
    bool startPending_ = false;  // a component became live that has not started yet

    int batchDepth_ = 0;
    std::vector<Component*> batch_;  // added while building, woken when the build ends
    bool anyDestroyed_ = false;
    std::vector<Component*> doomedComponents_;
    double fixedAccumulator_ = 0;
    PhysicsStepper* physics_ = nullptr;
    std::function<void()> render_;
    bool suspended_ = false;
};

}  // namespace engine
