/*
 * Copies one of two captions into a label, picked by the input's current controls.
 */
#include "mission/ControlsCaption.h"

#include "platform/engine/Input.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

void ControlsCaption::OnEnable() {
    Choose();
}

void ControlsCaption::Update() {
    Choose();
}

void ControlsCaption::Choose() {
    if (!text) return;
    // Any value other than MouseAndKeys gets the touch words.
    const bool desk = world().input().controls == engine::Input::Controls::MouseAndKeys;
    text->text = desk ? mouseAndKeys : touch;
}
