// autoplay: plays levels through a player's touches and reports how often each can be won.
//
//   autoplay [--resources DIR] (--level N | --levels A-B) --seeds K [--first-seed S] [-j J] [--json]
//            [--script-out FILE] [--boosters N]
//   autoplay --soak N [--first-seed S] [--resources DIR] [--data-dir DIR] [--memory-every M] [-j J] [--json]
//            [--dump FILE]
//
// Every level is played K times, with the seeds S to S + K - 1 (S is 1 unless given), J plays at once
// (every core unless given). Prints one line per level: wins, the share of plays with 0, 1, 2 and 3
// stars and the mean shots left over the won plays; with --json one JSON object a line instead.
// --script-out writes the script of the first won play, to replay with
//   shootpop --headless --seed S --level N --data-dir EMPTY_FOLDER --script FILE
// --boosters N starts every play with N of each in-play booster in its store (shootpop --boosters N, which
// the replay then needs too) and lets the search press booster buttons; the JSON gains "boosters_used".
// Exits 0, 1 when a level cannot be played, no play was won for --script-out or a play broke down, and
// 2 on a bad command line.
//
// --soak plays N levels in this one process through the game's screens, from the main menu on (the
// program's seed is S, 1 unless given; the store is DIR, else a fresh folder), and samples its resident
// memory every M levels (100 unless given; 0: no samples). Prints the samples and the soak's figures
// (one JSON object with --json); --dump writes the game's state where the soak ended or broke down, as
// shootpop --dump does. Exits 1 when a play broke down or the last sample is 5 % or more above the
// first.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "AutoPlay.h"
#include "Soak.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "autoplay: %s\n"
                 "usage: autoplay [--resources DIR] (--level N | --levels A-B) --seeds K [--first-seed S]\n"
                 "                [-j J] [--json] [--script-out FILE] [--boosters N]\n"
                 "       autoplay --soak N [--first-seed S] [--resources DIR] [--data-dir DIR]\n"
                 "                [--memory-every M] [-j J] [--json] [--dump FILE]\n",
                 why);
    return 2;
}

bool toInt(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high) return false;
    out = v;
    return true;
}

// The soak's figures, as lines or one JSON object; its exit status.
int reportSoak(const autoplay::SoakReport& r, bool json) {
    if (json) {
        std::printf("%s\n", autoplay::soakJson(r).c_str());
    } else {
        for (const autoplay::MemorySample& s : r.samples)
            std::printf(
                "after %d levels: VmRSS %ld kB, VmHWM %ld kB, heap in use %ld kB, VmRSS trimmed %ld kB\n",
                s.levels, s.rssKb, s.hwmKb, s.heapKb, s.trimmedKb);
        std::printf(
            "%d levels (%zu different, up to level %d unlocked): %d won, %d lost, %d shots; continues "
            "%d taken, %d declined; %d rate prompts; boosters %d ticked, %d bought; %d coin packs\n",
            r.levels, r.plays.size(), r.highestUnlocked, r.wins, r.losses, r.shots, r.continuesTaken,
            r.continuesDeclined, r.ratePrompts, r.boostersTicked, r.boostersBought, r.coinPacksBought);
        std::printf("result panel:");
        for (const auto& [move, n] : r.resultMoves) std::printf(" %s %d", move.c_str(), n);
        std::printf("\nscreens:");
        for (const auto& [screen, n] : r.screens) std::printf(" %s %d", screen.c_str(), n);
        std::printf("\nmemory growth after the first sample: %.2f %%; %.1f s\n", 100.0 * r.growth(),
                    r.seconds);
    }
    std::fflush(stdout);
    if (!r.error.empty()) {
        std::fprintf(stderr, "autoplay: soak: %s\n", r.error.c_str());
        return 1;
    }
    if (r.samples.size() >= 2 && r.growth() >= autoplay::kMaxMemoryGrowth) {
        std::fprintf(stderr,
                     "autoplay: soak: resident memory grew %.2f %% (from %ld to %ld kB), %.0f %% or more\n",
                     100.0 * r.growth(), r.samples.front().rssKb, r.samples.back().rssKb,
                     100.0 * autoplay::kMaxMemoryGrowth);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    autoplay::PlanOptions plan;
    plan.programPath = argv[0];
    bool json = false, levelGiven = false, seedsGiven = false;
    std::string scriptOut;
    autoplay::SoakOptions soak;
    soak.programPath = argv[0];
    bool soakGiven = false, seedGiven = false;
    plan.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long v = 0;
        if (a == "--resources" && hasValue) {
            plan.resources = argv[++i];
        } else if (a == "--level" && hasValue) {
            if (levelGiven || !toInt(argv[++i], 1, 100000, v)) return usage("--level wants one level number");
            plan.firstLevel = plan.lastLevel = int(v);
            levelGiven = true;
        } else if (a == "--levels" && hasValue) {
            const std::string range = argv[++i];
            const size_t dash = range.find('-');
            long from = 0, to = 0;
            if (levelGiven || dash == std::string::npos ||
                !toInt(range.substr(0, dash).c_str(), 1, 100000, from) ||
                !toInt(range.substr(dash + 1).c_str(), from, 100000, to))
                return usage("--levels wants a range A-B of level numbers, A at most B");
            plan.firstLevel = int(from);
            plan.lastLevel = int(to);
            levelGiven = true;
        } else if (a == "--seeds" && hasValue) {
            if (!toInt(argv[++i], 1, 1000000, v)) return usage("--seeds wants a number of plays from 1");
            plan.seeds = int(v);
            seedsGiven = true;
        } else if (a == "--first-seed" && hasValue) {
            if (!toInt(argv[++i], 0, 2147483647L, v)) return usage("--first-seed wants a seed from 0");
            plan.firstSeed = v;
            seedGiven = true;
        } else if (a == "-j" && hasValue) {
            if (!toInt(argv[++i], 1, 1024, v)) return usage("-j wants a number of jobs from 1");
            plan.jobs = int(v);
        } else if (a == "--boosters" && hasValue) {
            if (!toInt(argv[++i], 1, 999, v))
                return usage("--boosters wants a number of boosters from 1 to 999");
            plan.boosters = int(v);
        } else if (a == "--soak" && hasValue) {
            if (!toInt(argv[++i], 1, 10000000, v)) return usage("--soak wants a number of levels from 1");
            soak.levels = int(v);
            soakGiven = true;
        } else if (a == "--memory-every" && hasValue) {
            if (!toInt(argv[++i], 0, 10000000, v))
                return usage("--memory-every wants a number of levels from 0");
            soak.memoryEvery = int(v);
        } else if (a == "--data-dir" && hasValue) {
            soak.dataDir = argv[++i];
        } else if (a == "--dump" && hasValue) {
            soak.dumpPath = argv[++i];
        } else if (a == "--json") {
            json = true;
        } else if (a == "--script-out" && hasValue) {
            scriptOut = argv[++i];
        } else {
            return usage(("unknown or incomplete option " + a).c_str());
        }
    }
    if (soakGiven) {
        if (levelGiven || seedsGiven || !scriptOut.empty() || plan.boosters > 0)
            return usage(
                "--soak plays the levels a player reaches: no --level, --levels, --seeds, --script-out "
                "or --boosters");
        soak.seed = seedGiven ? plan.firstSeed : 1;
        soak.jobs = plan.jobs;
        soak.resources = plan.resources;
        eng::setLogLevel(eng::LogLevel::Error);
        return reportSoak(autoplay::soak(soak), json);
    }
    if (!soak.dataDir.empty() || !soak.dumpPath.empty()) return usage("--data-dir and --dump go with --soak");
    if (!levelGiven) return usage("--level N or --levels A-B is needed");
    if (!seedsGiven) return usage("--seeds K is needed");
    plan.keepScript = !scriptOut.empty();

    eng::setLogLevel(eng::LogLevel::Error);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const bool found = plan.resources.empty() ? files.findDefaultResourceRoot(argv[0])
                                              : files.setResourceRoot(plan.resources);
    if (!found) {
        std::fprintf(stderr, "autoplay: %s: not a resource folder\n",
                     plan.resources.empty() ? "Resources" : plan.resources.c_str());
        return 1;
    }
    const std::string resourcesGiven = plan.resources;
    if (plan.resources.empty()) plan.resources = files.getResourceRoot();

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::vector<autoplay::LevelFigures> figures = autoplay::proveLevels(plan, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!error.empty()) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 1;
    }
    int status = 0, plays = 0;
    for (const autoplay::LevelFigures& f : figures) {
        plays += f.plays;
        if (json) {
            std::printf("%s\n", autoplay::figuresJson(f).c_str());
        } else {
            std::printf("level %d: %d of %d won (%.0f %%), stars 0/1/2/3: %.0f/%.0f/%.0f/%.0f %%, mean shots "
                        "left %.1f of %d\n",
                        f.level, f.wins, f.plays, 100.0 * f.winRate(), 100.0 * f.starShare(0),
                        100.0 * f.starShare(1), 100.0 * f.starShare(2), 100.0 * f.starShare(3),
                        f.meanShotsLeft(), f.shots);
        }
        for (const autoplay::PlayResult& r : f.results) {
            if (r.finished) continue;
            std::fprintf(stderr, "autoplay: level %d, seed %ld: %s\n", r.level, r.seed, r.error.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "autoplay: %d plays in %.1f s (%.1f plays a second, %d jobs)\n", plays, seconds,
                 seconds > 0 ? plays / seconds : 0.0, plan.jobs);

    if (!scriptOut.empty()) {
        const autoplay::PlayResult* win = nullptr;
        for (const autoplay::LevelFigures& f : figures)
            if (!win) win = f.firstWin();
        if (!win) {
            std::fprintf(stderr, "autoplay: no play was won; %s not written\n", scriptOut.c_str());
            return 1;
        }
        std::ofstream out(scriptOut, std::ios::binary | std::ios::trunc);
        out << "# autoplay: level " << win->level << ", seed " << win->seed << ": won with " << win->stars
            << (win->stars == 1 ? " star" : " stars") << ", score " << win->score << ", " << win->shotsUsed
            << " shots used, " << win->shotsLeft << " left"
            << (plan.boosters > 0 ? ", " + std::to_string(win->boostersUsed) + " boosters used"
                                  : std::string())
            << "\n"
            << "# replay: shootpop --headless"
            << (resourcesGiven.empty() ? "" : " --resources " + resourcesGiven) << " --seed " << win->seed
            << " --level " << win->level
            << (plan.boosters > 0 ? " --boosters " + std::to_string(plan.boosters) : std::string())
            << " --data-dir EMPTY_FOLDER --script " << scriptOut << "\n"
            << win->script;
        if (!out) {
            std::fprintf(stderr, "autoplay: cannot write %s\n", scriptOut.c_str());
            return 1;
        }
    }
    return status;
}
