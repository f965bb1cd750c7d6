#pragma once

#include "platform/engine/Component.h"

// A plain price label: each time it is shown it takes its product's saved
// price, and keeps its own text while none is saved.
class GetPrice : public engine::Component {
public:
    bool IsNonConsumable = false;  // which product list Index is in (scene)
    int Index = 0;                 // position of the product in that list (scene)

protected:
    void OnEnable() override;
};
