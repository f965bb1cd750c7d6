#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The device back key on a screen that carries it. Online, with an exit page
// configured, the back key belongs to the web exit page; otherwise the game
// asks itself whether the player wants to quit. A second back key, or No,
// closes the question again.
class ExitPopUp : public engine::Component {
public:
    static ExitPopUp* instance;  // the live prompt, null when no screen carries one

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* ExitInNoNet = nullptr;  // the game's own exit prompt; hidden at creation
    engine::GameObject* PopUp = nullptr;        // its box, slid in from above
    engine::GameObject* YesBtn = nullptr;       // quits
    engine::GameObject* NoBtn = nullptr;        // closes the prompt
    bool isNativeExtiOpened = false;            // the prompt is open

    // ------------------------------------------------------------ button handlers
    void NoClick();
    void YesClick();

protected:
    void Awake() override;
    void Update() override;  // watches the back key
    void OnDestroy() override;

private:
    void OpenPrompt();
};
