/*
 * Polls the stored balance each frame and compares it with the last one shown to tell a rise from
 * a fall.
 */
#include "frontend/CoinBalance.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

void CoinBalance::OnEnable() {
    gainLeft_ = 0;
    if (gain) gain->SetActive(false);
    Show(progress::Get(world().prefs(), progress::TotalMoney));
}

// Unscaled: the counter answers a purchase even on a paused page.
void CoinBalance::Update() {
    const int balance = progress::Get(world().prefs(), progress::TotalMoney);
    // From 100 to 150 shows "+50 COINS"; another rise meanwhile replaces the text and restarts the
    // time. Show must come last, since it overwrites the balance compared here.
    if (balance > shown_) {
        if (gainText) gainText->text = "+" + std::to_string(balance - shown_) + " COINS";
        if (gain) gain->SetActive(true);
        gainLeft_ = gainSeconds;
    } else if (gainLeft_ > 0) {
        gainLeft_ -= world().time().unscaledDeltaTime;
        if (gainLeft_ <= 0 && gain) gain->SetActive(false);
    }
    Show(balance);
}

void CoinBalance::Show(int balance) {
    shown_ = balance;
    if (balanceText) balanceText->text = std::to_string(balance);
}
