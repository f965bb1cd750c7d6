/*
 * Draws the Android web-view activity's toasts and pages as objects of the world. CallStatic
 * records each call, checks it against a table of methods, then hands it to the toast, page or
 * share functions; button presses go back to the game through Send. Toasts pass through a queue
 * that ShowToast fills and Tick drains, so without Tick the first toast would stay up and block
 * the rest, while a page appears at once. Both object trees are built on first need, and their
 * lifetime handles tell whether the world has already destroyed them.
 */
#include "platform/services/bridge/DesktopBridge.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace bridge {

namespace {

constexpr int kPageSortingOrder = 900;    // over the game's screens, under an advertisement
constexpr int kToastSortingOrder = 1100;  // over everything, advertisements included, as Android draws it

// The methods of the activity and how many arguments each takes.
struct Method {
    std::string_view name;
    size_t arguments;
};
// CallStatic compares argument counts with this table before it dispatches, which is what makes
// its reads of args[0] valid. A new method needs a row here as well as a branch there, or it is
// refused.
constexpr Method kMethods[] = {
    {"SetToastObj", 0},       {"ShowToastMessage", 1},
    {"LoadDummyExitView", 1}, {"LoadDummyMoreGamesView", 1},
    {"showMoreGamesView", 2}, {"showExitView", 2},
    {"hideWebView", 0},       {"FBShare", 1},
    {"shareIt", 1},
};

const Method* FindMethod(std::string_view name) {
    for (const Method& m : kMethods) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

std::string Describe(std::string_view className, std::string_view method,
                     const std::vector<std::string>& args) {
    std::string out = std::string(className) + "." + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += "\"" + args[i] + "\"";
    }
    return out + ")";
}

// Marked to survive scene loads, so the pointers kept to a root and its children stay good from
// one scene to the next.
engine::GameObject& CanvasRoot(engine::World& world, const char* name, int sortingOrder) {
    engine::GameObject& root = world.CreateObject(name);
    world.DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<engine::RectTransform>(engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    return root;
}

}  // namespace

DesktopBridge::DesktopBridge(engine::World& world) : world_(world) {}

DesktopBridge::~DesktopBridge() {
    // An expired handle means the world took the object down first; then neither the stale pointer
    // nor the world is touched.
    if (!toastAlive_.expired()) world_.Destroy(*toastRoot_);
    if (!pageAlive_.expired()) world_.Destroy(*page_);
}

bool DesktopBridge::webViewShown() const {
    return !pageAlive_.expired() && page_->activeSelf();
}

// ---------------------------------------------------------------- into Android

void DesktopBridge::CallStatic(std::string_view className, std::string_view method,
                               const std::vector<std::string>& args) {
    // Recorded before the checks, so that calls() also holds the calls refused below.
    calls_.push_back({std::string(className), std::string(method), args});
    const std::string call = Describe(className, method, args);
    // A foreign class name yields null just as an unknown method does, so one error branch serves
    // both.
    const Method* known = className == kWebViewActivity ? FindMethod(method) : nullptr;
    if (!known) {
        engine::Log::Error("bridge: " + call + ": no such class or method on this platform");
        return;
    }
    if (args.size() != known->arguments) {
        engine::Log::Error("bridge: " + call + ": takes " + std::to_string(known->arguments) +
                           " argument(s)");
        return;
    }
    engine::Log::Info("bridge: " + call);

    if (method == "SetToastObj") {
        // Asking again while the overlay exists changes nothing; a second build would leave two
        // toast canvases in the world.
        if (toastAlive_.expired()) BuildToast();
    } else if (method == "ShowToastMessage") {
        ShowToast(args[0]);
    } else if (method == "showMoreGamesView") {
        // The second argument counts in the check above but is not used by the page.
        ShowPage(Page::MoreGames, args[0]);
    } else if (method == "showExitView") {
        ShowPage(Page::Exit, args[0]);
    } else if (method == "hideWebView") {
        HidePage();
    } else if (method == "FBShare") {
        Share(args[0]);
    } else if (method == "shareIt") {
        Share("market://details?id=" + world_.application().identifier());
    }
    // The preloads have nothing to prepare here: a page shows its address at once.
}

// ---------------------------------------------------------------- toasts

void DesktopBridge::Tick(double realSeconds) {
    if (toastLeft_ <= 0) return;
    toastLeft_ -= realSeconds;
    if (toastLeft_ > 0) return;
    // Overshoot is dropped, not charged to the next toast: 2 s less ticks of 1.5 and 1 leaves
    // -0.5, reset to 0, and a waiting toast then gets its full time.
    toastLeft_ = 0;
    if (!waitingToasts_.empty()) {
        ShowNextToast();
    } else if (!toastAlive_.expired()) {
        toastRoot_->SetActive(false);
    }
}

void DesktopBridge::ShowToast(std::string text) {
    // Even a toast that can show at once goes through the queue, which keeps the order of asking.
    waitingToasts_.push_back(std::move(text));
    if (toastLeft_ <= 0) ShowNextToast();
}

// Needs a waiting toast, since front() on an empty deque is undefined; both callers make sure of
// one.
void DesktopBridge::ShowNextToast() {
    if (toastAlive_.expired()) BuildToast();
    toast_->text = std::move(waitingToasts_.front());
    waitingToasts_.pop_front();
    // Measured on the label because the queued string has been moved from. A size of exactly 80
    // still gets 2 s, 81 gets 3.5 s.
    toastLeft_ = toast_->text.size() > kLongToastLength ? kLongToastSeconds : kToastSeconds;
    toastRoot_->SetActive(true);
}

void DesktopBridge::BuildToast() {
    toastRoot_ = &CanvasRoot(world_, "ToastCanvas", kToastSortingOrder);
    toastAlive_ = toastRoot_->Lifetime();
    engine::GameObject& toast = engine::CreateUiObject(world_, *toastRoot_, "Toast", {0, -300}, {900, 60});
    toast.AddComponent<engine::Image>().color = engine::Color{0.1f, 0.1f, 0.1f, 0.85f};
    toast_ = &toast.AddComponent<engine::Text>();
    toast_->fontSize = 26;
    toastRoot_->SetActive(false);
}

// ---------------------------------------------------------------- web views

void DesktopBridge::ShowPage(Page page, const std::string& address) {
    // One page serves both kinds, so a call while it is open rewrites it in place; that is why the
    // exit button is switched on or off every time.
    if (pageAlive_.expired()) BuildPage();
    title_->text = page == Page::Exit ? "Exit" : "More games";
    address_->text = address.empty() ? "(no address)" : address;
    exit_->SetActive(page == Page::Exit);
    page_->SetActive(true);
}

void DesktopBridge::HidePage() {
    // Sends nothing itself. The Close button adds its own message, so a hideWebView from the game
    // is not echoed back.
    if (!pageAlive_.expired()) page_->SetActive(false);
}

void DesktopBridge::BuildPage() {
    page_ = &CanvasRoot(world_, "WebView", kPageSortingOrder);
    pageAlive_ = page_->Lifetime();
    page_->AddComponent<engine::Image>().color = engine::Color{0.95f, 0.95f, 0.95f, 1};

    title_ =
        &engine::CreateUiObject(world_, *page_, "Title", {0, 250}, {900, 80}).AddComponent<engine::Text>();
    title_->fontSize = 44;
    title_->color = engine::Color::Black();
    address_ =
        &engine::CreateUiObject(world_, *page_, "Address", {0, 120}, {1100, 60}).AddComponent<engine::Text>();
    address_->color = engine::Color::Black();

    // The page closes itself first, as the activity does before it tells the game.
    engine::GameObject& close = engine::CreateUiObject(world_, *page_, "Close", {560, 310}, {140, 70});
    close.AddComponent<engine::Image>().color = engine::Color{0.3f, 0.3f, 0.3f, 1};
    close.AddComponent<engine::Text>("Close");
    // The handler holds a raw this; the weak token expires with the bridge, so a press arriving
    // later returns before using it.
    close.AddComponent<engine::Button>().AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        HidePage();
        Send("unityhideWebView", "");
    });

    exit_ = &engine::CreateUiObject(world_, *page_, "Exit", {0, -200}, {300, 90});
    exit_->AddComponent<engine::Image>().color = engine::Color{0.7f, 0.15f, 0.15f, 1};
    exit_->AddComponent<engine::Text>("Exit");
    exit_->AddComponent<engine::Button>().AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        // The page stays open here; the game decides what follows the message.
        if (!alive.expired()) Send("ExitApp", "");
    });
    page_->SetActive(false);
}

// ---------------------------------------------------------------- sharing

// No share sheet here: the link goes where the player can paste it.
void DesktopBridge::Share(std::string link) {
    clipboard_ = std::move(link);
    // Reads clipboard_ because link has been moved from. The prefix takes 30 characters, so a link
    // of 51 or more makes the toast a long one.
    ShowToast("Link copied to the clipboard: " + clipboard_);
}

}  // namespace bridge
