#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The offer page of the unlock-all-missions product, in a full-price form and a
// discount form shown one at a time. AdManager chooses the form and opens it;
// each opening switches the form the next one shows. Hidden from its creation
// until opened.
class LevelsInAppPage : public engine::Component {
public:
    static LevelsInAppPage* instance;  // set when the page is created, null once it is gone

    engine::GameObject* PopUp = nullptr;         // the panel that slides in (scene)
    engine::GameObject* CloseBtn = nullptr;      // grows in after the panel (scene)
    engine::Text* UnlockAllDesc = nullptr;       // description of the full-price form (scene)
    engine::Text* DiscountDesc = nullptr;        // description of the discount form (scene)
    engine::Text* OriginalPrice = nullptr;       // the full price, on the discount form (scene)
    engine::Text* DiscountPrice = nullptr;       // the discounted price (scene)
    engine::GameObject* UnlockAllPop = nullptr;  // the full-price form (scene)
    engine::GameObject* DiscountPop = nullptr;   // the discount form (scene)
    bool IsShowDiscountPop = false;              // the form the next opening shows

    // ------------------------------------------------------------ called by AdManager and buttons
    void Open();
    void Close();
    void OpenDiscountPop();

protected:
    void Awake() override;
    void OnDestroy() override;
};
