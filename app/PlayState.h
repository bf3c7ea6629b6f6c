// Where the headless runner finds the game in play, and the names it gives the in-play boosters.
#pragma once

#include "GameLayer.h"

class MapLayer;

namespace app {

/// The play scene's board, or null when the running scene is not the play scene.
MapLayer* runningBoard();

/// Booster names of the script and the dump, by in-play button (bomb, fireball, rainbow).
inline constexpr const char* kButtonBoosters[GameLayer::kSkillButtons] = {"bomb", "fire", "rainbow"};

} // namespace app
