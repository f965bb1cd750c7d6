#pragma once

#include "controllers/Registry.h"
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Asks the player to share the game on Facebook and pays AdManager's
// ShareCoins two seconds after the share. AdManager opens it after listed
// levels until the player has shared once. It sits on its own object in the
// boot scene, hidden at creation; reached through `instance`.
class SharePage : public engine::Component, public controllers::Popup {
public:
    // The boot scene's page, null before it wakes and after it is gone.
    static inline controllers::Instance<SharePage, controllers::Popup> instance{controllers::sharePage};

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* PopUp = nullptr;     // the panel that springs in from above
    engine::GameObject* CloseBtn = nullptr;  // grown in late, so that the offer is read first
    engine::Text* Desc = nullptr;            // AdManager's ShareDesc when the configuration gives one

    // ------------------------------------------------------------ operations
    void Open() override;  // as soon as no other popup is up
    void Close() override;
    void ShareClick();  // bound to the share button

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
};
