#pragma once

#include "controllers/Registry.h"
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A bar that offers one social network at a time for coins: each time it is
// shown it offers the next network, in the order Facebook, YouTube, Twitter,
// Instagram, that the player has not opened from the game yet, and nothing
// once all four were opened. It sits on the bar's own object in a scene;
// reached through `instance` while that scene lives.
class SocialBtnsController : public engine::Component, public controllers::Popup {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* FacebookBtn = nullptr;  // at most one of the four is shown
    engine::GameObject* YoutubeBtn = nullptr;
    engine::GameObject* TwitterBtn = nullptr;
    engine::GameObject* InstagramBtn = nullptr;
    engine::Text* FBCoinsTxt = nullptr;  // each button's reward, as a number
    engine::Text* YoutubeCoinsTxt = nullptr;
    engine::Text* TwitterCoinsTxt = nullptr;
    engine::Text* InstagramCoinsTxt = nullptr;
    int FBRewardCoins = 0;  // coins for opening each network's page
    int YoutubeRewardCoins = 0;
    int TwitterRewardCoins = 0;
    int InstagramRewardCoins = 0;

    // The scene's bar, null while no scene has one.
    static inline controllers::Instance<SocialBtnsController, controllers::Popup> instance{
        controllers::socialBar};

    // ------------------------------------------------------------ state
    int BtnType = 0;  // the network offered next: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram
    bool IsFoundPossibility = false;  // the last search found a network to offer

    // ------------------------------------------------------------ operations
    void Open() override;   // shows the bar; its offer is chosen as it becomes visible
    void Close() override;  // hides the bar
    void hideAllBtns();
    void GetBtnDisplay();  // chooses the one network to offer, and saves the next

    // ------------------------------------------------------------ button handlers
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

protected:
    void Awake() override;
    void OnEnable() override;  // every time the bar becomes visible
    void OnDestroy() override;

private:
    void Refresh();  // the steps of Open that run once the bar is visible
    engine::GameObject* ButtonOf(int type) const;
};
