#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The cross-promotion popup of the menu: the remotely configured picture,
// which opens its link when tapped, and a close button that grows in late.
// AdManager opens it at most once per run, on the first menu visit after the
// picture arrived. It sits on its own object in the boot scene, which it
// hides at creation; the picture may arrive while the boot scene still shows.
// Reached through `instance`.
class MenuAdPage : public engine::Component {
public:
    static MenuAdPage* instance;  // the boot scene's page, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::Image* MenuAdImg = nullptr;      // the picture; a tap on it is MenuAdClick
    engine::GameObject* CloseBtn = nullptr;  // shown only after the picture had time to be seen

    // ------------------------------------------------------------ operations
    void Open();  // shows the page after AdManager's menuAdDelay seconds, once no other popup is up
    void showMenuAd();
    void Close();             // bound to the close button
    void MenuAdClick();       // bound to the picture
    void SetMenuAdTexture();  // takes AdManager's menuAdImg, once it has been downloaded

protected:
    void Awake() override;
    void OnDestroy() override;
};
