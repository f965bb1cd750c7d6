/*
 * Builds the armoury screen and wires its objects into one WeaponSelection component. Each weapon
 * gets a model on the turntable, a panel of figures and a price, stored in parallel lists that
 * share an index. Buttons call back into the component through a captured reference, so it has to
 * live as long as they do. The turntable is set on the component before the hand-gun panel is
 * built, because that panel's models copy its rotation. The hand-gun and store panels are built
 * last and start hidden.
 */
#include "scenes/WeaponSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "frontend/HandGunSelection.h"
#include "frontend/WatchToUnlockWeapon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ModelViews.h"
#include "scenes/PurchasePages.h"
#include "scenes/UiBuild.h"
#include "scenes/WeaponModel.h"

namespace {

using namespace uibuild;

constexpr Color kShadow{0, 0, 0, 0.5f};
constexpr Color kSelectedMark{0.3f, 0.72f, 0.3f, 0.95f};
constexpr Vec3 kTurntable{0, 1.2f, 3};  // in front of the screen's camera, metres
constexpr int kVideosForAWeapon = 3;    // what the watch caption names

// Turns as another object turns: the hand-gun panel's models keep time with the turntable.
class FollowTurn : public engine::Component {
public:
    // While this is null, the object keeps the rotation it has.
    const engine::Transform* leader = nullptr;

protected:
    void Update() override {
        // Only the rotation is copied, so the follower stays at its own position.
        if (leader) transform().SetLocalRotation(leader->localRotation());
    }
};

// Takes the seconds between two shots and rounds to the nearest whole number: 0.1 gives 600, and
// 0.35 gives 171. The interval must be above zero.
std::string RoundsPerMinute(float interval) {
    return std::to_string(std::lround(60.0f / interval));
}

// Builds one weapon's panel of figures. A melee weapon has no magazine row and counts swings
// instead of rounds, so it gets three rows where a gun gets four.
GameObject& Spec(World& world, GameObject& parent, const std::string& name, const WeaponSpec& spec,
                 WeaponKind kind) {
    GameObject& panel = Picture(world, parent, name, {-440, -90}, {320, 210}, "panel", kBoard).gameObject();
    char range[32];
    // %g leaves out trailing zeros, so 50 shows as "50 m" and 1.5 as "1.5 m", where std::to_string
    // would print six decimals.
    std::snprintf(range, sizeof range, "RANGE  %g m", spec.range);
    std::vector<std::pair<const char*, std::string>> rows = {
        {"Damage", "DAMAGE  " + std::to_string(std::lround(spec.damage))}};
    if (kind == WeaponKind::Melee) {
        rows.emplace_back("FireRate", "SWINGS/MIN  " + RoundsPerMinute(spec.fireInterval));
    } else {
        rows.emplace_back("FireRate", "FIRE RATE  " + RoundsPerMinute(spec.fireInterval) + " RPM");
        rows.emplace_back("Magazine", "MAGAZINE  " + std::to_string(spec.magazine));
    }
    rows.emplace_back("Range", range);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows are 45 apart from 70 downwards: 70, 25, -20 and, for a gun, -65, which stays inside
        // the panel's 210 of height.
        Label(world, panel, rows[r].first, {0, 70.0f - 45 * static_cast<float>(r)}, {300, 40}, rows[r].second,
              24)
            .alignment = engine::Text::Align::Left;
    }
    // All panels share one place on the canvas, so each starts hidden; otherwise they would lie on
    // top of each other.
    panel.SetActive(false);
    return panel;
}

// Adds a category's weapons to three lists at once, so models[i], specs[i] and prices[i] are the
// same weapon. Object names count from 1: the first primary weapon gives "Primary1" and
// "PrimarySpec1".
void Category(World& world, GameObject& turntable, GameObject& canvas, const std::vector<WeaponSpec>& list,
              WeaponKind kind, const char* prefix, std::vector<GameObject*>& models,
              std::vector<GameObject*>& specs, std::vector<int>& prices) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        models.push_back(&BuildWeaponModel(world, turntable, prefix + n, list[i]));
        specs.push_back(&Spec(world, canvas, std::string(prefix) + "Spec" + n, list[i], kind));
        prices.push_back(list[i].price);
    }
}

// The shadow goes in before the caption, so that the caption is drawn over it.
void Tabs(World& world, GameObject& canvas, WeaponSelection& screen) {
    const char* names[] = {"Primary", "Secondary", "Melee"};
    const char* captions[] = {"PRIMARY", "HANDGUNS", "MELEE"};
    // c is the category number SelUpdateType expects, from 1; the arrays use c - 1. The tabs stand
    // at x = -260, 0 and 260, which leaves a gap of 20 between widths of 240.
    for (int c = 1; c <= 3; ++c) {
        constexpr Vec2 size{240, 64};
        // The caption is left empty because Press would add its label at once, under the shadow;
        // the label is made by hand below. c is captured by value, since the loop changes it
        // before a click comes.
        GameObject& tab = Press(world, canvas, names[c - 1], {-260.0f + 260 * static_cast<float>(c - 1), 235},
                                size, "tab", "", [&screen, c] { screen.SelUpdateType(c); })
                              .gameObject();
        Picture(world, tab, "Shadow", {0, 0}, size, "", kShadow).gameObject().SetActive(false);
        Label(world, tab, "Text", {0, 0}, size, captions[c - 1]);
        screen.TypeButtons[static_cast<size_t>(c - 1)] = &tab;
    }
}

void HandGunPanel(World& world, GameObject& canvas, WeaponSelection& screen,
                  const std::vector<WeaponSpec>& guns) {
    // The cards' models, away from the turntable's, turning with it.
    GameObject& stand = world.CreateObject("HandGunStand");
    // Ten metres beyond the turntable along z, at {0, 1.2, 13}.
    stand.transform().SetLocalPosition(kTurntable + Vec3{0, 0, 10});
    // WeaponParent must be set by now: the pointer is copied once, and a null one would leave the
    // stand still for good.
    stand.AddComponent<FollowTurn>().leader = screen.WeaponParent;
    GameObject& panel = Picture(world, canvas, "HandGunPanel", {0, 0}, kFullScreen, "", kDim).gameObject();
    GameObject& board = Picture(world, panel, "Board", {0, 0}, {960, 480}, "panel", kBoard).gameObject();
    Label(world, board, "Title", {0, 195}, {900, 60}, "HANDGUNS", 40);
    HandGunSelection& hand = panel.AddComponent<HandGunSelection>();
    hand.equippedFace = "btn-collect";
    hand.offerFace = "button";
    // This array and the next tie a card's index to the numbered members of HandGunSelection: card
    // 0 uses buy1Text and Buy1, card 2 uses buy3Text and Buy3.
    engine::Text** captions[] = {&hand.buy1Text, &hand.buy2Text, &hand.buy3Text};
    void (HandGunSelection::*buys[])() = {&HandGunSelection::Buy1, &HandGunSelection::Buy2,
                                          &HandGunSelection::Buy3};
    // There are three caption slots and three buy methods, so further guns get no card. With fewer
    // guns the remaining slots are left untouched.
    const size_t cards = std::min<size_t>(guns.size(), 3);
    for (size_t i = 0; i < cards; ++i) {
        const WeaponSpec& gun = guns[i];
        hand.costs.push_back(gun.price);
        GameObject& card = Picture(world, board, "HandGun" + std::to_string(i + 1),
                                   {-300.0f + 300 * static_cast<float>(i), 10}, {280, 300}, "card", kBoard)
                               .gameObject();
        Label(world, card, "Name", {0, 120}, {260, 50}, gun.name, 28);
        GameObject& model = BuildWeaponModel(world, stand, "HandGun" + std::to_string(i + 1), gun);
        // One metre apart along the stand's x, so that the models do not sit inside one another.
        model.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        Node(world, card, "Model", {0, 56}, {260, 78}).AddComponent<engine::ModelView>().subject = &model;
        Label(world, card, "Stats", {0, -26}, {260, 78},
              "DAMAGE  " + std::to_string(std::lround(gun.damage)) + "\nMAGAZINE  " +
                  std::to_string(gun.magazine) + "\nFIRE RATE  " + RoundsPerMinute(gun.fireInterval) + " RPM",
              22);
        // The method pointer is copied into the lambda because the buys array is gone once this
        // function returns. The caption must not be empty, as the next line looks up the label it
        // creates.
        engine::Button& buy = Press(world, card, "Buy", {0, -100}, {200, 64}, "button", "EQUIP",
                                    [&hand, action = buys[i]] { (hand.*action)(); });
        *captions[i] = buy.gameObject().Find("Text")->GetComponent<engine::Text>();
        // The coin is a child of the button, left of its centre, and starts hidden; priceCoins
        // keeps it under the card's index so that it can be shown later.
        GameObject& coin = Picture(world, buy.gameObject(), "Coin", {-68, 0}, {36, 36}, "coin").gameObject();
        coin.SetActive(false);
        hand.priceCoins[i] = &coin;
    }
    Press(world, board, "Close", {0, -195}, {200, 60}, "button", "CLOSE",
          [&screen] { screen.HideHandGuns(); });
    // Hidden only after everything in it is wired; the screen holds the pointer that brings it
    // back.
    panel.SetActive(false);
    screen.handGunObj = &panel;
}

void StorePanel(World& world, GameObject& canvas, WeaponSelection& screen) {
    GameObject& panel = Picture(world, canvas, "StorePanel", {0, 0}, kFullScreen, "", kDim).gameObject();
    GameObject& board = Picture(world, panel, "Board", {0, 0}, kCoinStoreBoard, "panel", kBoard).gameObject();
    // Placed from the board's own height, 45 below its top edge, so the title follows if
    // kCoinStoreBoard changes.
    Label(world, board, "Title", {0, kCoinStoreBoard.y / 2 - 45}, {400, 60}, "COIN STORE", 40);
    // The store's contents are built elsewhere; closing goes through the screen, which also opened
    // it from the "+" button.
    BuildCoinStore(world, board, [&screen] { screen.CloseStore(); });
    panel.SetActive(false);
    screen.StoreObj = &panel;
}

}  // namespace

WeaponCounts WeaponCountsOf(const WeaponContent& weapons) {
    return {static_cast<int>(weapons.primary.size()), static_cast<int>(weapons.secondary.size()),
            static_cast<int>(weapons.melee.size())};
}

// Creates the component first, since nearly every later step stores a pointer in it or captures
// it, then lays out the canvas from back to front.
void BuildWeaponSelectionScene(World& world, const WeaponContent& weapons) {
    WeaponSelection& screen = world.CreateObject("WeaponSelection").AddComponent<WeaponSelection>();
    GameObject& turntable = world.CreateObject("Turntable");
    turntable.transform().SetLocalPosition(kTurntable);
    screen.WeaponParent = &turntable.transform();

    GameObject& canvas = uibuild::Canvas(world, "Canvas");
    Label(world, canvas, "Title", {0, 320}, {600, 70}, "ARMOURY", 48);
    GameObject& coins = Picture(world, canvas, "Coins", {450, 320}, {260, 60}, "coins-box").gameObject();
    // Between the pill's coin and its "+".
    screen.MoneyText = &Label(world, coins, "Money", {-3, 0}, {140, 50}, "0", 30);
    Press(world, coins, "Add", {100, 0}, {50, 50}, "btn-add", "+", [&screen] { screen.ShowStore(); });
    Tabs(world, canvas, screen);

    // The three calls differ only in the lists they fill; model, panel and price of a weapon end
    // up at the same index.
    Category(world, turntable, canvas, weapons.primary, WeaponKind::Primary, "Primary", screen.pWeapons,
             screen.pSpecs, screen.PrimaryPrices);
    Category(world, turntable, canvas, weapons.secondary, WeaponKind::Secondary, "Secondary", screen.sWeapons,
             screen.sSpecs, screen.SecPrices);
    Category(world, turntable, canvas, weapons.melee, WeaponKind::Melee, "Melee", screen.mWeapons,
             screen.mSpecs, screen.MeleePrices);
    // Names are added in the order Category used, so pGunNames[i] belongs to pWeapons[i], and
    // likewise for the other two categories.
    for (const auto& [list, names] :
         {std::pair{&weapons.primary, &screen.pGunNames}, std::pair{&weapons.secondary, &screen.sGunNames},
          std::pair{&weapons.melee, &screen.mGunNames}}) {
        for (const WeaponSpec& gun : *list)
            names->push_back(gun.name);
    }

    // The turntable seen in the middle, between the paging arrows, on every tab.
    Node(world, canvas, "Showcase", {0, 25}, {360, 200}).AddComponent<engine::ModelView>().subject =
        &turntable;
    screen.gunNameTxt = &Label(world, canvas, "GunName", {0, 160}, {700, 60}, "", 40);
    screen.prevBtn = &Press(world, canvas, "Prev", {-230, 20}, {90, 90}, "btn-prev", "<", [&screen] {
                          screen.prev();
                      }).gameObject();
    screen.nextBtn = &Press(world, canvas, "Next", {230, 20}, {90, 90}, "btn-next", ">", [&screen] {
                          screen.next();
                      }).gameObject();

    // The price plate: a padlock, then the price in coins, the watch caption under them.
    GameObject& lock = Picture(world, canvas, "Lock", {0, -130}, {340, 124}, "panel", kBoard).gameObject();
    screen.Lock = &lock;
    Picture(world, lock, "Padlock", {-130, 24}, {48, 48}, "lock");
    Picture(world, lock, "Coin", {-72, 24}, {40, 40}, "coin");
    screen.Price = &Label(world, lock, "Price", {28, 24}, {150, 50}, "", 34);
    screen.Price->alignment = engine::Text::Align::Left;
    WatchToUnlockWeapon& watch = lock.AddComponent<WatchToUnlockWeapon>();
    watch.TotalViews = kVideosForAWeapon;
    watch.WatchText = &Label(world, lock, "Watch", {0, -30}, {300, 56}, "", 20);
    // In the plate's place on an owned weapon: whether it is the one taken.
    screen.selectedMark =
        &Picture(world, canvas, "Selected", {0, -130}, {340, 70}, "panel", kSelectedMark).gameObject();
    Label(world, *screen.selectedMark, "Text", {0, 0}, {320, 60}, "SELECTED", 30);
    // This mark, the selected mark and the price plate share the centre {0, -130}, and nothing
    // here hides any of them, so the component has to choose which one is seen.
    screen.ownedMark = &Picture(world, canvas, "Owned", {0, -130}, {400, 70}, "panel", kBoard).gameObject();
    screen.ownedText = &Label(world, *screen.ownedMark, "Text", {0, 0}, {380, 60}, "", 20);

    engine::Button& buy = Press(world, canvas, "Buy", {0, -250}, {260, 80}, "button", "Buy",
                                [&screen] { screen.BuyButtonAction(); });
    screen.buyBtn = &buy.gameObject();
    // Works because the caption passed to Press is not empty; without one there would be no "Text"
    // child to find.
    screen.ButtonText = buy.gameObject().Find("Text")->GetComponent<engine::Text>();
    screen.continueBtn =
        &Press(world, canvas, "Continue", {470, -290}, {280, 80}, "btn-play", "CONTINUE", [&screen] {
             screen.Continue();
         }).gameObject();
    Press(world, canvas, "Menu", {-540, -290}, {160, 70}, "button", "MENU", [&screen] { screen.GotoMenu(); });

    // Both panels come after the rest of the canvas so that they are drawn over it, dimming the
    // page behind them. Moving them up would put later buttons on top of an open panel.
    HandGunPanel(world, canvas, screen, weapons.secondary);
    StorePanel(world, canvas, screen);
}
