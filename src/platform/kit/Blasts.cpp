/*
 * Runs a fixed pool of explosion effects that are built once and then reused. Start makes every
 * object up front and hides it. Burst takes the next slot in turn, resets its age, aims its smoke
 * and debris, places the scorch and shakes the camera. After that LateUpdate ages the slots and
 * has Show pose each visible one, then Flare brightens the scene's ambient light from what is
 * left. A slot's age drives nearly everything, the scorch's lifetime included; only the debris
 * carries its motion from frame to frame.
 */
#include "platform/kit/Blasts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"

namespace kit {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kFlashSeconds = 0.12f;  // the white-hot core
constexpr float kFireSeconds = 0.55f;   // the fireball
// The longer of the smoke and debris times decides when a blast's object is hidden, so a flash or
// fire set to last longer than both would be cut off.
constexpr float kSmokeSeconds = 3.2f;
constexpr float kDebrisSeconds = 2.2f;
constexpr float kScorchSeconds = 30;
constexpr float kFlareSeconds = 0.3f;
constexpr float kReach = 4;  // of the radius: how far the shake and the flare reach
constexpr float kGravity = 9.8f;
// Brighter than white: the fire gives light rather than takes it.
constexpr Color kFlash{3.4f, 2.7f, 1.1f, 1};
constexpr Color kFire{2.8f, 1.25f, 0.35f, 0.9f};
constexpr Color kSmokeColour{0.32f, 0.3f, 0.28f, 0.75f};
constexpr Color kScorch{0.05f, 0.045f, 0.04f, 1};
constexpr Color kRubble{0.24f, 0.21f, 0.18f, 1};
constexpr Color kEmber{3.0f, 1.4f, 0.3f, 1};
constexpr Color kFlareLight{1.6f, 1.0f, 0.5f, 1};  // added to the scene's ambient at the flare's height

// Falls in a straight line from 1 at age 0 to 0 at `life`: 0.03 s into the 0.12 s flash leaves
// 0.75. A negative age counts as 0.
float Fade(float age, float life) {
    return age >= life ? 0 : 1 - std::max(age, 0.0f) / life;
}

void Enable(engine::Renderer& look, bool on) {
    if (look.enabled() != on) look.SetEnabled(on);
}

}  // namespace

Blasts* Blasts::current = nullptr;

// Squaring the share of the reach that is left makes the effect drop quickly near the blast and
// end gently. With radius 6 the reach is 24 metres, so 12 metres away leaves 0.5, which gives
// 0.25.
float Blasts::ShakeAt(float distance, float radius) {
    if (radius <= 0) return 0;
    const float left = engine::Clamp01(1 - std::max(distance, 0.0f) / (kReach * radius));
    return left * left;
}

// A scorch is a separate object, so a slot with only its scorch left is not counted here, though
// `live_` does count it.
int Blasts::showing() const {
    return static_cast<int>(std::count_if(blasts_.begin(), blasts_.end(),
                                          [](const Blast& b) { return b.object && b.object->activeSelf(); }));
}

// ---------------------------------------------------------------- set-up

void Blasts::Awake() {
    current = this;
}

void Blasts::OnDestroy() {
    // Going away in mid-flare must hand back the saved ambient, or the scene would stay lit.
    if (flaring_ && environment) environment->ambient = ambient_;
    // Another instance may have taken over `current` since, and must keep it.
    if (current == this) current = nullptr;
}

void Blasts::Start() {
    using Shape = engine::Renderer::Shape;
    for (int i = 0; i < kBlasts; ++i) {
        Blast& blast = blasts_[static_cast<size_t>(i)];
        blast.object = &world().CreateObject("Blast" + std::to_string(i), &gameObject());
        engine::GameObject& flash = world().CreateObject("Flash", blast.object);
        blast.flash = &flash.AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), kFlash);
        for (int k = 0; k < kFlames; ++k) {
            engine::GameObject& fire = world().CreateObject("Fire" + std::to_string(k), blast.object);
            blast.flames[static_cast<size_t>(k)] =
                &fire.AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), kFire);
        }
        for (int k = 0; k < kSmoke; ++k) {
            engine::GameObject& smoke = world().CreateObject("Smoke" + std::to_string(k), blast.object);
            blast.smoke[static_cast<size_t>(k)] =
                &smoke.AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), kSmokeColour);
        }
        for (int k = 0; k < kDebris; ++k) {
            engine::GameObject& piece = world().CreateObject("Debris" + std::to_string(k), blast.object);
            const bool ember = k % 3 == 0;
            blast.debris[static_cast<size_t>(k)].look = &piece.AddComponent<engine::Renderer>(
                Shape::Box, ember ? Vec3::One() * 0.1f : Vec3{0.22f, 0.14f, 0.18f}, ember ? kEmber : kRubble);
        }
        // The scorch lies on the ground, not with the blast, and outlasts it.
        engine::GameObject& scorch = world().CreateObject("Scorch" + std::to_string(i), &gameObject());
        blast.scorch = &scorch.AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), kScorch);
        scorch.SetActive(false);
        blast.object->SetActive(false);
    }
}

// ---------------------------------------------------------------- a burst

void Blasts::Burst(Vec3 centre, float radius) {
    Blast& blast = blasts_[static_cast<size_t>(next_)];
    // Before Start has run the slots are empty; the burst is dropped without using up a turn.
    if (!blast.object) return;
    // Slots go 0, 1, 2, 0, so the one taken is always the one started longest ago, even if it is
    // still showing.
    next_ = (next_ + 1) % kBlasts;
    ++burst_;
    blast.radius = std::max(radius, 0.5f);
    blast.age = 0;
    blast.object->transform().SetPosition(centre);
    // Each burst turns the pattern 0.9 radians further, so blasts in a row differ without a random
    // draw.
    const float turn = static_cast<float>(burst_) * 0.9f;
    blast.turn = turn;
    for (int k = 0; k < kSmoke; ++k) {
        const float angle = turn + 2 * engine::kPi * static_cast<float>(k) / kSmoke;
        const float out = 0.15f + 0.1f * static_cast<float>(k % 2);
        // Drifts are shares of the radius, which Show multiplies in: 0.15 or 0.25 outward and
        // 0.25, 0.37 or 0.49 upward.
        blast.drifts[static_cast<size_t>(k)] = {
            out * std::cos(angle), 0.25f + 0.12f * static_cast<float>(k % 3), out * std::sin(angle)};
        blast.smoke[static_cast<size_t>(k)]->color = kSmokeColour;
    }
    for (int k = 0; k < kDebris; ++k) {
        Flying& piece = blast.debris[static_cast<size_t>(k)];
        const float angle = turn * 1.3f + 2 * engine::kPi * static_cast<float>(k) / kDebris;
        const float speed = 5 + 1.5f * static_cast<float>(k % 3);
        // Normalized first, so a piece leaves at exactly `speed` (5, 6.5 or 8) whatever its slope;
        // adding `burst_` swaps the steep and shallow pieces from one burst to the next.
        piece.velocity =
            Vec3{std::cos(angle), 1.1f + 0.3f * static_cast<float>((k + burst_) % 2), std::sin(angle)}
                .Normalized() *
            speed;
        piece.spin = {300 + 90.0f * static_cast<float>(k % 4), 200, 150 - 60.0f * static_cast<float>(k % 3)};
        // Show moves debris on from where it last was, so a reused slot's pieces must be brought
        // back to the centre here.
        piece.look->transform().SetPosition(centre + Vec3::Up() * 0.1f);
        Enable(*piece.look, true);
    }
    engine::GameObject& scorch = blast.scorch->gameObject();
    // For radius 6, a burst less than 3 metres above the floor leaves a mark.
    const bool onGround = centre.y - floor < 0.5f * blast.radius;
    if (onGround) {
        scorch.transform().SetPosition({centre.x, floor + 0.008f, centre.z});
        scorch.transform().SetRotation(engine::Quat::Euler(0, static_cast<float>(burst_ * 67 % 360), 0));
        blast.scorch->size = {0.5f * blast.radius, 0.006f, 0.42f * blast.radius};
    }
    // A burst in the air also clears the mark left by the slot's previous use.
    if (scorch.activeSelf() != onGround) scorch.SetActive(onGround);

    const CameraRig* rig = CameraRig::main;
    const float strength =
        rig ? ShakeAt(engine::Distance(rig->transform().position(), centre), blast.radius) : 0;
    if (CameraRig::main) CameraRig::main->Shake(strength);
    // The root undoes the square in ShakeAt, so the flare falls evenly with distance: strength
    // 0.25 gives 0.5. Without a camera rig there is neither shake nor flare.
    blast.flare = std::sqrt(strength);
    blast.object->SetActive(true);
    // Any value above 0 gets LateUpdate past its early return.
    live_ = kBlasts;  // counted again at the next frame
    // With no time step this poses the flash, fire and smoke for the new burst but leaves the
    // debris where it was just put.
    Show(blast, 0);
}

// ---------------------------------------------------------------- per frame

// Most frames nothing shows: those pass over no blast.
void Blasts::LateUpdate() {
    if (live_ == 0 && !flaring_) return;
    const float dt = world().time().deltaTime;
    live_ = 0;
    for (Blast& blast : blasts_) {
        if (!blast.scorch) continue;
        engine::GameObject& scorch = blast.scorch->gameObject();
        // Adds `dt` because the age itself moves on only further down, in whichever branch is
        // taken.
        if (scorch.activeSelf() && blast.age + dt >= kScorchSeconds) scorch.SetActive(false);
        if (!blast.object->activeSelf()) {
            // With the blast hidden, the age runs on only to time the scorch.
            if (scorch.activeSelf()) blast.age += dt;
            continue;
        }
        blast.age += dt;
        if (blast.age >= std::max(kSmokeSeconds, kDebrisSeconds)) {
            blast.object->SetActive(false);
        } else {
            Show(blast, dt);
        }
        if (blast.object->activeSelf() || scorch.activeSelf()) ++live_;
    }
    Flare();
}

void Blasts::Show(Blast& blast, float dt) {
    const float r = blast.radius;
    const float age = blast.age;
    const Vec3 centre = blast.object->transform().position();

    // The white-hot core shrinks into the fire as it goes.
    const float flash = Fade(age, kFlashSeconds);
    Enable(*blast.flash, flash > 0);
    blast.flash->size = Vec3::One() * (r * (0.15f + 0.45f * flash));
    blast.flash->transform().SetPosition(centre + Vec3::Up() * (0.15f * r));

    // The fireball: a ball above the burst and three lobes boiling out of it, swelling as they fade.
    const float fire = Fade(age, kFireSeconds);
    const float swell = 1 - fire;
    const float turn = blast.turn;
    for (size_t k = 0; k < blast.flames.size(); ++k) {
        engine::Renderer& flame = *blast.flames[k];
        Enable(flame, fire > 0);
        if (fire <= 0) continue;
        const float lobe = k == 0 ? 1.0f : 0.6f;
        const float angle = turn + 2 * engine::kPi * static_cast<float>(k) / 3;
        const Vec3 out = k == 0 ? Vec3{} : Vec3{std::cos(angle), 0.4f, std::sin(angle)} * (0.3f * r);
        // The root makes most of the growth come early: from 0.35 of the radius, a quarter of the
        // way through gives 0.65, and the end 0.95.
        flame.size = Vec3::One() * (lobe * r * (0.35f + 0.6f * std::sqrt(swell)));
        flame.transform().SetPosition(centre + Vec3::Up() * (r * (0.2f + 0.3f * swell)) +
                                      out * (0.5f + swell));
        // Yellow at the burst, deepening to red as it cools.
        flame.color = {kFire.r, kFire.g * (1 - 0.5f * swell), kFire.b * fire, kFire.a * fire};
    }

    // The smoke rises out of the fire, slowing, swelling and thinning as it goes.
    const float t = std::min(age / kSmokeSeconds, 1.0f);
    // Eases out: halfway through its life the smoke has made 0.75 of its climb.
    const float risen = 1 - (1 - t) * (1 - t);
    for (size_t k = 0; k < blast.smoke.size(); ++k) {
        engine::Renderer& smoke = *blast.smoke[k];
        Enable(smoke, t < 1);
        smoke.size = Vec3::One() * (r * (0.3f + 0.45f * std::sqrt(t)));
        smoke.transform().SetPosition(centre + blast.drifts[k] * (r * (0.4f + risen)));
        // Thickest just after the fire has gone, dark where it was burning.
        const float thick = std::min(age / 0.25f, 1.0f) * (1 - t);
        // Opacity peaks 0.25 s in, at about 0.69, then thins to nothing at 3.2 s.
        smoke.color.a = kSmokeColour.a * thick;
    }

    const bool flying = age < kDebrisSeconds;
    for (Flying& piece : blast.debris) {
        Enable(*piece.look, flying);
        if (!flying || dt <= 0) continue;
        engine::Transform& at = piece.look->transform();
        Vec3 p = at.position();
        // Checked before gravity is added, which would otherwise set a resting piece moving again.
        if (piece.velocity.Length() < 0.01f) continue;  // at rest on the ground
        piece.velocity.y -= kGravity * dt;
        p += piece.velocity * dt;
        if (p.y < floor + 0.05f) {
            p.y = floor + 0.05f;
            // A bounce keeps 0.4 of the sideways speed and 0.3 of the fall: landing at 5 metres
            // per second sends it up at 1.5.
            piece.velocity = {piece.velocity.x * 0.4f, -piece.velocity.y * 0.3f, piece.velocity.z * 0.4f};
            // Slow pieces stop dead, which the check for rest above relies on.
            if (piece.velocity.Length() < 0.8f) piece.velocity = {};
        }
        at.SetPosition(p);
        // Worked out from the age rather than added up, so a piece that comes to rest keeps its
        // last angle.
        at.SetRotation(engine::Quat::Euler(piece.spin * age));
    }
}

// The scene's light flares with the brightest blast the player is near, and comes back to
// exactly what it was.
void Blasts::Flare() {
    if (!environment) return;
    float strongest = 0;
    for (const Blast& blast : blasts_) {
        // Takes the strongest flare rather than the sum, so overlapping blasts don't add up.
        if (blast.object && blast.object->activeSelf())
            strongest = std::max(strongest, blast.flare * Fade(blast.age, kFlareSeconds));
    }
    if (strongest <= 0) {
        if (flaring_) environment->ambient = ambient_;
        flaring_ = false;
        return;
    }
    // Saved only as a flare begins; saving every frame would take in the added light and climb
    // without end. Changes made to the ambient elsewhere during a flare are overwritten.
    if (!flaring_) ambient_ = environment->ambient;
    flaring_ = true;
    environment->ambient = {ambient_.r + kFlareLight.r * strongest, ambient_.g + kFlareLight.g * strongest,
                            ambient_.b + kFlareLight.b * strongest, ambient_.a};
}

}  // namespace kit
