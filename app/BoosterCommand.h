// The script's booster command (a press of an in-play booster button, as a finger makes it) and the
// store's boosters of a start with --boosters.
#pragma once

#include <string>

namespace app {

/// Presses the in-play booster button "bomb", "fire" or "rainbow" with a touch at its centre; true
/// when its booster is then armed on the ready bubble, false when the button refused the press (busy
/// board, no booster left: that opens the purchase dialog) or the name is unknown.
bool useBooster(const std::string& name);

/// Puts `count` boosters of each in-play button's kind in the player's store, as buying them does, and
/// commits it; for a start with boosters (--boosters), after the first run's grant and before play.
void stockBoosters(int count);

} // namespace app
