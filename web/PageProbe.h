#pragma once

namespace engine {
class World;
}

namespace web {

// The world the page shows, for the page's probe: the browser tests ask it
// where a button sits and which screen is up, as a player sees them.
void ShowWorld(engine::World& world);

}  // namespace web
