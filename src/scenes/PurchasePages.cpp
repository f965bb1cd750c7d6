/*
 * Builds the objects through which the player buys: the purchase controller filled from the
 * catalogue, two offer pages and the contents of a coin store's board. The offer pages share one
 * template, which lays out a full-price form and a discount form on the same panel and wires the
 * buttons to the page component. Buttons carry a product's position or type rather than its store
 * id, so the controller's lists must keep the catalogue's order. The controller and the offer
 * pages are marked to outlive scene changes, while a coin store belongs to the board it is given.
 */
#include "scenes/PurchasePages.h"

#include <optional>
#include <string>

#include "frontend/CoinBalance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "progress/ProductEffects.h"
#include "scenes/ProductContent.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuild.h"
#include "store/BuyItem.h"
#include "store/GetPrice.h"
#include "store/InAppController.h"
#include "store/InAppPopBuyItem.h"
#include "store/LevelsInAppPage.h"
#include "store/UpgradesInAppPage.h"

namespace {

using namespace uibuild;

using Type = InAppPopBuyItem::InAppType;

constexpr int kOfferOrder = 700;              // with the kit's other popups, over every page
constexpr Color kFaded{0.7f, 0.7f, 0.7f, 1};  // the crossed-out full price
constexpr Color kRow{0.2f, 0.26f, 0.3f, 1};   // the no-ads row, lighter than the board it sits on

// A coin pack's caption: "15,000 COINS" for 15000.
std::string PackCaption(int coins) {
    const std::string digits = std::to_string(coins);
    std::string caption;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 15000 that is index 2, with three left. The test on `i` keeps 100000 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) caption += ',';
        caption += digits[i];
    }
    return caption + " COINS";
}

// The texts a page shows; the missions page writes its descriptions itself when it opens.
struct OfferTexts {
    const char* title;
    const char* unlockAllDesc;
    const char* discountDesc;
};

// A buy button of an offer page; its caption "Text" is its price label.
GameObject& OfferButton(World& world, GameObject& form, Vec2 position, Type type, bool showPrice) {
    // Made without an action at first: the item it calls is a component of the button's own
    // object, so it can only be added afterwards.
    engine::Button& button = Press(world, form, "Buy", position, {300, 80}, "btn-play", "BUY", {});
    InAppPopBuyItem& item = button.gameObject().AddComponent<InAppPopBuyItem>();
    item.TypeOfProduct = type;
    item.ShowPrice = showPrice;
    button.AddListener([&item] { item.Clicked(); });
    return button.gameObject();
}

// Where the two products a page sells sit among the non-consumables.
struct OfferProducts {
    int full;
    int discount;
};

// A plain price label of a non-consumable product: it shows the saved price each time it is shown.
void SavedPrice(engine::Text& label, int index) {
    GetPrice& price = label.gameObject().AddComponent<GetPrice>();
    price.IsNonConsumable = true;
    price.Index = index;
}

// The page's root canvas with its panel, the two forms and the close button, filled into `page`.
template <class Page>
Page& BuildOffer(World& world, const char* name, const OfferTexts& texts, Type full, Type discount,
                 const std::optional<OfferProducts>& products) {
    // `Page` can be any component with the fields set below and with OpenDiscountPop and Close;
    // the template asks for no common base.
    GameObject& root = uibuild::Canvas(world, name, kOfferOrder);
    root.AddComponent<engine::Image>().color = kDim;
    world.DontDestroyOnLoad(root);
    // The page sits on the root and is added before the buttons, whose actions hold a reference to
    // it.
    Page& page = root.AddComponent<Page>();
    GameObject& panel = Picture(world, root, "PopUp", {0, 0}, {700, 460}, "panel").gameObject();
    page.PopUp = &panel;
    Label(world, panel, "Title", {0, 170}, {520, 70}, texts.title, 40);

    GameObject& unlockAll = uibuild::Node(world, panel, "UnlockAllPop", {0, -20}, {700, 340});
    page.UnlockAllPop = &unlockAll;
    page.UnlockAllDesc = &Label(world, unlockAll, "Desc", {0, 90}, {620, 80}, texts.unlockAllDesc, 30);
    // This button shows the price itself; the discount form's button does not, as that form has
    // labels for the old and the new price.
    OfferButton(world, unlockAll, {0, -30}, full, true);
    // Turning the full price down offers the discount.
    Press(world, unlockAll, "NoThanks", {0, -120}, {240, 56}, "button", "NO, THANKS",
          [&page] { page.OpenDiscountPop(); });

    GameObject& discountForm = uibuild::Node(world, panel, "DiscountPop", {0, -20}, {700, 340});
    page.DiscountPop = &discountForm;
    page.DiscountDesc = &Label(world, discountForm, "Desc", {0, 90}, {620, 80}, texts.discountDesc, 30);
    page.OriginalPrice = &Label(world, discountForm, "OriginalPrice", {-120, 20}, {200, 50}, "", 30);
    page.OriginalPrice->color = kFaded;
    page.DiscountPrice = &Label(world, discountForm, "DiscountPrice", {120, 20}, {200, 50}, "", 36);
    // Without a catalogue there are no positions to look prices up by, so both labels are left
    // blank here.
    if (products) {
        SavedPrice(*page.OriginalPrice, products->full);
        SavedPrice(*page.DiscountPrice, products->discount);
    }
    OfferButton(world, discountForm, {0, -80}, discount, false);

    // A child of the panel and not of a form, so it serves both.
    page.CloseBtn = &Press(world, panel, "Close", {310, 190}, {60, 60}, "btn-close", "X", [&page] {
                         page.Close();
                     }).gameObject();
    return page;
}

}  // namespace

void BuildInAppController(World& world, const SceneServices& services) {
    GameObject& object = world.CreateObject("InAppController");
    world.DontDestroyOnLoad(object);
    InAppController& controller = object.AddComponent<InAppController>();
    // Set before the catalogue check, so the controller exists with its service even when it has
    // nothing to sell.
    controller.service = services.purchases;
    if (!services.products) {
        engine::Log::Error("boot scene: no product catalogue; the purchase controller sells nothing");
        return;
    }
    const ProductContent& products = *services.products;
    // The four indexes are positions in NonConsumableProducts, so lists and indexes have to come
    // from the same catalogue.
    controller.ConsumableProducts = products.consumable;
    controller.NonConsumableProducts = products.nonConsumable;
    controller.UnlockAllLevelsIndex = products.unlockAllLevelsIndex;
    controller.LevelsDiscountIndex = products.levelsDiscountIndex;
    controller.UnlockAllUpgradesIndex = products.unlockAllUpgradesIndex;
    controller.UpgradesDiscountIndex = products.upgradesDiscountIndex;
}

void BuildPurchasePages(World& world, const SceneServices& services) {
    std::optional<OfferProducts> levels;
    std::optional<OfferProducts> upgrades;
    if (const ProductContent* catalogue = services.products) {
        levels = OfferProducts{catalogue->unlockAllLevelsIndex, catalogue->levelsDiscountIndex};
        upgrades = OfferProducts{catalogue->unlockAllUpgradesIndex, catalogue->upgradesDiscountIndex};
    }
    BuildOffer<LevelsInAppPage>(world, "LevelsInAppPage", {"ALL MISSIONS", "", ""}, Type::UnlockAllLevelsType,
                                Type::UnlockAllLevelsDiscountType, levels);
    BuildOffer<UpgradesInAppPage>(
        world, "UpgradesInAppPage",
        {"THE WHOLE ARMOURY", "Unlock Every Weapon And Play Ad-Free!", "Every Weapon at 50% Off"},
        Type::UnlockAllUpgradsType, Type::UnlockAllUpgradesDiscountType, upgrades);
}

CoinBalance& BuildCoinCounter(World& world, GameObject& parent, const char* name, Vec2 position, Vec2 size,
                              GameObject& gainParent, const char* gainName, Vec2 gainPosition) {
    GameObject& counter = Picture(world, parent, name, position, size, "coins-box").gameObject();
    // The text's box and type scale with the pill: at 200 by 48 the box is 137.6 wide and moved
    // 21.6 to the right, and the type is 25 after truncation.
    CoinBalance& coins = counter.AddComponent<CoinBalance>();
    // Right of the pill's coin.
    coins.balanceText = &Label(world, counter, "Money", {size.y * 0.45f, 0},
                               {size.x - size.y * 1.3f, size.y - 4}, "0", static_cast<int>(size.y * 0.54f));
    // Parented apart from the counter, so the gain can be placed elsewhere and hidden without
    // hiding the balance.
    coins.gainText = &Label(world, gainParent, gainName, gainPosition, {300, 36}, "", 26);
    coins.gainText->color = kGold;
    coins.gain = &coins.gainText->gameObject();
    coins.gain->SetActive(false);
    return coins;
}

// Each pack's button carries the price caption, "BUY" until the store has told us more.
void BuildCoinStore(World& world, GameObject& board, std::function<void()> close) {
    // Half the height, 270: measured from the board's centre, the counter sits at 225 and the
    // close button at -215.
    constexpr float kTop = kCoinStoreBoard.y / 2;
    BuildCoinCounter(world, board, "Balance", {330, kTop - 45}, {200, 48}, board, "Gain", {0, -75});

    const auto& packs = progress::products::kCoinPacks;
    // Five packs stand at x -340, -170, 0, 170 and 340; with a width of 160 they reach 420 to each
    // side, inside the board's 450.
    for (int i = 0; i < static_cast<int>(packs.size()); ++i) {
        GameObject& pack =
            Picture(world, board, "Pack" + std::to_string(i + 1), {-340.0f + 170 * i, 55}, {160, 220}, "pack")
                .gameObject();
        Label(world, pack, "Coins", {0, 60}, {150, 60}, PackCaption(packs[static_cast<size_t>(i)]), 22);
        engine::Button& buy = Press(world, pack, "Buy", {0, -70}, {130, 56}, "button", "BUY", {});
        BuyItem& item = buy.gameObject().AddComponent<BuyItem>();
        // The index counts both in kCoinPacks and in the consumable ids, so the amount in the
        // caption and the product bought agree only while the two share an order.
        item.Index = i;
        item.inAppCategory = BuyItem::InAppCategory::Consumable;
        // Reads the index when pressed, through a reference to the component on the same button.
        buy.AddListener([&item] { item.BuyClicked(item.Index); });
    }
    // The no-ads product, first of the non-consumables; unpressable once owned.
    GameObject& noAds = Picture(world, board, "NoAds", {0, -135}, {440, 70}, "panel", kRow).gameObject();
    Label(world, noAds, "Caption", {-100, 0}, {200, 60}, "NO ADS", 26);
    engine::Button& buy = Press(world, noAds, "Buy", {120, 0}, {150, 56}, "button", "BUY", {});
    BuyItem& item = buy.gameObject().AddComponent<BuyItem>();
    item.Index = progress::products::kNoAds;
    item.inAppCategory = BuyItem::InAppCategory::NonConsumable;
    buy.AddListener([&item] { item.BuyClicked(item.Index); });

    Press(world, board, "Close", {0, -kTop + 55}, {200, 60}, "button", "CLOSE", std::move(close));
}
