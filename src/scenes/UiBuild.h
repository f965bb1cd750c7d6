#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

// Small helpers for wiring screen objects the way a scene editor would: a
// named object under a parent, placed on the 1280 x 720 canvas (origin at the
// centre, y up), with the widget it shows.
namespace uibuild {

// What every scene builder names: the engine's types it wires, and the look its screens share.
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

inline constexpr Vec2 kFullScreen{engine::kCanvasWidth, engine::kCanvasHeight};
inline constexpr Color kDim{0, 0, 0, 0.6f};                // behind a popup, the page under it stays visible
inline constexpr Color kBoard{0.05f, 0.08f, 0.1f, 0.92f};  // the boards that carry a screen's texts
inline constexpr Color kGold{1, 0.85f, 0.35f, 1};          // coins coming in

engine::GameObject& Canvas(engine::World& world, std::string name, int sortingOrder = 0);
// A plain object with a rectangle: a panel or group.
engine::GameObject& Node(engine::World& world, engine::GameObject& parent, std::string name,
                         engine::Vec2 position, engine::Vec2 size);
engine::Image& Picture(engine::World& world, engine::GameObject& parent, std::string name,
                       engine::Vec2 position, engine::Vec2 size, std::string sprite,
                       engine::Color color = engine::Color::White());
engine::Text& Label(engine::World& world, engine::GameObject& parent, std::string name, engine::Vec2 position,
                    engine::Vec2 size, std::string text, int fontSize = 28);
// A button with an image and, when `caption` is not empty, a child label "Text".
engine::Button& Press(engine::World& world, engine::GameObject& parent, std::string name,
                      engine::Vec2 position, engine::Vec2 size, std::string sprite, std::string caption,
                      std::function<void()> onClick);

}  // namespace uibuild
