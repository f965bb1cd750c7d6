#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A coin counter on a page: its label follows "TotalMoney" every frame, and a
// rise while the page is up (a coin pack delivered, a reward paid) shows as
// "+N COINS" beside it for a moment, so that a purchase answers on the page
// where it was made. Sits on the counter's object.
class CoinBalance : public engine::Component {
public:
    engine::Text* balanceText = nullptr;  // the balance (scene)
    engine::GameObject* gain = nullptr;   // shown for a moment after a rise (scene)
    engine::Text* gainText = nullptr;     // inside it: "+N COINS" (scene)
    float gainSeconds = 2.5f;             // how long a rise stays on show, unscaled seconds

protected:
    void OnEnable() override;  // a balance that changed while hidden is taken as it is, not as a rise
    void Update() override;

private:
    void Show(int balance);

    int shown_ = 0;       // the balance on the label
    float gainLeft_ = 0;  // unscaled seconds the rise stays up
};
