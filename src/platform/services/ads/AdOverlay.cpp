/*
 * Plays one advertisement at a time over the game and drives it through the states Idle, Reserved,
 * Playing, Ending and back to Idle. Reserve claims the screen, Present starts the countdown and
 * suspends the world, and either Advance or Close leads to End, which tells the owner of the show.
 * The overlay then stays up until that owner calls Dismiss. Calls that do not fit the state leave
 * it unchanged. The widgets are built at the first Present and reused while the world keeps them.
 */
#include "platform/services/ads/AdOverlay.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace ads {

namespace {

constexpr int kSortingOrder = 1000;  // above every canvas of the game

std::string Title(const AdShow& show) {
    return show.network + (show.format == AdFormat::RewardedVideo ? " rewarded video" : " interstitial");
}

}  // namespace

AdOverlay::AdOverlay(engine::World& world) : world_(world) {}

AdOverlay::~AdOverlay() {
    // The world may have torn the object down already; root_ would then dangle.
    if (built()) world_.Destroy(*root_);
}

bool AdOverlay::Playing(std::string_view network) const {
    return state_ == State::Playing && show_.network == network;
}

double AdOverlay::remaining() const {
    return state_ == State::Playing ? ends_.Remaining(now_) : 0;
}

// ---------------------------------------------------------------- one show

void AdOverlay::Reserve() {
    if (busy()) {
        engine::Log::Error("advertisement overlay: a show was accepted while another is up");
        return;
    }
    state_ = State::Reserved;
}

void AdOverlay::Present(AdShow show, double now) {
    if (state_ != State::Reserved) {
        engine::Log::Error("advertisement overlay: presenting " + Title(show) + " without a reserved screen");
        return;
    }
    show_ = std::move(show);
    now_ = now;
    ends_.Set(now, show_.seconds);
    // Must come before ShowCountdown, since remaining() answers 0 in every other state.
    state_ = State::Playing;
    // Builds again if the world destroyed the earlier object, which also replaces the widget
    // pointers used below.
    if (!built()) Build();
    title_->text = Title(show_);
    close_->interactable = true;
    visit_->interactable = static_cast<bool>(show_.onVisit);
    ShowCountdown();
    root_->SetActive(true);
    world_.SetSuspended(true);
    world_.SendApplicationPause(true);
}

void AdOverlay::Advance(double now) {
    now_ = now;
    if (state_ != State::Playing) return;
    if (ends_.Reached(now_)) {
        End(true);
    } else if (built()) {
        ShowCountdown();
    }
}

bool AdOverlay::Close() {
    if (state_ != State::Playing) return false;
    End(false);
    return true;
}

void AdOverlay::Dismiss() {
    // A running advertisement has to go through End first, so its owner hears the outcome before
    // the screen goes.
    if (state_ != State::Ending) return;
    state_ = State::Idle;
    // Lets go of the callbacks, and with them of whatever objects they keep alive.
    show_ = {};
    if (built()) root_->SetActive(false);
    // Reverses Present: the world was suspended before the pause was sent, so it resumes after the
    // pause is lifted.
    world_.SendApplicationPause(false);
    world_.SetSuspended(false);
}

// ---------------------------------------------------------------- inside

void AdOverlay::End(bool watchedToEnd) {
    // Set before the handler runs, so that a Close from inside it returns false instead of ending
    // the show twice.
    state_ = State::Ending;
    ends_.Clear();
    if (built()) {
        close_->interactable = false;
        visit_->interactable = false;
        countdown_->text.clear();
    }
    // The handler may queue the dismissal; keep it alive while it runs.
    std::function<void(bool)> onEnd = show_.onEnd;
    if (onEnd) onEnd(watchedToEnd);
}

void AdOverlay::ShowCountdown() {
    // Rounds up, so the last second reads 1 and not 0. The slack absorbs rounding errors in the
    // clock: 5.0000004 seconds left shows 5, where a plain ceil would give 6.
    int seconds = static_cast<int>(std::ceil(remaining() - Deadline::kSlack));
    const char* what = show_.format == AdFormat::RewardedVideo ? "Reward in " : "Ends in ";
    countdown_->text = what + std::to_string(seconds) + " s";
}

void AdOverlay::Build() {
    root_ = &world_.CreateObject("Advertisement");
    // built() watches this handle; root_ and the widget pointers are valid only while it has not
    // expired.
    rootAlive_ = root_->Lifetime();
    world_.DontDestroyOnLoad(*root_);
    root_->AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root_->AddComponent<engine::RectTransform>(engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    root_->AddComponent<engine::Image>().color = engine::Color::Black();

    title_ =
        &engine::CreateUiObject(world_, *root_, "Title", {0, 160}, {900, 80}).AddComponent<engine::Text>();
    title_->fontSize = 48;
    countdown_ =
        &engine::CreateUiObject(world_, *root_, "Countdown", {0, 40}, {600, 60}).AddComponent<engine::Text>();

    engine::GameObject& close = engine::CreateUiObject(world_, *root_, "Close", {560, 310}, {140, 70});
    close.AddComponent<engine::Image>().color = {0.25f, 0.25f, 0.28f, 1};
    close.AddComponent<engine::Text>("Close");
    close_ = &close.AddComponent<engine::Button>();
    // The button belongs to the world and may outlast the overlay; alive_ expires with the
    // overlay, and the handler then does nothing.
    close_->AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) Close();
    });

    engine::GameObject& visit = engine::CreateUiObject(world_, *root_, "Visit", {0, -220}, {360, 90});
    visit.AddComponent<engine::Image>().color = {0.13f, 0.6f, 0.3f, 1};
    visit.AddComponent<engine::Text>("Learn more");
    visit_ = &visit.AddComponent<engine::Button>();
    visit_->AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && state_ == State::Playing && show_.onVisit) show_.onVisit();
    });
}

}  // namespace ads
