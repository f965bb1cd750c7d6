/*
 * Runs a list of timed changes to an object's position, scale or graphic alpha. The starting calls
 * funnel into Add or AddFade, which validate, pull out the object's tween of the same kind with
 * Take and append the new one; a From tween also writes its start value there. Advance then steps
 * the list: it drops entries of gone objects, takes start values through Begin once the delay is
 * over, writes through Evaluate and Apply, erases finished entries and last runs their callbacks.
 * Lifetime tokens guard the raw object and colour pointers in between.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

float& At(Vec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

Vec3 ReadVector(const GameObject& object, bool scale, Space space) {
    const Transform& t = object.transform();
    if (scale) return t.localScale();
    return space == Space::Local ? t.localPosition() : t.position();
}

// Starts from the current value and replaces just the chosen axes, so a tween of x leaves y and z
// to whatever else moves the object meanwhile.
void WriteVector(GameObject& object, bool scale, Space space, const bool (&axis)[3], Vec3 value) {
    Vec3 v = ReadVector(object, scale, space);
    for (int i = 0; i < 3; ++i) {
        if (axis[i]) At(v, i) = At(value, i);
    }
    Transform& t = object.transform();
    if (scale) {
        t.SetLocalScale(v);
    } else if (space == Space::Local) {
        t.SetLocalPosition(v);
    } else {
        t.SetPosition(v);
    }
}

Vec3 ConvertPoint(const GameObject& object, Vec3 p, Space from, Space to) {
    const Transform* parent = object.transform().parent();
    // Without a parent, local and world positions are the same numbers.
    if (from == to || !parent) return p;
    return to == Space::World ? parent->TransformPoint(p) : parent->InverseTransformPoint(p);
}

}  // namespace

float TweenSystem::Evaluate(Ease ease, float t) {
    t = t > 0 ? std::min(t, 1.0f) : 0.0f;  // NaN counts as 0
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Spring: {
            // The power term fades the swing to 0 at t = 1, where the result is (0 + 1) * 1 = 1.
            // On the way it passes 1: t = 0.5 gives about (0.157 + 0.5) * 1.6 = 1.05.
            float swing = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f);
            return (swing + t) * (1 + 1.2f * (1 - t));
        }
        case Ease::EaseInCubic:
            return t * t * t;
        case Ease::EaseOutExpo:
            // The formula alone would end at 1 - 2^-10, about 0.999, so t = 1 is answered
            // separately.
            return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
    }
    return t;
}

// ---------------------------------------------------------------- starting

void TweenSystem::MoveTo(GameObject& object, Axes target, TweenOptions options) {
    Add(Kind::Move, Direction::To, object, target, std::move(options));
}

void TweenSystem::MoveFrom(GameObject& object, Axes start, TweenOptions options) {
    Add(Kind::Move, Direction::From, object, start, std::move(options));
}

void TweenSystem::ScaleTo(GameObject& object, Axes target, TweenOptions options) {
    Add(Kind::Scale, Direction::To, object, target, std::move(options));
}

void TweenSystem::ScaleFrom(GameObject& object, Axes start, TweenOptions options) {
    Add(Kind::Scale, Direction::From, object, start, std::move(options));
}

void TweenSystem::FadeTo(GameObject& object, float alpha, TweenOptions options) {
    AddFade(Direction::To, object, alpha, std::move(options));
}

void TweenSystem::FadeFrom(GameObject& object, float alpha, TweenOptions options) {
    AddFade(Direction::From, object, alpha, std::move(options));
}

const char* TweenSystem::CallName(Kind kind, Direction direction) {
    bool to = direction == Direction::To;
    switch (kind) {
        case Kind::Move:
            return to ? "MoveTo" : "MoveFrom";
        case Kind::Scale:
            return to ? "ScaleTo" : "ScaleFrom";
        case Kind::Fade:
            return to ? "FadeTo" : "FadeFrom";
    }
    return "tween";
}

bool TweenSystem::Accepts(const GameObject& object, const char* call, const TweenOptions& options) {
    std::string where = std::string(call) + " on " + object.Path();
    if (object.IsDestroyed()) {
        Log::Error(where + ": the object is destroyed; no tween");
        return false;
    }
    if (!std::isfinite(options.time) || !std::isfinite(options.delay)) {
        Log::Error(where + ": time and delay must be finite; no tween");
        return false;
    }
    if (options.time < 0 || options.delay < 0) {
        Log::Warning(where + ": negative time or delay counts as 0");
    }
    return true;
}

// Moves the entry out before erasing it, which keeps the list at one live tween per object and
// kind. Its callback leaves with it uncalled, while a From tween can still read where the old one
// was heading.
std::optional<TweenSystem::Tween> TweenSystem::Take(const GameObject& object, Kind kind) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(),
                           [&](const Tween& t) { return t.object == &object && t.kind == kind && !t.over; });
    if (it == tweens_.end()) return std::nullopt;
    std::optional<Tween> taken(std::move(*it));
    tweens_.erase(it);
    return taken;
}

void TweenSystem::Add(Kind kind, Direction direction, GameObject& object, Axes axes, TweenOptions options) {
    const char* call = CallName(kind, direction);
    if (!Accepts(object, call, options)) return;
    const std::optional<float>* given[3] = {&axes.x, &axes.y, &axes.z};
    // Checked before Take, so a refused call leaves the running tween untouched.
    for (const std::optional<float>* a : given) {
        if (*a && !std::isfinite(**a)) {
            Log::Error(std::string(call) + " on " + object.Path() + ": non-finite value; no tween");
            return;
        }
    }
    if (!axes.x && !axes.y && !axes.z) {
        Log::Warning(std::string(call) + " on " + object.Path() + ": no axis given; it only waits");
    }
    bool scale = kind == Kind::Scale;
    if (scale) options.space = Space::Local;  // scales have one space; resting values need no conversion

    std::optional<Tween> replaced = Take(object, kind);
    Tween t{.kind = kind,
            .object = &object,
            .alive = object.Lifetime(),
            .options = std::move(options),
            .createdFrame = world_.time().frameCount};
    Space space = t.options.space;
    Vec3 values;
    for (int i = 0; i < 3; ++i) {
        t.axis[i] = given[i]->has_value();
        if (t.axis[i]) At(values, i) = **given[i];
    }
    if (direction == Direction::To) {
        // The start value stays open until Begin reads it after the delay, so movement during the
        // wait is taken into account.
        t.to = values;
    } else {
        Vec3 rest = ReadVector(object, scale, space);
        // The replaced tween's target counts as the resting value, not the spot it had reached. A
        // panel resting at x = 0 and sliding in from -100 may be at -40 when shown again; it must
        // still return to 0.
        if (replaced) {
            Space oldSpace = replaced->options.space;
            Vec3 oldRest = ReadVector(object, scale, oldSpace);
            for (int i = 0; i < 3; ++i) {
                // Overlaid in the old tween's own space, since its target is only meaningful
                // there; the conversion to the new space follows.
                if (replaced->axis[i]) At(oldRest, i) = At(replaced->to, i);
            }
            rest = ConvertPoint(object, oldRest, oldSpace, space);
        }
        t.to = rest;
        t.from = rest;
        for (int i = 0; i < 3; ++i) {
            if (t.axis[i]) At(t.from, i) = At(values, i);
        }
        // Marked as started so that Advance skips Begin, which would read the start value anew.
        t.started = true;
        WriteVector(object, scale, space, t.axis, t.from);
    }
    tweens_.push_back(std::move(t));
}

void TweenSystem::AddFade(Direction direction, GameObject& object, float alpha, TweenOptions options) {
    const char* call = CallName(Kind::Fade, direction);
    if (!Accepts(object, call, options)) return;
    if (!std::isfinite(alpha)) {
        Log::Error(std::string(call) + " on " + object.Path() + ": non-finite alpha; no tween");
        return;
    }
    if (alpha < 0 || alpha > 1) {
        Log::Warning(std::string(call) + " on " + object.Path() + ": alpha " + std::to_string(alpha) +
                     " clamped to 0..1");
        alpha = Clamp01(alpha);
    }

    std::optional<Tween> replaced = Take(object, Kind::Fade);
    Tween t{.kind = Kind::Fade,
            .object = &object,
            .alive = object.Lifetime(),
            .options = std::move(options),
            .createdFrame = world_.time().frameCount,
            .alpha = alpha};
    if (direction == Direction::From) {
        t.graphics = GraphicsOf(object);
        for (Graphic& g : t.graphics) {
            // A fade still waiting for its delay has no graphics collected yet, so its single
            // target alpha is the resting value for all of them.
            if (replaced && !replaced->started) {
                g.to = replaced->alpha;
            } else if (replaced) {
                // Matched by lifetime token: a new component may reuse a dead one's address, never its token.
                auto same =
                    std::find_if(replaced->graphics.begin(), replaced->graphics.end(), [&](const Graphic& o) {
                        // Neither token ordering before the other means both share one owner; this
                        // comparison works even after a token has expired.
                        return !o.alive.owner_before(g.alive) && !g.alive.owner_before(o.alive);
                    });
                // A graphic the old fade did not hold keeps its current alpha as the end value, as
                // filled in by GraphicsOf.
                if (same != replaced->graphics.end()) g.to = same->to;
            }
            g.from = alpha;
            g.color->a = alpha;
        }
        t.started = true;
    }
    tweens_.push_back(std::move(t));
}

// Walks the hierarchy with an explicit stack. Visiting order does not matter, because each entry
// carries its own alphas. The colour pointers lead into the components, so check the token stored
// beside each before using it.
std::vector<TweenSystem::Graphic> TweenSystem::GraphicsOf(GameObject& object) {
    std::vector<Graphic> out;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (Image* image : o->GetComponents<Image>()) {
            out.push_back({&image->color, image->Lifetime(), image->color.a, image->color.a});
        }
        for (Text* text : o->GetComponents<Text>()) {
            out.push_back({&text->color, text->Lifetime(), text->color.a, text->color.a});
        }
        for (GameObject* child : o->children()) {
            stack.push_back(child);
        }
    }
    return out;
}

// ---------------------------------------------------------------- queries and stopping

void TweenSystem::Stop(GameObject& object) {
    // Erases at once, so it must not run while Advance is walking the list.
    std::erase_if(tweens_, [&](const Tween& t) { return t.object == &object; });
}

// Already false for a finished tween inside its own callback, unless the object has another one,
// because Advance erases before calling back.
bool TweenSystem::IsTweening(const GameObject& object) const {
    if (object.IsDestroyed()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.object == &object && !t.over; });
}

// ---------------------------------------------------------------- running

void TweenSystem::Begin(Tween& t) {
    t.started = true;
    if (t.kind == Kind::Fade) {
        // Collected here, not at the call, so graphics added during the delay are included; each
        // from already holds the current alpha.
        t.graphics = GraphicsOf(*t.object);
        for (Graphic& g : t.graphics)
            g.to = t.alpha;
    } else {
        t.from = ReadVector(*t.object, t.kind == Kind::Scale, t.options.space);
    }
}

void TweenSystem::Apply(Tween& t, float eased, bool end) {
    if (t.kind == Kind::Fade) {
        for (Graphic& g : t.graphics) {
            // A component can go before its object does, hence the check per graphic. The clamp
            // holds back Spring, whose overshoot would push alpha past 1; moves and scales keep
            // the overshoot.
            if (!g.alive.expired()) g.color->a = end ? g.to : Clamp01(Lerp(g.from, g.to, eased));
        }
    } else {
        WriteVector(*t.object, t.kind == Kind::Scale, t.options.space, t.axis,
                    end ? t.to : Lerp(t.from, t.to, eased));
    }
}

void TweenSystem::Advance() {
    struct Completion {
        std::weak_ptr<void> alive;
        GameObject* object;
        std::function<void()> fn;
    };
    std::vector<Completion> completions;
    const Time& time = world_.time();
    for (Tween& t : tweens_) {
        // The token is tested first, since the object pointer may only be followed while it is
        // alive.
        if (t.alive.expired() || t.object->IsDestroyed()) {
            t.over = true;
            continue;
        }
        // A tween made in this frame must not consume this frame's delta, which covers time before
        // it existed.
        if (t.createdFrame >= time.frameCount) continue;
        t.elapsed += t.options.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
        if (t.elapsed < t.options.delay) continue;
        if (!t.started) Begin(t);
        // Time beyond the delay counts towards the run: with delay 0.5, time 2 and elapsed 1.5,
        // running is 1.0 and the fraction 0.5.
        double running = t.elapsed - t.options.delay;
        // A time of 0 ends here on the first step, so the division below never sees it.
        bool end = running >= t.options.time;
        float fraction = end ? 1.0f : static_cast<float>(running / t.options.time);
        Apply(t, Evaluate(t.options.ease, fraction), end);
        if (end) {
            t.over = true;
            // The callback is moved out with its own copy of the token, because the tween is
            // erased before the callback runs.
            if (t.options.onComplete)
                completions.push_back({t.alive, t.object, std::move(t.options.onComplete)});
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.over; });
    // Callbacks may start, stop or destroy anything, so they run once the list is settled.
    for (Completion& c : completions) {
        // Tested again for each one, as an earlier callback may have destroyed this object.
        if (!c.alive.expired() && !c.object->IsDestroyed()) c.fn();
    }
}

}  // namespace engine
