/*
 * Turns script text into a list of checked ScriptCommand values. parseScript cuts each line at its
 * comment, splits it into words, looks the first word up in kCommands and lets that entry's args
 * value choose the check for the rest. toLong and toFloat convert the numbers and refuse half-read
 * ones. The first bad line ends the parse, with its line number in front of the message.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace app {

namespace {

// How the cap reads in an error: the number and what it stands for.
std::string maxFrameText() {
    return std::to_string(kMaxFrameCount) + " (a day of frames at 60 a second)";
}

// A count of frames from 0 to the cap.
bool toLong(const std::string& s, long& out) {
    // strtol reports overflow through errno and never clears it, so an older error would refuse a
    // good number. An empty string also leaves *end at the terminator, hence its own test; 12x
    // stops at the x and fails.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || errno != 0 || *end != '\0' || v < 0 || v > kMaxFrameCount) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& s, float& out) {
    // As in toLong, but strtof also reads the words inf and nan, which isfinite turns away.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

struct Syntax {
    const char* name;
    CommandKind kind;
    enum Args { None, Count, OptionalCount, Point, Path, BoosterName, Name } args;
};

const Syntax kCommands[] = {
    {"wait", CommandKind::Wait, Syntax::Count},
    {"wait_idle", CommandKind::WaitIdle, Syntax::OptionalCount},
    {"wait_turn", CommandKind::WaitTurn, Syntax::OptionalCount},
    {"down", CommandKind::Down, Syntax::Point},
    {"move", CommandKind::Move, Syntax::Point},
    {"up", CommandKind::Up, Syntax::Point},
    {"tap", CommandKind::Tap, Syntax::Point},
    {"shoot", CommandKind::Shoot, Syntax::Point},
    {"back", CommandKind::Back, Syntax::None},
    {"screenshot", CommandKind::Screenshot, Syntax::Path},
    {"dump", CommandKind::Dump, Syntax::Path},
    {"booster", CommandKind::Booster, Syntax::BoosterName},
    {"press", CommandKind::Press, Syntax::Name},
};

} // namespace

// Commands are appended to `out` without clearing it, and those from lines before a bad one stay
// there, so check the result before using the list.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut comes at the first # even inside a word: "dump a#b" gives the path a.
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kCommands)
            if (w[0] == s.name) syntax = &s;
        auto fail = [&](const std::string& what) {
            error = std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (!syntax) return fail("unknown command '" + w[0] + "'");
        ScriptCommand c;
        c.kind = syntax->kind;
        c.line = lineNo;
        size_t n = w.size() - 1;
        switch (syntax->args) {
        case Syntax::None:
            if (n != 0) return fail(w[0] + " takes no arguments");
            break;
        case Syntax::Count:
            if (n != 1 || !toLong(w[1], c.count))
                return fail(w[0] + " wants one whole number of frames from 0 to " + maxFrameText());
            break;
        case Syntax::OptionalCount:
            // Without a number c.count stays 0, which stands for the default limit; a written 0 is
            // refused so that it cannot be taken for that.
            if (n > 1 || (n == 1 && (!toLong(w[1], c.count) || c.count == 0)))
                return fail(w[0] + " wants at most one whole number of frames from 1 to " + maxFrameText());
            break;
        case Syntax::Point:
            if (n != 2 || !toFloat(w[1], c.x) || !toFloat(w[2], c.y))
                return fail(w[0] + " wants two numbers X Y");
            break;
        case Syntax::Path:
            if (n != 1) return fail(w[0] + " wants one file name (without spaces)");
            c.path = w[1];
            break;
        case Syntax::BoosterName:
            if (n != 1 || (w[1] != "bomb" && w[1] != "fire" && w[1] != "rainbow"))
                return fail(w[0] + " wants one of bomb, fire, rainbow");
            c.path = w[1];
            break;
        case Syntax::Name:
            // "press level 3" becomes PressLevel with count 3, replacing the kind from the table.
            // "press level" alone has n == 1 and goes on below as a press of the name level.
            if (n == 2 && w[1] == "level") {
                if (!toLong(w[2], c.count) || c.count < 1)
                    return fail("press level wants a level number from 1");
                c.kind = CommandKind::PressLevel;
                break;
            }
            if (n != 1) return fail(w[0] + " wants one widget or menu item name, or level N");
            c.path = w[1];
            break;
        }
        out.push_back(c);
    }
    return true;
}

} // namespace app
