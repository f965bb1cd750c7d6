/*
 * Turns a component's list of named scene references into one logged error for each null one, and
 * leaves the caller to carry on regardless.
 */
#include "platform/engine/SceneReferences.h"

#include <string>

#include "platform/engine/Log.h"

namespace engine {

void ReportUnset(std::string_view owner, std::string_view name) {
    Log::Error(std::string(owner) + ": " + std::string(name) + " is not set in the scene");
}

void CheckSet(std::string_view owner, std::span<const SceneReference> references) {
    for (const SceneReference& reference : references) {
        if (!reference.value) ReportUnset(owner, reference.name);
    }
}

}  // namespace engine
