/*
 * Gives button handlers one shared lookup of the Button on their own object; callers must check
 * for null before they add a listener.
 */
#include "store/HandlerButton.h"

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

engine::Button* HandlerButton(engine::Component& handler, std::string_view name) {
    engine::GameObject& object = handler.gameObject();
    engine::Button* button = object.GetComponent<engine::Button>();
    if (!button) engine::Log::Error(std::string(name) + ": " + object.Path() + " has no button");
    return button;
}
