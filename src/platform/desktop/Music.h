#pragma once

#include <string>
#include <vector>

#include "platform/desktop/Mixer.h"

namespace desktop {

// The game's music, made from its scores rather than read from files: a
// chord progression with a pad, a bass line, a plucked figure, a tune and a
// beat, of a minute and more, that loops without a seam.
const std::vector<std::string>& MusicNames();  // "menu", "desert", "frozen", "hive"
// The piece called `name`, mono at 22050 Hz; empty for a name without a score.
Pcm Compose(const std::string& name);

}  // namespace desktop
