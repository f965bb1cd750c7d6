#pragma once

#include "platform/engine/Component.h"

// On a button that opens the maker's YouTube channel for coins. Unlike the social bar it is offered
// again after use.
class YoutubeSubscribeHandler : public engine::Component {
public:
    int RewardCoins = 0;  // coins for a press, set by the scene

protected:
    void Awake() override;  // the first activation attaches the press
};
