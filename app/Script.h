// The headless runner's script language: one command per line, '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class CommandKind {
    Wait,
    WaitIdle,
    Down,
    Move,
    Up,
    Tap,
    Shoot,
    Back,
    Screenshot,
    Dump,
    Booster,
    Press,
    PressLevel,
    WaitTurn
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Wait;
    int line = 0;   // 1-based line in the script file
    long count = 0; // wait N, wait_idle MAX and wait_turn MAX (0: the default limit), press level N
    float x = 0.f;  // touch commands, design coordinates (origin bottom left)
    float y = 0.f;
    std::string path; // screenshot and dump; the booster's name ("bomb", "fire" or "rainbow"); press's name
};

/// Parses a whole script. On the first bad line returns false with `error` = "LINE: what is wrong".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

/// Frames `wait_idle` runs at most when the script gives no limit (one minute of play).
constexpr long kDefaultIdleLimit = 3600;

/// Most frames a count may ask for (`wait N`, `wait_idle MAX`, `--frames N`): a day of frames at 60 a
/// second, 24 * 60 * 60 * 60. Anything longer is a typo, and would keep a test machine busy for ages.
constexpr long kMaxFrameCount = 24L * 60 * 60 * 60;

} // namespace app
