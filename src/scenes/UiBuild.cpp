/*
 * Builds screen objects in layers: Node makes the placed object, Picture and Label each add a
 * widget to one, and Press makes a button out of a Picture and a Label. The widget is returned
 * rather than the object, so a caller can go on setting its fields and reach the object through
 * gameObject().
 */
#include "scenes/UiBuild.h"

namespace uibuild {

engine::GameObject& Canvas(engine::World& world, std::string name, int sortingOrder) {
    engine::GameObject& o = world.CreateObject(std::move(name));
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<engine::RectTransform>(engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight});
    return o;
}

engine::GameObject& Node(engine::World& world, engine::GameObject& parent, std::string name,
                         engine::Vec2 position, engine::Vec2 size) {
    return engine::CreateUiObject(world, parent, std::move(name), position, size);
}

engine::Image& Picture(engine::World& world, engine::GameObject& parent, std::string name,
                       engine::Vec2 position, engine::Vec2 size, std::string sprite, engine::Color color) {
    engine::GameObject& o = Node(world, parent, std::move(name), position, size);
    engine::Image& image = o.AddComponent<engine::Image>(std::move(sprite));
    image.color = color;
    return image;
}

engine::Text& Label(engine::World& world, engine::GameObject& parent, std::string name, engine::Vec2 position,
                    engine::Vec2 size, std::string text, int fontSize) {
    engine::GameObject& o = Node(world, parent, std::move(name), position, size);
    engine::Text& label = o.AddComponent<engine::Text>(std::move(text));
    label.fontSize = fontSize;
    return label;
}

engine::Button& Press(engine::World& world, engine::GameObject& parent, std::string name,
                      engine::Vec2 position, engine::Vec2 size, std::string sprite, std::string caption,
                      std::function<void()> onClick) {
    engine::Image& image = Picture(world, parent, std::move(name), position, size, std::move(sprite));
    engine::GameObject& o = image.gameObject();
    // The caption fills the button's own rectangle. Callers look it up by the name "Text", which
    // finds a child only if the caption was not empty.
    if (!caption.empty()) Label(world, o, "Text", {0, 0}, size, std::move(caption));
    // The button sits on the same object as its image, so switching that object off takes both
    // away.
    engine::Button& button = o.AddComponent<engine::Button>();
    // An empty function is not registered, so a click never tries to call it.
    if (onClick) button.AddListener(std::move(onClick));
    return button;
}

}  // namespace uibuild
