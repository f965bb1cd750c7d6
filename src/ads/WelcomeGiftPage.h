#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The gift of the very first launch: a panel slides in, the player claims
// AdManager's WelcomeGiftReward coins, and the start-up goes on to the menu.
// AdManager opens it once per installation. It sits on its own object in the
// boot scene, which it hides at creation; its panel and button are children
// of that object, so they survive with it. Reached through `instance`.
class WelcomeGiftPage : public engine::Component {
public:
    static WelcomeGiftPage* instance;  // the boot scene's page, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* PopUp = nullptr;  // the panel that slides in from above
    engine::Button* ClaimBtn = nullptr;   // pays once: it stops taking presses when claimed
    engine::Text* Desc = nullptr;         // the scene's words for the gift; the code leaves it alone

    // ------------------------------------------------------------ operations
    void Open();           // as soon as no other popup is up
    void Close();          // hides the page and hands the start-up back to AdManager
    void claimBtnClick();  // bound to the claim button

protected:
    void Awake() override;
    void OnDestroy() override;
};
