// The soak: one process plays level after level through every screen a player goes through, and its
// resident memory is sampled as it goes, so a leak or a cache that grows without end shows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace autoplay {

/// What the soak plays and how it measures.
struct SoakOptions {
    std::string resources;   ///< resource folder ("" = found from the program's path)
    std::string programPath; ///< argv[0], to find the resources
    std::string dataDir;     ///< the player's store ("" = a fresh folder, removed at the end)
    int levels = 1000;       ///< levels to play to their result panel
    long seed = 1;           ///< the program's seed
    int jobs = 1;            ///< candidate shots tried at once
    int memoryEvery = 100;   ///< levels between two memory samples (0: no samples)
    std::string dumpPath;    ///< where to write the state dump at the end ("" = none)
};

/// Resident memory after a number of levels, in kB, as /proc/self/status gives it.
struct MemorySample {
    int levels = 0;
    long rssKb = 0;     ///< VmRSS
    long hwmKb = 0;     ///< VmHWM, the highest resident size so far
    long heapKb = 0;    ///< bytes the C library's allocator has handed out and not had back
    long trimmedKb = 0; ///< VmRSS once the allocator has given its free pages back (malloc_trim)
};

/// What the soak went through.
struct SoakReport {
    int levels = 0; ///< levels played to their result panel
    int wins = 0;
    int losses = 0;
    int continuesTaken = 0;
    int continuesDeclined = 0;
    int ratePrompts = 0;
    int boostersTicked = 0;
    int boostersBought = 0;
    int coinPacksBought = 0;
    int highestUnlocked = 0;
    int shots = 0;
    std::map<int, int> plays;               ///< plays by level number
    std::map<std::string, int> screens;     ///< times each screen came up, by the dump's names
    std::map<std::string, int> resultMoves; ///< presses on the result panel: next, replay, map
    std::vector<MemorySample> samples;
    std::string error; ///< why the soak broke down ("" when it played every level)
    double seconds = 0.0;

    /// Growth of the last sample's VmRSS over the first one's, as a fraction (0 with fewer than two).
    double growth() const;
};

/// Growth at or above this share of the first sample fails the soak.
constexpr double kMaxMemoryGrowth = 0.05;

/// Starts the game as the program does (the main menu, on a store in the data folder) and plays
/// `options.levels` levels through its screens by touches through the script player.
SoakReport soak(const SoakOptions& options);

/// The report as one JSON object on one line.
std::string soakJson(const SoakReport& report);

} // namespace autoplay
