#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class TweenSystem;
}  // namespace engine

namespace desktop {

class UiDrawList;

// How the shown widgets lie against each other, as a player sees and touches
// them. The elements are the widgets of the draw list that show something (a
// picture or a text not wholly transparent) or are a button's own widget; the
// marks on the view, widgets of no size and widgets on their way somewhere
// (moved, grown or faded by `tweens`, or under one that is: a popup springing
// in, a banner's titles dropping in) are no element: the layout is the one
// things come to rest in. A shown element that covers the whole
// canvas is a backdrop (a popup's dimmer): whatever is drawn before the last
// one is hidden under it on purpose and left out, the backdrop too.
//
// The faults, one line each:
// - two elements overlap where neither belongs to the other (is its
//   ancestor in the scene), however little, unless the later one lies wholly
//   on the earlier (a caption on a sheet it is no child of);
// - an element sticks out of an element it belongs to (a label out of its
//   button, a button out of its panel), or out of the canvas;
// - a pressable button that a pointer at its centre does not press.
std::vector<std::string> LayoutFaults(const UiDrawList& list, const engine::TweenSystem& tweens);

// Why a pointer at the centre of the button at `object` does not press it;
// empty when it does.
std::string HitProblem(const UiDrawList& list, const engine::GameObject& object);

}  // namespace desktop
