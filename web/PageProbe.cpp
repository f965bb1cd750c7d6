#include "PageProbe.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

engine::World* shown = nullptr;
std::string answer;

}  // namespace

namespace web {

void ShowWorld(engine::World& world) {
    shown = &world;
}

}  // namespace web

// The page's probe: "scene" names the screen up; "axis CONTROL AXIS" reads
// a touch control's axis, as the driver's `expect axis`; "pref KEY" a saved
// key's value, or "absent", as the driver's `expect pref`; "heading OBJECT"
// the degrees an object faces about the vertical; any other question is a
// widget's path, answered with its centre in canvas units from the canvas's
// top-left corner (1280 x 720) and whether it is shown, or "none".
extern "C" EMSCRIPTEN_KEEPALIVE const char* commando_probe(const char* question) {
    if (!shown) return "none";
    const std::string asked = question;
    if (asked == "scene") {
        answer = shown->activeScene().name();
        return answer.c_str();
    }
    if (asked.starts_with("axis ")) {
        const size_t space = asked.find(' ', 5);
        if (space == std::string::npos) return "none";
        char text[32];
        std::snprintf(text, sizeof text, "%.3f",
                      shown->touchControls().GetAxis(asked.substr(5, space - 5), asked.substr(space + 1)));
        answer = text;
        return answer.c_str();
    }
    if (asked.starts_with("heading ")) {
        const engine::GameObject* object = shown->Find(asked.substr(8));
        if (!object) return "none";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", object->transform().eulerAngles().y);
        answer = text;
        return answer.c_str();
    }
    if (asked.starts_with("pref ")) {
        const std::optional<prefs::Store::Value> value = shown->prefs().Peek(asked.substr(5));
        if (!value) {
            answer = "absent";
        } else if (const auto* whole = std::get_if<std::int32_t>(&*value)) {
            answer = std::to_string(*whole);
        } else {
            answer = std::get<std::string>(*value);
        }
        return answer.c_str();
    }
    const engine::GameObject* widget = shown->Find(asked);
    const auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return "none";
    const engine::Rect r = rect->CanvasRect();
    char text[96];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f,\"shown\":%s}", r.x + engine::kCanvasWidth / 2,
                  engine::kCanvasHeight / 2 - r.y, widget->activeInHierarchy() ? "true" : "false");
    answer = text;
    return answer.c_str();
}
