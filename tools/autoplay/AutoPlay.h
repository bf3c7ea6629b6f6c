// The autoplayer: plays levels through a player's touches and proves how often they can be won.
#pragma once

#include <string>
#include <vector>

namespace autoplay {

/// How the autoplayer plays and how many plays it makes.
struct PlanOptions {
    std::string resources;   ///< resource folder ("" = found from the program's path)
    std::string programPath; ///< argv[0], to find the resources
    int firstLevel = 1;
    int lastLevel = 1;
    int seeds = 1;      ///< plays per level, seeds firstSeed, firstSeed + 1, ...
    long firstSeed = 1; ///< seed of the first play of every level
    int jobs = 1;       ///< processes at once (plays, and the candidate shots of a play)
    bool keepScript = false;
    int boosters = 0; ///< boosters of each in-play kind in every play's store, tried by the search (0: off)
};

/// The end of one play.
struct PlayResult {
    int level = 0;
    long seed = 0;
    bool finished = false; ///< the play reached an outcome (false: the run failed or ran out of time)
    bool won = false;
    int stars = 0;
    int score = 0;
    int shotsUsed = 0;
    int shotsLeft = 0;    ///< shots still in hand when the goal was reached (0 when lost)
    int boostersUsed = 0; ///< booster buttons pressed for shots taken
    std::string script;   ///< the touches and waits of the play, as a headless script
    std::string error;    ///< why the play did not finish
};

/// The figures of one level over its plays.
struct LevelFigures {
    int level = 0;
    int plays = 0;
    int wins = 0;
    int stars[4] = {0, 0, 0, 0}; ///< plays ending with 0, 1, 2, 3 stars (a lost play has 0)
    double shotsLeftSum = 0.0;   ///< over won plays
    int goalType = 0;
    std::string goalKey;
    int goalNumber = 0;
    int shots = 0;        ///< the level's own shots
    int boosters = 0;     ///< boosters of each kind every play started with (0: played without)
    int boostersUsed = 0; ///< over all plays
    std::vector<PlayResult> results;

    double winRate() const { return plays > 0 ? double(wins) / plays : 0.0; }
    double starShare(int n) const { return plays > 0 ? double(stars[n]) / plays : 0.0; }
    /// Mean shots still in hand over the won plays (0 when none was won).
    double meanShotsLeft() const { return wins > 0 ? shotsLeftSum / wins : 0.0; }
    /// The first won play, or null.
    const PlayResult* firstWin() const;
};

/// Plays one level with one seed in this process, through the shootpop program's own headless start
/// (a fresh store in `dataDir`); `candidateJobs` candidate shots are tried at once. With `boosters` above 0
/// the program starts as `shootpop --boosters N` does (N of each in-play booster in the store) and the
/// search tries booster shots too.
PlayResult playLevel(const std::string& resources, const std::string& programPath, const std::string& dataDir,
                     int level, long seed, int candidateJobs, int boosters = 0);

/// From now on a play in this process goes on in the forked copy of the game that played the chosen shot,
/// instead of playing that shot once more: the same touches and frames, one process fewer a turn.
/// playLevel then returns in a descendant of its caller (every process before it has ended), so the
/// caller must be a process of its own whose end nothing waits for, under a subreaper that reaps its
/// orphans. Off unless asked for.
void setPlaysGoOnInCopies(bool on);

/// Plays the level that is running in this process (its play scene open, as after `--level N` or the
/// level start dialog) until its outcome is decided, every touch through the script player; answers
/// whether it came to an outcome (else the reason is in `out.error`). Shots and the script add to what
/// `out` holds, so a level that goes on after a continue is played on with the same `out`; the store
/// in `dataDir` is the one the forked candidate copies leave alone. A caller that needs the whole play
/// in this process (the soak) leaves setPlaysGoOnInCopies off. With `boosters`, a turn whose ordinary
/// shots neither reach the goal nor free a goal piece also plays out presses of the booster buttons that
/// have boosters left, and spends one on a shot that frees at least one goal piece more.
bool playRunningLevel(PlayResult& out, const std::string& dataDir, int candidateJobs, bool boosters = false);

/// Plays every level of the plan over its seeds, `jobs` processes at once, each play in a process
/// of its own; answers the figures by level. A level that cannot be played has 0 plays and the
/// reason in `error`.
std::vector<LevelFigures> proveLevels(const PlanOptions& plan, std::string& error);

/// The win-rate band of a shipped level: won by the autoplayer, with the level's own shots and no
/// boosters, on at least kMinWinRate of its plays, and after level kEasyLevels on at most kMaxWinRate.
constexpr double kMinWinRate = 0.30;
constexpr double kMaxWinRate = 0.95;
constexpr int kEasyLevels = 10;
/// Fewest plays that can show a win rate above kMaxWinRate apart from luck; with fewer (the checker's
/// fast mode) only the lower edge of the band is held to.
constexpr int kPlaysForUpperEdge = 20;

/// What is wrong with the level's figures by the band, or "" when they are inside it. A play that broke
/// down is a problem of its own.
std::vector<std::string> bandProblems(const LevelFigures& f);

/// One JSON object on one line: level, plays, wins, win_rate, stars, mean_shots_left, and for plays with
/// boosters boosters_used.
std::string figuresJson(const LevelFigures& f);

} // namespace autoplay
