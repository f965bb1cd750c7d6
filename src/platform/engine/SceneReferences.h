#pragma once

#include <span>
#include <string_view>

namespace engine {

// A field the scene sets on a component, with its name as the component's header spells it.
struct SceneReference {
    const void* value;
    std::string_view name;
};

// How a component tells of a field its scene left unset: the error
// "Owner: name is not set in the scene". The component goes on without it.
void ReportUnset(std::string_view owner, std::string_view name);

// Reports each of `references` left null.
void CheckSet(std::string_view owner, std::span<const SceneReference> references);

}  // namespace engine
