/*
 * Draws one service window and shows it through the world's popup queue. Show builds the objects
 * if needed, sets the text and queues the window, and the queue's callback makes it visible; Hide
 * undoes both steps. A button just runs its choice's onPress, so a window that should close on a
 * press needs that handler to call Hide. If the world destroys the objects, the next Show builds
 * them anew.
 */
#include "platform/services/games/Dialog.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PopupQueue.h"
#include "platform/engine/Ui.h"

namespace games {

namespace {

constexpr int kSortingOrder = 1100;  // the service's own window, above the game and its advertisements
constexpr engine::Color kSheet{0.96f, 0.96f, 0.97f, 1};
constexpr engine::Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr engine::Color kAccent{0.16f, 0.45f, 0.85f, 1};  // the first choice, the service's "yes"
constexpr engine::Color kQuiet{0.82f, 0.82f, 0.85f, 1};

}  // namespace

Dialog::Dialog(engine::World& world, std::string name, std::string title, std::vector<Choice> choices)
    : world_(world), name_(std::move(name)), title_(std::move(title)), choices_(std::move(choices)) {}

Dialog::~Dialog() {
    if (built()) world_.Destroy(*root_);
}

bool Dialog::shown() const {
    return built() && root_->activeInHierarchy();
}

void Dialog::Show(std::string body) {
    if (!built()) Build();
    // Set at once, even if the window still has to wait, so body() gives the latest text. Build
    // comes first because it renews bodyText_.
    body_ = std::move(body);
    bodyText_->text = body_;
    engine::PopupQueue::Of(world_).Open(*root_, [this, alive = std::weak_ptr<int>(alive_)] {
        // The turn may come after the dialog or its objects are gone, so both are checked again
        // here.
        if (!alive.expired() && built()) root_->SetActive(true);
    });
}

void Dialog::Hide() {
    if (!built()) return;
    // A waiting window is already inactive, so deactivating alone would leave it in the queue.
    engine::PopupQueue::Of(world_).Cancel(*root_);
    root_->SetActive(false);
}

void Dialog::Build() {
    root_ = &world_.CreateObject(name_);
    rootAlive_ = root_->Lifetime();
    world_.DontDestroyOnLoad(*root_);
    root_->AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    root_->AddComponent<engine::RectTransform>(engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    root_->AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};

    // A light sheet over the dimmed game, as the services' own windows look.
    engine::CreateUiObject(world_, *root_, "Sheet", {0, 0}, {1000, 580}).AddComponent<engine::Image>().color =
        kSheet;
    engine::Text& title = engine::CreateUiObject(world_, *root_, "Title", {0, 220}, {900, 70})
                              .AddComponent<engine::Text>(title_);
    title.fontSize = 40;
    title.color = kInk;
    bodyText_ =
        &engine::CreateUiObject(world_, *root_, "Body", {0, 20}, {900, 300}).AddComponent<engine::Text>();
    bodyText_->color = kInk;

    // The buttons side by side along the bottom, the first on the right as the stores place "yes".
    const float spacing = 280;
    // Centres the row: three choices sit at 280, 0 and -280, two at 140 and -140, one at 0.
    // Buttons 240 wide leave gaps of 40.
    float x = spacing * static_cast<float>(choices_.size() - 1) / 2;
    for (size_t i = 0; i < choices_.size(); ++i, x -= spacing) {
        engine::GameObject& object =
            engine::CreateUiObject(world_, *root_, choices_[i].name, {x, -220}, {240, 80});
        object.AddComponent<engine::Image>().color = i == 0 ? kAccent : kQuiet;
        object.AddComponent<engine::Text>(choices_[i].name).color = i == 0 ? engine::Color::White() : kInk;
        object.AddComponent<engine::Button>().AddListener([this, i, alive = std::weak_ptr<int>(alive_)] {
            // A choice may have no handler; calling an empty std::function would throw.
            if (!alive.expired() && choices_[i].onPress) choices_[i].onPress();
        });
    }
    root_->SetActive(false);
}

}  // namespace games
