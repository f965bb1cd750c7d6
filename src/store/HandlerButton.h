#pragma once

#include <string_view>

namespace engine {
class Button;
class Component;
}  // namespace engine

// The button on the object of a button handler; when there is none, a line
// naming the handler and the object is logged and the result is null.
engine::Button* HandlerButton(engine::Component& handler, std::string_view name);
