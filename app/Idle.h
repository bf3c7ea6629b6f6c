// The script player's idle test: whether the running game waits for the player.
#pragma once

namespace app {

/// True when nothing in the game is waiting to happen (the script player's wait_idle): no scene switch
/// pending, the menu scene loaded, and in play, a release would fire (or the level's outcome is decided
/// and everything has settled).
bool isIdle();

/// True when it is the player's turn (the script player's wait_turn): in play, a release would fire now
/// or the level's outcome is decided, whatever still pops, falls or settles elsewhere (bubbles on their
/// way to the jars and a board that rises or lowers do not keep a player from aiming, a scroll does);
/// elsewhere the same as isIdle().
bool isPlayerTurn();

} // namespace app
