#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdManager.h"
#include "platform/engine/Component.h"
#include "progress/WeaponStatus.h"

// Where every reward of the kit ends: the default reward of a rewarded video,
// coins for sharing, rating, following, notifications and the welcome gift,
// and the effect of each bought or restored product. It keeps no state of its
// own; the pending video's reward lives in AdManager. Created in the boot
// scene, alive for the whole run, reached through `instance`.
class CallbacksController : public engine::Component {
public:
    using RewardType = AdManager::RewardType;
    using RewardDescType = AdManager::RewardDescType;

    static CallbacksController*
        instance;  // the boot scene's controller, null before it wakes and after it is gone

    // The default reward of a video shown with AdManager::ShowRewardVideo.
    WeaponCounts weaponCounts;  // how many weapons each category has, for unlock-all; set by the scene

    void VideoRewardCallback(bool isRewarded);
    // Adds to "TotalMoney"; the coins popup thanks the player unless the reward is the gift or an extra
    // video.
    void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);
    // Applies a bought or restored product by its position in the purchase controller's two lists.
    void InAppCallBacks(std::string_view productID);
    void InAppCallBacks(std::string_view productID, const std::vector<std::string>& ConsumableProducts,
                        const std::vector<std::string>& NonConsumableProducts);

protected:
    void Awake() override;
    void OnDestroy() override;
};
