#pragma once

#include "ads/AdManager.h"
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The popup that thanks the player for coins and offers one more rewarded
// video for RewardToWatchAnotherVideo extra coins. It sits on its own object
// in the boot scene, which it hides at creation and between uses; its panel
// and texts are children of that object, so they survive with it. Reached
// through `instance`.
class CoinsAddedPopUp : public engine::Component {
public:
    static CoinsAddedPopUp* instance;  // the boot scene's popup, null before it wakes and after it is gone

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* PopUp = nullptr;     // the panel that slides in from above
    engine::GameObject* CloseBtn = nullptr;  // its close button, grown in late so the thanks are read first
    engine::Text* Desc = nullptr;            // the thank-you line
    engine::Text* RewardDesc = nullptr;      // "Your reward N Coins"

    // ------------------------------------------------------------ operations
    void Open(int Coins, AdManager::RewardDescType rewardType);
    void Close();            // bound to the close button
    void WatchVideoClick();  // bound to the video button

protected:
    void Awake() override;
    void OnDestroy() override;
};
