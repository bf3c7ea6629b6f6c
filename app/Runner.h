// The shootpop program: sets up the engine and host, launches the game, runs a window or headless.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"

namespace app {

/// Runs the whole program; returns its exit status (0 ok, 1 failure, 2 bad options or script, or a
/// --level that cannot be played).
int runProgram(int argc, const char* const* argv);

/// Plays the game by code where a script would be played (the autoplayer): called once, headless,
/// after the same start as `shootpop --headless` (straight in the play scene of --level); its answer
/// is the run's exit status before the last save.
using PlayHook = std::function<int()>;

/// Runs the program as runProgram does, with `play` in the place of the script.
int runProgram(int argc, const char* const* argv, const PlayHook& play);

/// Plays script commands against the running director, one frame of 1/60 s per step.
/// Returns 0, or 1 when a screenshot or dump could not be written (the message is logged).
int playScript(const std::vector<ScriptCommand>& commands);

/// Writes the state of the running game as JSON; false when the file cannot be written.
bool writeDump(const std::string& path);

/// Draws the running scene off-screen and writes it as a PNG of the frame size.
bool writeScreenshot(const std::string& path);

/// Frame time of headless runs and scripts, in seconds.
constexpr float kFrameTime = 1.0f / 60.0f;

} // namespace app
