#pragma once

#include <vector>

#include "controllers/Registry.h"
#include "platform/engine/Component.h"
#include "store/InAppController.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// Asks for a rating with five stars: four or five send the player to the
// game's store page (and pay AdManager's RateCoins two seconds later), fewer
// only thank them. Either way the player is not asked again. AdManager opens
// it after listed levels; the rate button opens it on demand. It sits on its
// own object in the boot scene, hidden at creation; reached through `instance`.
class RatePage : public engine::Component, public controllers::Popup {
public:
    // The boot scene's page, null before it wakes and after it is gone.
    static inline controllers::Instance<RatePage, controllers::Popup> instance{controllers::ratePage};

    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* PopUp = nullptr;         // the panel that springs in from above
    std::vector<engine::GameObject*> FillStars;  // the filled stars, first to fifth
    engine::GameObject* RateBtn = nullptr;       // to the store page, for four stars and more
    engine::GameObject* ThankYouBtn = nullptr;   // for three stars and fewer
    engine::Text* Desc = nullptr;                // AdManager's RateDesc when the configuration gives one

    // Raised when the player rates or thanks, for the buttons that offer rating.
    static InAppController::Event RateSuccessCallBack;

    // ------------------------------------------------------------ operations
    void Open() override;  // as soon as no other popup is up
    void Close() override;
    void StarClick(int StarCount);  // bound to the stars, each with its number 1 to 5
    void RateClick();               // bound to RateBtn
    void ThankYouClick();           // bound to ThankYouBtn

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
};
