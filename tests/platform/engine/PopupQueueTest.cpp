/*
 * Checks that popups asked for through the PopupQueue of a world show one at a time, in the order
 * of asking. Each popup starts inactive, and the queue calls the given function when its turn
 * comes. Turning a popup off, destroying it or letting its delay run out without its showing
 * passes the turn on, and a waiting one can be cancelled.
 */
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PopupQueue.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::PopupQueue;

class PopupQueueTest : public WorldTest {
protected:
    // Made inactive, so that being active later means the queue has opened it.
    GameObject& Popup(const std::string& name) {
        GameObject& popup = world.CreateObject(name);
        popup.SetActive(false);
        return popup;
    }
    // Asks for `popup`, which shows at once when its turn comes.
    void Ask(GameObject& popup, float showsAfter = 0) {
        PopupQueue::Of(world).Open(
            popup, [&popup] { popup.SetActive(true); }, showsAfter);
    }
    // Lists the active popups in the order of the arguments, not in the order they were shown.
    std::vector<std::string> Shown(std::initializer_list<GameObject*> popups) {
        std::vector<std::string> names;
        for (GameObject* popup : popups)
            if (popup->activeSelf()) names.push_back(popup->name);
        return names;
    }
};

TEST_F(PopupQueueTest, EachPopupWaitsForTheOnesAskedForBeforeItAndOpensTheMomentTheyClose) {
    GameObject &ad = Popup("Ad"), &signIn = Popup("SignIn"), &offer = Popup("Offer");
    Ask(ad);
    Ask(signIn);
    Ask(offer);
    Ask(signIn);  // asked again while waiting: keeps its place
    EXPECT_EQ(Shown({&ad, &signIn, &offer}), std::vector<std::string>{"Ad"});
    Frames(3);
    EXPECT_EQ(Shown({&ad, &signIn, &offer}), std::vector<std::string>{"Ad"});
    // Turning the popup off passes the turn on inside this call, without a frame being run.
    ad.SetActive(false);
    EXPECT_EQ(Shown({&ad, &signIn, &offer}), std::vector<std::string>{"SignIn"}) << "no frame in between";
    world.Destroy(signIn);
    // After a destroy, unlike SetActive(false), the test runs a frame before it expects the next
    // popup. The destroyed one is left out of the lists from here on.
    Frames(1);
    EXPECT_EQ(Shown({&ad, &offer}), std::vector<std::string>{"Offer"});
    offer.SetActive(false);
    Ask(ad);
    EXPECT_EQ(Shown({&ad, &offer}), std::vector<std::string>{"Ad"}) << "nothing up: at once";
}

TEST_F(PopupQueueTest, APopupThatShowsAfterADelayHoldsItsPlaceForThatLongOnly) {
    GameObject &late = Popup("Late"), &next = Popup("Next");
    // The opening function shows nothing, so the queue can go by the delay of 1 second alone.
    PopupQueue::Of(world).Open(
        late, [] {}, 1);  // its own timer would show it
    Ask(next);
    Frames(60);
    EXPECT_FALSE(next.activeSelf()) << "a second into the first one's delay";
    // The delay has run out by now with the first popup still inactive, so it loses its place.
    Frames(60);
    EXPECT_TRUE(next.activeSelf()) << "the first one never showed: the next one's turn";
}

TEST_F(PopupQueueTest, AWaitingPopupThatIsNoLongerWantedLeavesTheQueue) {
    GameObject &first = Popup("First"), &dropped = Popup("Dropped"), &last = Popup("Last");
    Ask(first);
    Ask(dropped);
    Ask(last);
    EXPECT_TRUE(PopupQueue::Of(world).IsWaiting(dropped));
    // Takes one popup out of the middle; when the first closes, the turn goes straight to the
    // last.
    PopupQueue::Of(world).Cancel(dropped);
    first.SetActive(false);
    EXPECT_EQ(Shown({&first, &dropped, &last}), std::vector<std::string>{"Last"});
}

}  // namespace
}  // namespace enginetest
