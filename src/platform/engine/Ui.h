#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Screen-space widgets. A Canvas marks the root of a UI tree; its units are a
// fixed reference of 1280 x 720 with the origin at the centre and y up, scaled
// to the real screen by the front end. A widget's rectangle is its object's
// local position (centre) and scale plus the size held by its RectTransform.

inline constexpr float kCanvasWidth = 1280;
inline constexpr float kCanvasHeight = 720;

class Canvas : public Component {
public:
    int sortingOrder = 0;  // higher canvases are drawn over lower ones
};

struct Rect {
    float x = 0, y = 0;           // centre, canvas units
    float width = 0, height = 0;  // canvas units, scale applied
    // A mirrored widget has a negative size; it is hit all the same.
    bool Contains(Vec2 p) const {
        float hw = std::fabs(width) / 2, hh = std::fabs(height) / 2;
        return p.x >= x - hw && p.x <= x + hw && p.y >= y - hh && p.y <= y + hh;
    }
};

class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(Vec2 size) : size(size) {}

    Vec2 size{100, 100};  // canvas units before scaling

    // The rectangle on the canvas: parents' positions and scales applied.
    Rect CanvasRect() const;
};

// A new object named `name` under `parent`, with a rectangle of `size` centred at `position`.
GameObject& CreateUiObject(World& world, GameObject& parent, std::string name, Vec2 position, Vec2 size);

// Pixels of a downloaded or generated picture, RGBA8 rows from the top. A
// downloaded picture comes with its size and stays encoded until something
// first asks for its pixels, which a game without a window never does.
struct Texture {
    Texture() = default;
    Texture(int width, int height, std::vector<unsigned char> pixels = {})
        : width(width), height(height), pixels(std::move(pixels)) {}

    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;     // empty while `decode` is set
    std::function<void(Texture&)> decode;  // fills `pixels`; run once by Decoded()

    const std::vector<unsigned char>& Decoded();
    bool empty() const { return width == 0 || height == 0; }
};

class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string text) : text(std::move(text)) {}

    std::string text;
    int fontSize = 28;
    Color color = Color::White();
    enum class Align { Left, Center, Right } alignment = Align::Center;
};

class Image : public Component {
public:
    Image() = default;
    explicit Image(std::string sprite) : sprite(std::move(sprite)) {}

    std::string sprite;                // name of a sprite in the game's atlas; empty for a plain rectangle
    std::shared_ptr<Texture> texture;  // a downloaded picture, drawn instead of the sprite
    Color color = Color::White();      // tint; a is the alpha
    float fillAmount = 1;              // 0..1, horizontal fill from the left
};

// A pressable widget. The front end (or a script) presses it: pointer down,
// pointer up, then the click. Handlers run in the order added; none runs
// unless the button is pressable.
class Button : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> onClick) { clickHandlers_.push_back(std::move(onClick)); }
    void AddPointerDownListener(std::function<void()> onDown) { downHandlers_.push_back(std::move(onDown)); }
    void AddPointerUpListener(std::function<void()> onUp) { upHandlers_.push_back(std::move(onUp)); }
    void RemoveAllListeners() {
        clickHandlers_.clear();
        downHandlers_.clear();
        upHandlers_.clear();
    }
    // Whether a press reaches the handlers: interactable and shown.
    bool Pressable() const { return interactable && isActiveAndEnabled(); }
    // A whole press: down, up, click. Returns whether it reached the handlers.
    bool Press();
    // Half a press, for held buttons (fire): the finger goes down, later up.
    bool PointerDown();
    bool PointerUp();
    // The end of a pointer's press: up, then the click when it was let go over
    // the button. Returns whether the click reached the handlers.
    bool Release(bool overButton);
    bool held() const { return held_; }

private:
    static void Run(const std::vector<std::function<void()>>& handlers);

    std::vector<std::function<void()>> downHandlers_;
    std::vector<std::function<void()>> upHandlers_;
    std::vector<std::function<void()>> clickHandlers_;
    bool held_ = false;
};

// A panel of buttons that asks for the pointer while it shows (a prompt, an
// offer, a stopped game's menu): a desktop's mouse, otherwise the player's
// eyes and trigger in a mission, is a pointer over it until it goes.
// The input counts those shown, so that asking costs nothing each frame.
class PointerPanel : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Marks drawn on the view itself rather than laid out on the screen: the
// cross-hair, the flash of a blow, the enemy indicators. A pointer passes
// through this object and everything under it to whatever lies beneath, and
// they take no place in the screen's layout.
class ViewOverlay : public Component {};

// The keys of a desktop that press a button as a finger would, held for as
// long as the key is: the scene's binding for players at a keyboard. Keys are
// named as printed on them ("Space", "C", "Escape"), the mouse's buttons
// "Mouse Left" and "Mouse Right", and a notch of its wheel "Wheel Up" or
// "Wheel Down".
class KeyBinding : public Component {
public:
    KeyBinding() = default;
    explicit KeyBinding(std::vector<std::string> keys) : keys(std::move(keys)) {}

    std::vector<std::string> keys;
};

}  // namespace engine
