// The proof of a set of levels: every (level, seed) play in a fresh process of its own, as many at once
// as there are jobs, each with a fresh store; the figures by level.

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>

#include <rapidjson/document.h>

#include "AutoPlay.h"
#include "LevelData.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace autoplay {

namespace {

// A play's report travels through a pipe as text: one header line, then the script.
std::string encodeResult(const PlayResult& r) {
    std::ostringstream out;
    out << r.level << ' ' << r.seed << ' ' << int(r.finished) << ' ' << int(r.won) << ' ' << r.stars << ' '
        << r.score << ' ' << r.shotsUsed << ' ' << r.shotsLeft << ' ' << r.boostersUsed << ' '
        << r.script.size() << ' ' << r.error.size() << '\n'
        << r.script << r.error;
    return out.str();
}

bool decodeResult(const std::string& text, PlayResult& r) {
    std::istringstream in(text);
    int finished = 0, won = 0;
    size_t scriptSize = 0, errorSize = 0;
    if (!(in >> r.level >> r.seed >> finished >> won >> r.stars >> r.score >> r.shotsUsed >> r.shotsLeft >>
          r.boostersUsed >> scriptSize >> errorSize))
        return false;
    in.get();
    r.finished = finished != 0;
    r.won = won != 0;
    r.script.resize(scriptSize);
    in.read(r.script.data(), std::streamsize(scriptSize));
    r.error.resize(errorSize);
    in.read(r.error.data(), std::streamsize(errorSize));
    return bool(in) || errorSize == 0;
}

struct Job {
    int level;
    long seed;
    long cost = 0; ///< a guess at the play's work: the level's bubbles times its shots
};

struct Worker {
    pid_t pid;
    int fd;
    Job job;
    std::string dataDir;
    std::string text;
};

// True when `folder` can be written and has room to spare (a full folder would fail the store's saves,
// which the game shows the player).
bool roomyFolder(const char* folder) {
    struct statvfs fs {};
    return access(folder, W_OK | X_OK) == 0 && statvfs(folder, &fs) == 0 &&
           double(fs.f_bavail) * double(fs.f_frsize) >= 1024.0 * 1024.0 * 1024.0;
}

// A fresh, empty data folder for one play: under TMPDIR when it is set, else in memory (/dev/shm) where
// there is such a folder with room to spare, as nothing in it outlives the play and the store's syncs
// cost nothing there.
std::string freshDataDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "";
    if (base.empty()) base = roomyFolder("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/autoplay-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// Starts the play of `job` in a child process.
bool startWorker(const PlanOptions& plan, const Job& job, int candidateJobs, Worker& w) {
    w.job = job;
    w.dataDir = freshDataDir();
    if (w.dataDir.empty()) return false;
    int p[2];
    if (pipe(p) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        // A proof that was stopped closes the pipe; the play then ends quietly.
        signal(SIGPIPE, SIG_IGN);
        // The game's own messages would drown the figures; the play speaks through its report.
        eng::setLogLevel(eng::LogLevel::Error);
        const int null = std::getenv("AUTOPLAY_TRACE") ? -1 : open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // The play goes on from copy to copy of the game (each turn's chosen shot's), every one a child
        // of the one before, which ends; this process stays as the keeper that reaps them all and ends
        // last, with the status of the first that did not end well.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t play = fork();
        if (play == 0) {
            setPlaysGoOnInCopies(true);
            const PlayResult r = playLevel(plan.resources, plan.programPath, w.dataDir, job.level, job.seed,
                                           candidateJobs, plan.boosters);
            // The play cleans up after itself, so nothing is left behind should the proof be stopped.
            std::error_code ignored;
            std::filesystem::remove_all(w.dataDir, ignored);
            const std::string text = encodeResult(r);
            size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = write(p[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            _exit(0);
        }
        close(p[1]);
        int worst = play < 0 ? 1 : 0;
        for (;;) {
            int status = 0;
            const pid_t ended = wait(&status);
            if (ended < 0 && errno == EINTR) continue;
            if (ended < 0) break;
            if (worst == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                worst = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        _exit(worst);
    }
    close(p[1]);
    if (pid < 0) {
        close(p[0]);
        return false;
    }
    w.pid = pid;
    w.fd = p[0];
    return true;
}

// The level's goal and shots, read from its file without loading the level into the game (the plays
// start from a process that has loaded nothing, as the program does).
void readGoal(int level, LevelFigures& f, long& cost) {
    const std::string text =
        eng::FileUtils::getInstance().getStringFromFile("Level/Level_" + std::to_string(level) + ".json");
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (!doc.IsObject()) return;
    if (doc.HasMember("LevelType") && doc["LevelType"].IsObject()) {
        const rapidjson::Value& goal = doc["LevelType"];
        if (goal.HasMember("Type") && goal["Type"].IsInt()) f.goalType = goal["Type"].GetInt();
        if (goal.HasMember("Number") && goal["Number"].IsInt()) f.goalNumber = goal["Number"].GetInt();
        if (goal.HasMember("Key") && goal["Key"].IsString()) f.goalKey = goal["Key"].GetString();
    }
    if (doc.HasMember("BallNumber") && doc["BallNumber"].IsInt()) f.shots = doc["BallNumber"].GetInt();
    const long bubbles = doc.HasMember("bubble") && doc["bubble"].IsArray() ? long(doc["bubble"].Size()) : 0;
    cost = (bubbles + 1) * std::max(1, f.shots);
}

} // namespace

const PlayResult* LevelFigures::firstWin() const {
    for (const PlayResult& r : results)
        if (r.won) return &r;
    return nullptr;
}

std::vector<LevelFigures> proveLevels(const PlanOptions& plan, std::string& error) {
    std::vector<LevelFigures> figures;
    std::deque<Job> jobs;
    for (int level = plan.firstLevel; level <= plan.lastLevel; ++level) {
        LevelFigures f;
        f.level = level;
        f.boosters = plan.boosters;
        const std::string refused = LevelData::checkLevel(level);
        if (!refused.empty()) {
            error = refused;
            return {};
        }
        long cost = 0;
        readGoal(level, f, cost);
        figures.push_back(f);
        for (int s = 0; s < plan.seeds; ++s) jobs.push_back({level, plan.firstSeed + s, cost});
    }
    // The longest plays first, so the last to finish are short ones and no core waits long at the end.
    // The figures do not depend on the order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    const int total = int(jobs.size());
    const int jobsAtOnce = std::max(1, plan.jobs);
    std::vector<Worker> running;
    while (!jobs.empty() || !running.empty()) {
        while (!jobs.empty() && int(running.size()) < jobsAtOnce) {
            // Spare cores go to the candidate shots of the plays that are left, rounded up: a play runs
            // one process at a time between its turns' trials.
            const int playsAtOnce = std::max(1, std::min<int>(jobsAtOnce, int(jobs.size())));
            const int candidateJobs = std::max(1, (jobsAtOnce + playsAtOnce - 1) / playsAtOnce);
            Worker w;
            const Job job = jobs.front();
            jobs.pop_front();
            if (!startWorker(plan, job, candidateJobs, w)) {
                error = "cannot start a play of level " + std::to_string(job.level);
                return {};
            }
            running.push_back(std::move(w));
        }
        std::vector<pollfd> fds;
        fds.reserve(running.size());
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buffer[65536];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.text.append(buffer, size_t(n));
                continue;
            }
            close(w.fd);
            int status = 0;
            waitpid(w.pid, &status, 0);
            std::error_code ignored;
            std::filesystem::remove_all(w.dataDir, ignored);
            PlayResult r;
            if (!decodeResult(w.text, r)) {
                r = PlayResult();
                r.level = w.job.level;
                r.seed = w.job.seed;
                r.error = "the play's process ended without a report (status " + std::to_string(status) + ")";
            }
            for (LevelFigures& f : figures) {
                if (f.level != w.job.level) continue;
                ++f.plays;
                f.boostersUsed += r.boostersUsed;
                if (r.won) {
                    ++f.wins;
                    f.shotsLeftSum += r.shotsLeft;
                }
                ++f.stars[std::clamp(r.won ? r.stars : 0, 0, 3)];
                if (!plan.keepScript) r.script.clear();
                f.results.push_back(std::move(r));
                break;
            }
            running.erase(running.begin() + long(i));
        }
    }
    (void)total;
    // Plays finish in any order; the figures list them by seed.
    for (LevelFigures& f : figures)
        std::sort(f.results.begin(), f.results.end(),
                  [](const PlayResult& a, const PlayResult& b) { return a.seed < b.seed; });
    return figures;
}

std::vector<std::string> bandProblems(const LevelFigures& f) {
    std::vector<std::string> problems;
    for (const PlayResult& r : f.results)
        if (!r.finished)
            problems.push_back("the play with seed " + std::to_string(r.seed) + " broke down: " + r.error);
    char text[256];
    const double rate = f.winRate();
    if (rate < kMinWinRate) {
        std::snprintf(text, sizeof text,
                      "the autoplayer won %d of %d plays (%.0f %%); a level must be won on at least %.0f %%",
                      f.wins, f.plays, 100.0 * rate, 100.0 * kMinWinRate);
        problems.push_back(text);
    } else if (f.level > kEasyLevels && f.plays >= kPlaysForUpperEdge && rate > kMaxWinRate) {
        std::snprintf(
            text, sizeof text,
            "the autoplayer won %d of %d plays (%.0f %%); after level %d a level is won on at most %.0f %%",
            f.wins, f.plays, 100.0 * rate, kEasyLevels, 100.0 * kMaxWinRate);
        problems.push_back(text);
    }
    return problems;
}

std::string figuresJson(const LevelFigures& f) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "{\"level\": %d, \"plays\": %d, \"wins\": %d, \"win_rate\": %.4f, \"stars\": [%.4f, %.4f, %.4f, "
        "%.4f], \"mean_shots_left\": %.2f}",
        f.level, f.plays, f.wins, f.winRate(), f.starShare(0), f.starShare(1), f.starShare(2), f.starShare(3),
        f.meanShotsLeft());
    std::string line = text;
    if (f.boosters > 0)
        line.insert(line.size() - 1, ", \"boosters_used\": " + std::to_string(f.boostersUsed));
    return line;
}

} // namespace autoplay
