#include "mission/MissionComletePage.h"

#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneReferences.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"

namespace {

constexpr float kSlideTime = 0.5f;   // seconds
constexpr float kArrowDelay = 0.1f;  // seconds: the arrows follow the titles
constexpr float kTitleDrop = 400;    // canvas units
constexpr float kArrowSlide = 600;   // canvas units

}  // namespace

// The titles' start heights are measured from their x positions, not their y:
// that is the page's look, kept as it was designed.
void MissionComletePage::Start() {
    struct Slide {
        engine::GameObject* object;
        const char* name;
        bool vertical;
        float offset, delay;
    };
    const Slide slides[] = {
        {Title1, "Title1", true, kTitleDrop, 0},
        {Title2, "Title2", true, -kTitleDrop, 0},
        {Arrow1, "Arrow1", false, -kArrowSlide, kArrowDelay},
        {Arrow2, "Arrow2", false, kArrowSlide, kArrowDelay},
    };
    engine::TweenSystem& tweens = world().tweens();
    for (const Slide& slide : slides) {
        if (!slide.object) {
            engine::ReportUnset("MissionComletePage", slide.name);
            continue;
        }
        const float start = slide.object->transform().position().x + slide.offset;
        engine::Axes axes;
        (slide.vertical ? axes.y : axes.x) = start;
        tweens.MoveFrom(*slide.object, axes,
                        {.time = kSlideTime, .delay = slide.delay, .ease = engine::Ease::EaseOutExpo});
    }
}
