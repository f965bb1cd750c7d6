#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The hand gun panel of the weapon screen: three fixed buttons, one per hand
// gun, each captioned "EQUIPED", "EQUIP" or its price. Hand gun 1 is free;
// buying another one equips it at once. Sits on the panel's object.
class HandGunSelection : public engine::Component {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    std::vector<int> costs;            // coins: entry 1 for hand gun 2, entry 2 for hand gun 3
    engine::Text* buy1Text = nullptr;  // captions of the three buttons
    engine::Text* buy2Text = nullptr;
    engine::Text* buy3Text = nullptr;
    std::array<engine::GameObject*, 3> priceCoins{};  // a coin beside each caption, shown while it is a price
    std::string equippedFace;                         // face of the button of the hand gun equipped (scene)
    std::string offerFace;                            // and of the other two
    int gunIndx = 0;                                  // last index given to SelectHandGun

    // ------------------------------------------------------------ button handlers
    void Buy1();
    void Buy2();
    void Buy3();
    void SelectHandGun(int indx);  // 0, 1, 2: equips without asking whether it is owned

    // ------------------------------------------------------------ set-up
    void CheckGunStatus();

protected:
    void Start() override;  // the panel is first shown

private:
    // Hand gun 2 or 3: equips it when owned, buys it first when the coins allow.
    void Buy(int gun);
    // "EQUIP" when owned, else its price.
    void ShowOffer(int gun);
    engine::Text* Caption(int gun) const;
    void SetCaption(int gun, const std::string& text, bool price = false);
};
