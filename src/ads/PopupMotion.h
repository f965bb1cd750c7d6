#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

// How the kit's popups come in: the panel springs down into its place, and the
// close button grows in once the offer has been seen. A null object is left alone.
namespace popup {

// Puts `panel` at its place, then moves it in from 1000 local units above over 0.4 s.
void SpringIn(engine::World& world, engine::GameObject* panel);
// Grows `button` in from nothing over `time` seconds, after `delay` seconds.
void GrowIn(engine::World& world, engine::GameObject* button, float time, float delay);

}  // namespace popup
