/*
 * Tests the bar that offers one social network at a time. Build() makes a hidden bar; a test then
 * sets the "used" keys and the saved type, opens the bar through the manager and reads which
 * button is visible. The saved type is the 1-based number of the network last offered, and the
 * search for the next starts just after it.
 */
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "progress/Keys.h"
#include "store/SocialBtnsController.h"

namespace adstest {
namespace {

// The order matters: kUsed, the button array in Build() and SearchCase::used share these
// positions, and the saved type is the position plus one.
constexpr const char* kNames[] = {"Facebook", "Youtube", "Twitter", "Instagram"};
const progress::TextKey* const kUsed[] = {&progress::FacebookUsed, &progress::YoutubeUsed,
                                          &progress::TwitterUsed, &progress::InstagramUsed};

// The bar with its four buttons as a scene builds it, then hidden so that each test opens it.
class SocialBar : public AdsTest {
protected:
    void Build() {
        StartRun([this](AdsRun& r) {
            bar = &r.world.CreateObject("SocialBtns");
            social = &bar->AddComponent<SocialBtnsController>();
            // Holds the addresses of the controller's fields, so the loop below fills the fields
            // themselves.
            engine::GameObject** buttons[] = {&social->FacebookBtn, &social->YoutubeBtn, &social->TwitterBtn,
                                              &social->InstagramBtn};
            for (int i = 0; i < 4; ++i)
                *buttons[i] = &r.world.CreateObject(kNames[i], bar);
            social->TwitterCoinsTxt = &r.world.CreateObject("TwitterCoins", bar).AddComponent<engine::Text>();
            social->TwitterRewardCoins = 75;
        });
        // Tests change the saved keys after this and before ShowSocialBtns(), which is when the
        // bar chooses its button.
        run->manager->HideSocialBtns();
    }
    // The one button shown, or "" for none.
    std::string Offered() const {
        // Joins the names of all visible buttons, so two at once would give "FacebookTwitter" and
        // match no expected value.
        std::string shown;
        for (const char* name : kNames) {
            const engine::GameObject* o = bar->Find(name);
            if (o && o->activeInHierarchy()) shown += name;
        }
        return shown;
    }

    engine::GameObject* bar = nullptr;
    SocialBtnsController* social = nullptr;
};

struct SearchCase {
    const char* name;
    std::vector<bool> used;  // Facebook, YouTube, Twitter, Instagram
    int savedType;
    const char* offered;
    int savedAfter;
};

class SocialBarSearch : public SocialBar, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SocialBarSearch, OpeningOffersTheNextUnvisitedNetwork) {
    const SearchCase& c = GetParam();
    Build();
    for (int i = 0; i < 4; ++i)
        progress::Set(store, *kUsed[i], c.used[static_cast<size_t>(i)] ? progress::True : progress::False);
    progress::Set(store, progress::ScocialBtnType, c.savedType);

    run->manager->ShowSocialBtns();

    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_EQ(Offered(), c.offered);
    // Converted to std::string so that the text is compared and not the pointer.
    EXPECT_EQ(social->IsFoundPossibility, std::string(c.offered) != "");
    EXPECT_EQ(progress::Get(store, progress::ScocialBtnType), c.savedAfter);
}

// From saved type 3 with only Facebook unused, the search passes 4, which is used, wraps to 1 and
// saves 1. From 1 with nothing used it takes 2, Youtube. When all are used, no button shows and
// the saved type stays as it was. The out-of-range -7 starts again at Facebook.
INSTANTIATE_TEST_SUITE_P(
    SocialBtnsCases, SocialBarSearch,
    ::testing::Values(SearchCase{"OnlyTwitterLeft", {true, true, false, true}, 0, "Twitter", 3},
                      SearchCase{"AllUsed", {true, true, true, true}, 2, "", 2},
                      SearchCase{"AfterInstagram", {false, false, false, false}, 4, "Facebook", 1},
                      SearchCase{"NoneUsed", {false, false, false, false}, 1, "Youtube", 2},
                      SearchCase{"WrapsPastInstagram", {false, true, true, true}, 3, "Facebook", 1},
                      SearchCase{"StrangeSavedType", {false, false, false, false}, -7, "Facebook", 1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(SocialBar, ClickingVisitsTheNetworkAndOffersTheNext) {
    Build();
    // Saved type 2 makes the next candidate 3, Twitter.
    progress::Set(store, progress::ScocialBtnType, 2);
    run->manager->ShowSocialBtns();
    ASSERT_EQ(Offered(), "Twitter");
    EXPECT_EQ(social->TwitterCoinsTxt->text, "75");

    social->TwitterBtnClick();

    EXPECT_EQ(progress::Get(store, progress::TwitterUsed), progress::True);
    // The click alone moves the bar on to the next network, without closing and reopening it.
    EXPECT_EQ(Offered(), "Instagram");
    run->manager->HideSocialBtns();
    EXPECT_FALSE(bar->activeInHierarchy());
}

}  // namespace
}  // namespace adstest
