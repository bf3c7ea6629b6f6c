// Command-line options of the shootpop program.
#pragma once

#include <string>

namespace app {

/// Most boosters of a kind --boosters puts in the store.
constexpr long kMostBoosters = 999;

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    bool version = false;
    /// Open the window in desktop fullscreen (whatever the last run ended with).
    bool fullscreen = false;
    /// Start with music and effects muted (M unmutes; the sound switches stay as they are).
    bool mute = false;
    /// Frames to run (headless: default 60 without a script; window: until closed when negative).
    long frames = -1;
    std::string screenshot;
    std::string script;
    std::string dump;
    std::string resources;
    std::string dataDir;
    std::string hostFile;
    /// Level to start straight in the play scene (0: start at the main menu).
    long level = 0;
    /// Boosters of each in-play kind (bomb, fireball, rainbow) the store holds from the start, as after
    /// buying them (-1: the store's own, after the first run's grant).
    long boosters = -1;
    bool seedGiven = false;
    long seed = 0;
    /// Frame size in pixels (0: headless 720 x 1280, window fitted to the display).
    int windowWidth = 0;
    int windowHeight = 0;
};

/// Parses argv. Returns true on success; on failure `error` says what is wrong (exit status 2).
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
/// The text printed by --help.
std::string usageText();

} // namespace app
