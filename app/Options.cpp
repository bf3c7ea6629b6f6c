/*
 * Turns the command line into an Options struct, word by word, and holds the help text.
 * parseOptions compares each word with the known names; an option with a value takes the next
 * word, and numbers go through parseLong, which checks the whole text and its range. The first bad
 * word ends the parse with a message in `error`, and what was read before it stays in the struct.
 * Nothing is printed here: the caller prints the error or the help and picks the exit status.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Script.h"

namespace app {

namespace {

// The whole text must be one decimal number: "12" gives 12, while "12x" stops at the x and is
// refused. Leading blanks and a sign pass, as strtol takes them. `out` changes only on success.
bool parseLong(const char* text, long minValue, long maxValue, long& out) {
    // Without this, empty text would pass as 0, since strtol reads nothing and leaves `end` on the
    // terminator.
    if (!text || !*text) return false;
    // strtol sets errno on overflow but never clears it, so an older error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

// "540x960" splits at index 3 into 540 and 960. Width may be 90 to 8192 and height 160 to 8192;
// "540x960x2" fails because "960x2" is not a whole number.
bool parseWindow(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long pw = 0, ph = 0;
    if (!parseLong(text.substr(0, x).c_str(), 90, 8192, pw) ||
        !parseLong(text.substr(x + 1).c_str(), 160, 8192, ph))
        return false;
    // Both sides have passed by now, so the size is never half set; openFrame relies on that when
    // it tests only the width for a window.
    w = int(pw);
    h = int(ph);
    return true;
}

} // namespace

// The limits stand here as plain text, so a change to kMostBoosters (999) or kMaxFrameCount must
// be repeated by hand.
std::string usageText() {
    return "Usage: shootpop [options]\n"
           "\n"
           "Shoot Pop, the bubble shooter. Without options it opens the game window.\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --version            show the program's version and exit\n"
           "  --fullscreen         open the window in desktop fullscreen (F11 or Alt+Enter toggles it;\n"
           "                       the window's size, place and fullscreen are remembered between runs)\n"
           "  --window WxH         window (or headless frame) size in pixels, e.g. 540x960; the picture "
           "keeps\n"
           "                       its shape inside a window of another shape\n"
           "  --resources DIR      read game data from DIR; without it the first found of:\n"
           "                       Resources/ next to the program, ../share/shootpop/ from the\n"
           "                       program's folder (an installed copy), Resources/ up to four\n"
           "                       folders above the program (a build tree), the source tree's\n"
           "                       Resources/\n"
           "  --data-dir DIR       keep saves, host and analytics logs in DIR instead of\n"
           "                       $XDG_DATA_HOME/shootpop (or ~/.local/share/shootpop)\n"
           "  --host FILE          desktop host settings (JSON: video, purchases, offers)\n"
           "  --seed N             seed the random draws (same seed, same game)\n"
           "  --verbose            show debug lines in the log\n"
           "  --mute               start muted (M mutes and unmutes; the music and sound\n"
           "                       switches keep their settings)\n"
           "  --headless           run without a window or sound device, frame by frame\n"
           "  --level N            start straight in the play scene of level N (exit status 2\n"
           "                       with the loader's message when it cannot be played)\n"
           "  --boosters N         the store holds N of each in-play booster (bomb, fireball, rainbow)\n"
           "                       from the start, as bought (0 to 999; after the first run's grant)\n"
           "  --frames N           run N frames, then quit (headless default: 60; at most\n"
           "                       5184000, a day of frames)\n"
           "  --script FILE        play a script of touches and waits (headless)\n"
           "  --screenshot FILE    write the last frame as a PNG\n"
           "  --dump FILE          write the game state as JSON at the end\n"
           "\n"
           "Keys in the window: Left / Right aim (hold to turn smoothly), Space or Up shoots, Tab or\n"
           "Down swaps the ready bubbles, P pauses, M mutes and unmutes, Enter presses a dialog's\n"
           "default button, Escape or Backspace is Back, F11 or Alt+Enter toggles fullscreen.\n"
           "\n"
           "Script commands, one per line (# starts a comment):\n"
           "  wait N | wait_idle [MAX] | down X Y | move X Y | up X Y | tap X Y | shoot X Y\n"
           "  back | screenshot FILE | dump FILE\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps `i` onto the value so that the loop does not read it as an option. The next word
        // is taken whatever it looks like, which lets "--seed -5" through; null when the option is
        // the last word.
        auto needValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string("option ") + name + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // An empty path is refused because an empty string in Options means that the option was
        // not given.
        auto pathValue = [&](const char* name, std::string& out) {
            const char* v = needValue(name);
            if (!v) return false;
            if (!*v) {
                error = std::string("option ") + name + " needs a non-empty value";
                return false;
            }
            out = v;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad word after --help still gives an error instead of the
            // help.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--frames") {
            const char* v = needValue("--frames");
            if (!v) return false;
            // Zero is accepted and differs from the default -1, which leaves the frame count to
            // the runner.
            if (!parseLong(v, 0, kMaxFrameCount, o.frames)) {
                error = "--frames wants a whole number of frames from 0 to " +
                        std::to_string(kMaxFrameCount) + " (a day of frames at 60 a second), not '" + v + "'";
                return false;
            }
        } else if (arg == "--level") {
            const char* v = needValue("--level");
            if (!v) return false;
            // The upper limit is INT_MAX because the runner casts the level to int.
            if (!parseLong(v, 1, INT_MAX, o.level)) {
                error = std::string("--level wants a level number from 1, not '") + v + "'";
                return false;
            }
        } else if (arg == "--boosters") {
            const char* v = needValue("--boosters");
            if (!v) return false;
            if (!parseLong(v, 0, kMostBoosters, o.boosters)) {
                error = std::string("--boosters wants a number of boosters from 0 to ") +
                        std::to_string(kMostBoosters) + ", not '" + v + "'";
                return false;
            }
        } else if (arg == "--seed") {
            const char* v = needValue("--seed");
            if (!v) return false;
            // The range admits every long, so only overflow or text that is not a number is
            // refused.
            if (!parseLong(v, LONG_MIN, LONG_MAX, o.seed)) {
                error = std::string("--seed wants a whole number, not '") + v + "'";
                return false;
            }
            // Seed 0 is a valid choice, so this flag, not the value, tells the runner that a seed
            // was given.
            o.seedGiven = true;
        } else if (arg == "--window") {
            const char* v = needValue("--window");
            if (!v) return false;
            if (!parseWindow(v, o.windowWidth, o.windowHeight)) {
                error = std::string("--window wants WIDTHxHEIGHT in pixels (e.g. 540x960), not '") + v + "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!pathValue("--screenshot", o.screenshot)) return false;
        } else if (arg == "--script") {
            if (!pathValue("--script", o.script)) return false;
        } else if (arg == "--dump") {
            if (!pathValue("--dump", o.dump)) return false;
        } else if (arg == "--resources") {
            if (!pathValue("--resources", o.resources)) return false;
        } else if (arg == "--data-dir") {
            if (!pathValue("--data-dir", o.dataDir)) return false;
        } else if (arg == "--host") {
            if (!pathValue("--host", o.hostFile)) return false;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (!o.script.empty() && !o.headless) {
        error = "--script runs only with --headless";
        return false;
    }
    return true;
}

} // namespace app
