#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;
class World;

// Curves from the elapsed fraction of a tween (0..1) to the fraction of the way covered.
enum class Ease {
    Linear,
    Spring,       // overshoots, swings back and settles exactly on the target
    EaseInCubic,  // t^3: slow start
    EaseOutExpo,  // 1 - 2^(-10 t): fast start, lands exactly on the target
};

// Where a move reads and writes positions.
enum class Space { World, Local };

// Values for some axes; an axis left empty keeps whatever value it has.
struct Axes {
    std::optional<float> x{}, y{}, z{};
};

struct TweenOptions {
    float time = 1;   // seconds from start to end; 0 jumps
    float delay = 0;  // seconds before the tween starts, on the tween's clock
    Ease ease = Ease::Linear;
    Space space = Space::World;          // moves only; scales always use localScale
    bool ignoreTimeScale = false;        // true runs on unscaled time, so a paused game does not hold it
    std::function<void()> onComplete{};  // after the end value is written; never for a stopped or gone object
};

// Moves, scales and fades objects over time. Advanced once a frame by the
// world, after the routines; a tween started during a frame first moves in
// the next one.
//
// A "To" tween animates from the value the object has when its delay is over
// to the target. A "From" tween sets the start value at once, even with a
// delay, and animates back to the value the object rests at: its value at the
// call, or, when it replaces a running tween of its kind, that tween's end. So
// a panel shown twice in quick succession still comes back to where it belongs.
//
// One object runs at most one tween of each kind (move, scale, fade): a new one
// replaces the running one, which stops where it stands without its callback.
// Tweens keep running while their object is hidden and end with it when it is
// destroyed.
//
// A fade sets the alpha of every Image and Text on the object and its
// descendants, hidden ones included, each from its own value; the set is taken
// when the fade's start values are.
class TweenSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Starting tweens. A non-finite value or a destroyed object is refused with a
    // logged error; a negative time or delay counts as 0 and an alpha is clamped to 0..1.
    void MoveTo(GameObject& object, Axes target, TweenOptions options = {});
    void MoveFrom(GameObject& object, Axes start, TweenOptions options = {});
    void ScaleTo(GameObject& object, Axes target, TweenOptions options = {});
    void ScaleFrom(GameObject& object, Axes start, TweenOptions options = {});
    void FadeTo(GameObject& object, float alpha, TweenOptions options = {});
    void FadeFrom(GameObject& object, float alpha, TweenOptions options = {});

    // Ends every tween of the object where it stands, without callbacks.
    void Stop(GameObject& object);
    // Whether the object has a tween, waiting for its delay or running.
    bool IsTweening(const GameObject& object) const;
    std::size_t count() const { return tweens_.size(); }  // tweens of every object

    // The eased fraction for an elapsed fraction t, clamped to 0..1.
    static float Evaluate(Ease ease, float t);

    // Called by the world once a frame.
    void Advance();

private:
    enum class Kind { Move, Scale, Fade };
    enum class Direction { To, From };

    // One Image or Text colour under a fade.
    struct Graphic {
        Color* color;
        std::weak_ptr<void> alive;  // the component's lifetime
        float from = 0, to = 0;     // alpha
    };

    struct Tween {
        Kind kind;
        GameObject* object;
        std::weak_ptr<void> alive;  // the object's lifetime
        TweenOptions options;
        int createdFrame = 0;
        double elapsed = 0;                    // seconds on the tween's clock, delay included
        bool started = false;                  // start values taken
        bool over = false;                     // ended or dropped; removed at the end of Advance
        bool axis[3] = {false, false, false};  // moves and scales: the axes written
        Vec3 from{}, to{};                     // moves and scales: values in options.space
        float alpha = 0;                       // fades: the target of a "To" fade
        std::vector<Graphic> graphics{};       // fades
    };

    void Add(Kind kind, Direction direction, GameObject& object, Axes axes, TweenOptions options);
    void AddFade(Direction direction, GameObject& object, float alpha, TweenOptions options);
    // Removes the object's tween of this kind, if any, and hands it back.
    std::optional<Tween> Take(const GameObject& object, Kind kind);
    static const char* CallName(Kind kind, Direction direction);
    static bool Accepts(const GameObject& object, const char* call, const TweenOptions& options);
    // Every Image and Text colour of the object and its descendants, alpha in `from` and `to`.
    static std::vector<Graphic> GraphicsOf(GameObject& object);
    void Begin(Tween& tween);
    void Apply(Tween& tween, float eased, bool end);

    World& world_;
    std::vector<Tween> tweens_;
};

}  // namespace engine
