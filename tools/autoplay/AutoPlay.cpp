// One play of one level: the game runs exactly as `shootpop --headless --level N --seed S` runs it, and
// every touch and wait goes through the script player, so the record of a play is a script that
// replays it. Each shot is chosen in two steps: a cheap model of the board (the shot's path and the
// landing rule) ranks the cells the aims can reach, and the most promising are tried on exact copies of
// the running game: a forked child plays the candidate with real frames until the shot has landed and
// reports the board. The best of those is shot in the real game.

#include "AutoPlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>

#include <sqlite3.h>

#include "BoardConstants.h"
#include "Bubble.h"
#include "BubbleData.h"
#include "Engine.h"
#include "GameLayer.h"
#include "GlobalData.h"
#include "GuidUi.h"
#include "Idle.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "PlayState.h"
#include "Runner.h"
#include "Script.h"

namespace autoplay {

namespace {

// ---------------------------------------------------------------------------------------------------
// Touches and waits, through the script player.

// Runs one script line; `record` keeps it for the play's script. False when the line failed.
bool runLine(const std::string& line, std::string* record) {
    std::vector<app::ScriptCommand> commands;
    std::string error;
    if (!app::parseScript(line + "\n", commands, error)) return false;
    if (record) *record += line + "\n";
    return app::playScript(commands) == 0;
}

// A touch command at a design point; the numbers are written so they read back as the same floats.
std::string pointLine(const char* command, float x, float y) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.9g %.9g", command, double(x), double(y));
    return text;
}

GameLayer* playLayer() {
    MapLayer* board = app::runningBoard();
    return board ? board->getGameLayer() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// A child process must leave its parent's store alone: every file of the data folder it has open is
// swapped for a private copy in memory, and so is every shared mapping of one (the write-ahead log's
// index), before the child runs a single frame. The parent finds them once a turn; each child only
// copies.

// The name of a private copy, as /proc shows it; a copy made by an earlier turn's child that goes on
// with the play is the store of that play and must be copied again for its own children.
constexpr const char* kCopyName = "autoplay-store";

bool underFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool isStoreFile(const std::string& path, const std::string& folder) {
    return underFolder(path, folder) || path.rfind(std::string("/memfd:") + kCopyName, 0) == 0;
}

struct StoreHandles {
    std::vector<int> fds;                                ///< open files of the data folder
    std::vector<std::pair<uintptr_t, uintptr_t>> shared; ///< shared mappings of them
};

StoreHandles findStoreHandles(const std::string& folder) {
    StoreHandles h;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(fds)) {
            const int fd = std::atoi(e->d_name);
            if (fd <= 2 || fd == dirfd(fds)) continue;
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            target[n] = '\0';
            if (isStoreFile(target, folder)) h.fds.push_back(fd);
        }
        closedir(fds);
    }
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[4352];
        while (std::fgets(line, sizeof line, maps)) {
            unsigned long start = 0, end = 0;
            char perms[8] = {0};
            int pathAt = 0;
            if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3) continue;
            std::string path = line + pathAt;
            while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
            if (perms[3] == 's' && underFolder(path, folder)) h.shared.emplace_back(start, end);
        }
        std::fclose(maps);
    }
    return h;
}

// Copies the whole of `from` into `to` inside the kernel where it can, else through a buffer.
bool copyFile(int from, int to) {
    off_t in = 0, out = 0;
    for (;;) {
        const ssize_t n = copy_file_range(from, &in, to, &out, size_t(1) << 30, 0);
        if (n == 0) return true;
        if (n < 0) break;
    }
    char buffer[65536];
    off_t at = in;
    for (ssize_t n; (n = pread(from, buffer, sizeof buffer, at)) > 0; at += n)
        if (pwrite(to, buffer, size_t(n), at) != n) return false;
    return true;
}

// The store's write-ahead log holds every commit of the program's start, megabytes that every child would
// copy; folded into the store file once, before the first turn, it leaves the children kilobytes to copy.
// Nothing changes for the game: a second connection checkpoints, and gives up at once should the game's
// own be in a transaction.
void foldStoreLog(const std::string& dataDir) {
    sqlite3* db = nullptr;
    const std::string path = eng::KeyValueStore::fileIn(dataDir);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void isolateStore(const StoreHandles& h) {
    for (const auto& [start, end] : h.shared) {
        const size_t size = end - start;
        std::vector<char> keep(size);
        std::memcpy(keep.data(), reinterpret_cast<void*>(start), size);
        void* at = mmap(reinterpret_cast<void*>(start), size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (at == MAP_FAILED) _exit(3);
        std::memcpy(at, keep.data(), size);
    }
    for (int fd : h.fds) {
        const int copy = memfd_create(kCopyName, 0);
        if (copy < 0 || !copyFile(fd, copy)) _exit(3);
        // The copy reads and writes where the file did (an appending file goes on appending).
        const off_t position = lseek(fd, 0, SEEK_CUR);
        const int flags = fcntl(fd, F_GETFL);
        if (position > 0) lseek(copy, position, SEEK_SET);
        if (flags >= 0) fcntl(copy, F_SETFL, flags & O_APPEND);
        if (dup2(copy, fd) < 0) _exit(3);
        close(copy);
    }
}

// ---------------------------------------------------------------------------------------------------
// What the board looks like to the search.

// Goal pieces still on the board: covered goal tiles (type 0), else bubbles of the goal's kind (a gem
// counts by its main cell).
int piecesLeft(MapLayer* board, GameLayer* layer) {
    int left = 0;
    if (layer->getGoalType() == 0) {
        for (const DOWNDATA& tile : LevelData::getInstance()->tiles)
            if (board->getBubble(tile.row, tile.col)) ++left;
        return left;
    }
    for (const Bubble* b : board->getPlacedBubbles())
        if (b && b->getBubbleData().key == layer->getGoalKey() && b->getBubbleData().partIndex == 0) ++left;
    return left;
}

// Cells of the goal pieces still on the board.
std::vector<RowCol> pieceCells(MapLayer* board, GameLayer* layer) {
    std::vector<RowCol> cells;
    if (layer->getGoalType() == 0) {
        for (const DOWNDATA& tile : LevelData::getInstance()->tiles)
            if (board->getBubble(tile.row, tile.col)) cells.push_back({tile.row, tile.col});
        return cells;
    }
    for (const Bubble* b : board->getPlacedBubbles())
        if (b && b->getBubbleData().key == layer->getGoalKey() && b->getBubbleData().partIndex == 0)
            cells.push_back({b->getRowIndex(), b->getColumnIndex()});
    return cells;
}

// What a candidate shot did, reported by the child that played it.
struct Trial {
    int valid = 0;  // the shot was fired
    int won = 0;    // the goal was reached
    int over = 0;   // the level ended without it
    int pieces = 0; // goal pieces left
    int bubbles = 0;
    int row = -1; // landing cell
    int col = -1;
    int nearest = 0; // rows from the landing cell to the nearest goal piece
    int canGoOn = 0; // the child stands where the real game would after the shot and its wait for the turn
};

// Whether a play goes on in the child that played the chosen shot (see goOnInCopies).
bool goOnInCopies = false;

// In the child that played the chosen shot, once the play goes on in it: the lines of its shot and the
// frames it has run since the release, which belong to the wait for the turn that follows every shot.
struct GoingOn {
    bool active = false;
    std::string lines;
    long frames = 0;
    bool booster = false; // the shot was a booster's
};
GoingOn goingOn;

// A child of this turn that waits to hear whether the play goes on in it.
struct Waiting {
    pid_t pid = -1;
    int verdict = -1; // write end of its pipe: "g" goes on, closing it ends the child
};

// The aim, as a touch: a release at distance kAimReach from the ready bubble at `angle` degrees.
constexpr float kAimReach = 320.f;
// Angles tried, in degrees above the horizontal; the board refuses flatter releases (|cos| >= 0.97).
constexpr float kFirstAngle = 15.f;
constexpr float kLastAngle = 165.f;
constexpr float kAngleStep = 1.25f;
// Candidate landing cells kept per ready kind, and how many good shots end the search of a turn.
constexpr size_t kCandidatesPerKind = 4;
constexpr int kEnoughGood = 2;
// Candidates played out at most in one turn.
constexpr size_t kMostTrials = 5;
// Turns in a row without a shot taken before a play is given up as stuck.
constexpr int kMostStalls = 5;
// Frames a candidate shot may fly before it is given up.
constexpr int kFlightLimit = 600;

struct Aim {
    float angle = 90.f;
    bool swap = false;
    int booster = -1; // the in-play booster button pressed before the shot (index of kButtonBoosters)
    RowCol cell{-1, -1};
    double guess = 0.0; // the cheap model's opinion, to choose what is played out
};

eng::Vec2 aimPoint(MapLayer* board, float angle) {
    const eng::Vec2 o = board->getAimOrigin();
    const float a = angle * float(M_PI) / 180.f;
    return eng::Vec2(o.x + kAimReach * std::cos(a), o.y + kAimReach * std::sin(a));
}

// The board as the cheap model sees it during one turn: each cell's centre, whether it holds a bubble and
// whether that bubble stops a shot (fixed, not air). Read once a turn instead of once a step of every
// aim's march.
struct BoardView {
    struct Cell {
        eng::Vec2 centre;
        bool taken = false;
        bool stops = false;
    };
    std::vector<Cell> cells = std::vector<Cell>(size_t(board::kRows) * board::kCols);

    explicit BoardView(MapLayer* board) {
        for (int r = 0; r < board::kRows; ++r)
            for (int c = 0; c < RowWidth(r); ++c) {
                Cell& cell = at(r, c);
                const Bubble* b = board->getBubble(r, c);
                cell.centre = board->getPosByRowAndCol(r, c);
                cell.taken = b != nullptr;
                cell.stops = b && b->getIsJoined() && b->getBubbleData().kind != kBubbleKindAir;
            }
    }
    Cell& at(int r, int c) { return cells[size_t(r) * board::kCols + size_t(c)]; }
    const Cell& at(int r, int c) const { return cells[size_t(r) * board::kCols + size_t(c)]; }

    // The empty cell whose centre is nearest to (x, y), the later of two at the same distance: the
    // board's own landing rule (MapLayer::GetRowColByPos), with the same sums. A row whose centres lie
    // farther off in height alone than the best so far cannot hold a nearer cell and is passed over.
    RowCol nearestEmpty(int x, int y) const {
        const float fx = float(x);
        const float fy = float(y);
        float best = FLT_MAX;
        RowCol result{0, 0};
        for (int row = 0; row < board::kRows; ++row) {
            const float rowDy = at(row, 0).centre.y - fy;
            if (std::sqrt(rowDy * rowDy) > best) continue;
            for (int col = 0; col < RowWidth(row); ++col) {
                const Cell& cell = at(row, col);
                if (cell.taken) continue;
                const float dx = cell.centre.x - fx;
                const float dy = cell.centre.y - fy;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d <= best) {
                    best = d;
                    result = {row, col};
                }
            }
        }
        return result;
    }
};

// Where a shot at `angle` is likely to stop: the shot's centre marched along its path, mirrored at
// the side walls, until it comes within a bubble's reach of a fixed bubble (air lets it through) or
// passes the top row; then the empty cell nearest to it, as the landing rule takes it.
RowCol predictLanding(MapLayer* board, const BoardView& view, float angle) {
    const eng::Vec2 start = board->getReadyPos(1);
    const float width = 2.f * board->getLauncher()->getPosition().x;
    const float reach = float(board::kFullRadius + board::kReadyRadius) * 32.f;
    const float left = float(board::kReadyRadius) * 32.f, right = width - left;
    const eng::Vec2 top = view.at(0, 0).centre;
    const double rowStep = 2.0 * board::kHalfCell * 0.8657598394923444;
    float x = start.x, y = start.y;
    float dx = std::cos(angle * float(M_PI) / 180.f) * 4.f, dy = std::sin(angle * float(M_PI) / 180.f) * 4.f;
    for (int step = 0; step < 2000; ++step) {
        x += dx;
        y += dy;
        if (x < left) {
            x = 2.f * left - x;
            dx = -dx;
        } else if (x > right) {
            x = 2.f * right - x;
            dx = -dx;
        }
        if (y > top.y) break;
        const int row = int(std::lround((top.y - y) / rowStep));
        for (int r = std::max(0, row - 1); r <= std::min(199, row + 1); ++r)
            for (int c = 0; c < 11 - (r & 1); ++c) {
                const BoardView::Cell& cell = view.at(r, c);
                if (!cell.stops) continue;
                const eng::Vec2 p = cell.centre;
                if ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < reach * reach)
                    return view.nearestEmpty(int(x), int(y));
            }
    }
    return view.nearestEmpty(int(x), int(y));
}

// The cheap model's opinion of a shot of `key` landing in `cell`: the same-kind group it would join,
// specials and goal pieces next to it, and how near it comes to the goal pieces.
double guessShot(MapLayer* board, const std::string& key, RowCol cell, const std::vector<RowCol>& pieces) {
    std::vector<RowCol> group{cell};
    std::set<std::pair<int, int>> seen{{cell.row, cell.col}};
    bool special = false;
    for (size_t i = 0; i < group.size(); ++i) {
        std::vector<RowCol> around;
        GetAround(group[i].row, group[i].col, around);
        for (const RowCol& n : around) {
            const Bubble* b = board->getBubble(n.row, n.col);
            if (!b) continue;
            if (i == 0 && b->getBubbleData().kind != kBubbleKindOrdinary) special = true;
            if (b->getBubbleData().key != key || !seen.insert({n.row, n.col}).second) continue;
            group.push_back(n);
        }
    }
    double guess = group.size() >= 3 ? 100.0 + 10.0 * double(group.size()) : double(group.size());
    if (special) guess += 40.0;
    int nearest = 200;
    for (const RowCol& p : pieces)
        nearest = std::min(nearest, std::abs(p.row - cell.row) + std::abs(p.col - cell.col) / 2);
    if (!pieces.empty()) guess -= 2.0 * nearest;
    return guess;
}

// The value of a played-out candidate: the goal above all, then the bubbles gone, then nearness to the
// goal pieces that are left.
double trialValue(const Trial& t, int piecesBefore, int bubblesBefore) {
    if (!t.valid) return -1e12;
    if (t.won) return 1e9 - t.bubbles;
    double v = 0.0;
    if (t.over) v -= 1e8;
    v += 1000.0 * (piecesBefore - t.pieces);
    v += 10.0 * (bubblesBefore - t.bubbles);
    v -= 3.0 * t.nearest;
    return v;
}

// True when a booster turned the ready bubble (nothing to swap then).
bool isBoosterShot(const Bubble* b) {
    return b && (b->getIsHuoQiu() || b->getIsZhaDan() || b->getIsCaiQiu());
}

// Frames to wait before the launcher takes a tap: a ready bubble that has just arrived rests a moment
// (its short pause action) and refuses to swap until then. Counted by stepping the game, which is
// what the recorded wait then stands for.
constexpr int kSwapWaitLimit = 120;
long settleForSwap(MapLayer* board) {
    long frames = 0;
    while (frames < kSwapWaitLimit) {
        const Bubble* slot1 = board->getSlot1Bubble();
        if (!slot1 || !slot1->getActionByTag(board::kActionTagReady)) break;
        eng::Director::getInstance()->step(app::kFrameTime);
        ++frames;
    }
    return frames;
}

// Plays a candidate's lines (a swap first when it asks for one: the wait for the launcher, a tap on
// it and a wait for the swap; then the release); `record` keeps them. False when a line failed.
bool playAim(MapLayer* board, const Aim& aim, std::string* record) {
    if (aim.booster >= 0 && aim.booster < GameLayer::kSkillButtons) {
        if (!runLine(std::string("booster ") + app::kButtonBoosters[aim.booster], record)) return false;
        // A press the button refused leaves an ordinary bubble, which is not what the candidate stands for.
        if (!isBoosterShot(board->getReadyBubble())) return false;
    }
    if (aim.swap) {
        const Bubble* ready = board->getReadyBubble();
        const std::string before = ready ? ready->getBubbleData().key : "";
        const long frames = settleForSwap(board);
        if (frames > 0 && record) *record += "wait " + std::to_string(frames) + "\n";
        const eng::Vec2 l = board->getLauncherLocation();
        if (!runLine(pointLine("tap", l.x, l.y), record) || !runLine("wait_turn 600", record)) return false;
        // A swap that did not happen would shoot the other kind than the one the candidate stands for.
        ready = board->getReadyBubble();
        if (!ready || ready->getBubbleData().key == before) return false;
    }
    const eng::Vec2 p = aimPoint(board, aim.angle);
    return runLine(pointLine("shoot", p.x, p.y), record);
}

// In the child: plays the candidate until its shot has landed and reports what the board shows.
Trial playOut(const Aim& aim, std::string& lines, long& frames) {
    Trial t;
    MapLayer* board = app::runningBoard();
    GameLayer* layer = playLayer();
    if (!board || !layer) return t;
    const int shotsBefore = layer->getLaveBubbleNum();
    if (!playAim(board, aim, &lines)) return t;
    if (layer->getLaveBubbleNum() >= shotsBefore) return t;
    t.valid = 1;
    // The real game waits for the player's turn after a shot, asking after every frame; so does this
    // copy, to know whether it can go on with the play in its place.
    long turnAt = 0;
    for (int n = 0; n < kFlightLimit; ++n) {
        eng::Director::getInstance()->step(app::kFrameTime);
        ++frames;
        if (turnAt == 0 && app::isPlayerTurn()) turnAt = frames;
        if (layer->getGameWinStarted() || !layer->getIsPlaying()) break;
        if (!board->IsMoving() && !board->getIsShotInFlight()) break;
    }
    t.canGoOn = (turnAt == 0 || turnAt == frames) && frames <= app::kDefaultIdleLimit ? 1 : 0;
    t.won = layer->getGameWinStarted() ? 1 : 0;
    t.over = !t.won && !layer->getIsPlaying() ? 1 : 0;
    t.pieces = piecesLeft(board, layer);
    t.bubbles = int(board->getPlacedBubbles().size());
    const auto landing = board->getLandingCell();
    t.row = int(landing.first);
    t.col = int(landing.second);
    t.nearest = 0;
    for (const RowCol& p : pieceCells(board, layer)) {
        const int d = std::abs(p.row - t.row) + std::abs(p.col - t.col) / 2;
        if (t.nearest == 0 || d < t.nearest) t.nearest = d;
    }
    return t;
}

// Plays the candidates `first` to `last` - 1 each in a forked copy of this process, `jobs` at a time;
// writes their trials.
// With goOnInCopies every child that can go on with the play waits in `waiting` for the choice; in the
// chosen one this function returns with goingOn active.
void tryRange(const std::vector<Aim>& aims, size_t first, size_t last, int jobs, const StoreHandles& store,
              std::vector<Trial>& trials, std::vector<Waiting>& waiting) {
    struct Running {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::deque<size_t> queued;
    for (size_t i = first; i < last && i < aims.size(); ++i) queued.push_back(i);
    std::vector<Running> running;
    std::fflush(nullptr);
    while (!queued.empty() || !running.empty()) {
        while (!queued.empty() && int(running.size()) < std::max(1, jobs)) {
            const size_t i = queued.front();
            queued.pop_front();
            int p[2], v[2] = {-1, -1};
            if (pipe(p) != 0) continue;
            if (goOnInCopies && pipe(v) != 0) v[0] = v[1] = -1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(p[0]);
                if (v[1] >= 0) close(v[1]);
                // Only the parent may end its other children.
                for (const Waiting& w : waiting)
                    if (w.verdict >= 0) close(w.verdict);
                for (const Running& r : running) close(r.fd);
                isolateStore(store);
                std::string lines;
                long frames = 0;
                Trial t = playOut(aims[i], lines, frames);
                if (v[0] < 0) t.canGoOn = 0;
                const ssize_t written = write(p[1], &t, sizeof t);
                close(p[1]);
                char go = 0;
                if (written != ssize_t(sizeof t) || !t.canGoOn || read(v[0], &go, 1) != 1 || go != 'g')
                    _exit(written == ssize_t(sizeof t) ? 0 : 1);
                close(v[0]);
                goingOn.active = true;
                goingOn.lines = lines;
                goingOn.frames = frames;
                goingOn.booster = aims[i].booster >= 0;
                waiting.clear();
                return;
            }
            close(p[1]);
            if (v[0] >= 0) close(v[0]);
            if (pid < 0) {
                close(p[0]);
                if (v[1] >= 0) close(v[1]);
                continue;
            }
            if (waiting.size() <= i) waiting.resize(i + 1);
            waiting[i] = {pid, v[1]};
            running.push_back({pid, p[0], i});
        }
        // The first one still running is waited for; the report fits a pipe, so none of them blocks.
        Running r = running.front();
        running.erase(running.begin());
        Trial t;
        size_t got = 0;
        while (got < sizeof t) {
            const ssize_t n = read(r.fd, reinterpret_cast<char*>(&t) + got, sizeof t - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        close(r.fd);
        if (got == sizeof t) trials[r.index] = t;
        // A child that cannot go on with the play has ended; one that can waits for the choice.
        if (got != sizeof t || !t.canGoOn) {
            waitpid(r.pid, nullptr, 0);
            if (waiting[r.index].verdict >= 0) close(waiting[r.index].verdict);
            waiting[r.index] = Waiting();
        }
    }
}

// Ends the children still waiting for the choice, and reaps them.
void endWaiting(std::vector<Waiting>& waiting) {
    for (Waiting& w : waiting)
        if (w.verdict >= 0) close(w.verdict);
    for (const Waiting& w : waiting)
        if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    waiting.clear();
}

// The chosen shot's child goes on with the play in this process's place, which ends here. False when
// that cannot be (the child cannot go on, or is gone): this process then plays the shot itself.
bool goOnInChild(std::vector<Waiting>& waiting, size_t chosen, const Trial& t) {
    if (!goOnInCopies || !t.valid || !t.canGoOn || chosen >= waiting.size() || waiting[chosen].verdict < 0)
        return false;
    if (write(waiting[chosen].verdict, "g", 1) != 1) return false;
    std::fflush(nullptr);
    _exit(0);
}

// A trial that did what a good shot does: reached the goal, brought it nearer or cleared bubbles.
bool didWell(const Trial& t, int piecesBefore, int bubblesBefore) {
    return t.valid && (t.won || t.pieces < piecesBefore || t.bubbles < bubblesBefore);
}

// Plays the candidates out in their order until kEnoughGood of them did well (or all are played) and
// answers how many count for the choice. Candidates are started `jobs` at a time; those started past
// the stop are not counted, so the choice is the same whatever the number of jobs.
size_t tryInOrder(const std::vector<Aim>& aims, int jobs, const StoreHandles& store, int piecesBefore,
                  int bubblesBefore, std::vector<Trial>& trials, std::vector<Waiting>& waiting) {
    trials.assign(aims.size(), Trial());
    const size_t batch = size_t(std::max(1, jobs));
    int good = 0;
    for (size_t first = 0; first < aims.size(); first += batch) {
        tryRange(aims, first, std::min(aims.size(), first + batch), jobs, store, trials, waiting);
        if (goingOn.active) return 0;
        for (size_t i = first; i < std::min(aims.size(), first + batch); ++i)
            if (didWell(trials[i], piecesBefore, bubblesBefore) && ++good >= kEnoughGood) return i + 1;
    }
    return aims.size();
}

// The angles from kFirstAngle to kLastAngle grouped by the cell a shot along them is likely to land in,
// one aim in the middle of each group.
std::vector<Aim> aimGroups(MapLayer* board) {
    std::vector<std::pair<float, RowCol>> landings;
    const BoardView view(board);
    for (float a = kFirstAngle; a <= kLastAngle + 1e-3f; a += kAngleStep)
        landings.emplace_back(a, predictLanding(board, view, a));
    std::vector<Aim> groups;
    for (size_t i = 0; i < landings.size();) {
        size_t j = i;
        while (j + 1 < landings.size() && landings[j + 1].second == landings[i].second) ++j;
        Aim aim;
        aim.angle = (landings[i].first + landings[j].first) / 2.f;
        aim.cell = landings[i].second;
        groups.push_back(aim);
        i = j + 1;
    }
    return groups;
}

// The candidates of this turn: the angles grouped by the cell they are likely to land in, one aim in
// the middle of each group, for the ready kind and (swapped) for the next one; the most promising
// few of each kind by the cheap model.
std::vector<Aim> candidateAims(MapLayer* board, GameLayer* layer) {
    const Bubble* ready = board->getReadyBubble();
    const Bubble* next = board->getNextBubble();
    const std::vector<Aim> groups = aimGroups(board);
    const std::vector<RowCol> pieces = pieceCells(board, layer);
    std::vector<Aim> chosen;
    auto pick = [&](const std::string& key, bool swap) {
        std::vector<Aim> kind = groups;
        for (Aim& a : kind) {
            a.swap = swap;
            a.guess = guessShot(board, key, a.cell, pieces);
        }
        std::stable_sort(kind.begin(), kind.end(),
                         [](const Aim& x, const Aim& y) { return x.guess > y.guess; });
        if (kind.size() > kCandidatesPerKind) kind.resize(kCandidatesPerKind);
        chosen.insert(chosen.end(), kind.begin(), kind.end());
    };
    const std::string readyKey = ready ? ready->getBubbleData().key : "";
    pick(readyKey, false);
    if (next && !isBoosterShot(ready) && next->getBubbleData().key != readyKey &&
        layer->getLaveBubbleNum() > 1)
        pick(next->getBubbleData().key, true);
    // The most promising first: they are played out in this order until enough of them did well. Two
    // aims at one cell with one kind are one candidate.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Aim& x, const Aim& y) { return x.guess > y.guess; });
    std::vector<Aim> distinct;
    for (const Aim& a : chosen) {
        bool seen = false;
        for (const Aim& d : distinct) seen = seen || (d.cell == a.cell && d.swap == a.swap);
        if (!seen) distinct.push_back(a);
    }
    if (distinct.size() > kMostTrials) distinct.resize(kMostTrials);
    return distinct;
}

// Booster shots played out per button, at the cells the cheap model likes best for a booster.
constexpr size_t kBoosterAimsPerKind = 2;
// What a booster shot must bring beyond the best ordinary shot for a booster to be spent on it: one goal
// piece more (trialValue counts a piece 1000).
constexpr double kBoosterGain = 1000.0;

// The cheap model's opinion of a booster shot that stops at `cell`: the bubbles next to it it may take
// along, goal pieces among them above all, and its nearness to the goal pieces left.
double guessBooster(MapLayer* board, RowCol cell, const std::vector<RowCol>& pieces) {
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    double guess = 0.0;
    for (const RowCol& n : around) {
        if (!board->getBubble(n.row, n.col)) continue;
        guess += 1.0;
        if (std::find(pieces.begin(), pieces.end(), n) != pieces.end()) guess += 30.0;
    }
    int nearest = 200;
    for (const RowCol& p : pieces)
        nearest = std::min(nearest, std::abs(p.row - cell.row) + std::abs(p.col - cell.col) / 2);
    if (!pieces.empty()) guess -= 2.0 * nearest;
    return guess;
}

// The booster shots worth playing out this turn: for every in-play booster button with boosters left,
// a press of it and the kBoosterAimsPerKind most promising aims. None while the ready bubble is a
// booster's already.
std::vector<Aim> boosterAims(MapLayer* board, GameLayer* layer) {
    if (isBoosterShot(board->getReadyBubble())) return {};
    const std::vector<Aim> groups = aimGroups(board);
    const std::vector<RowCol> pieces = pieceCells(board, layer);
    std::vector<Aim> chosen;
    for (int k = 0; k < GameLayer::kSkillButtons; ++k) {
        if (layer->getSkillCount(k) <= 0 || layer->getSkillInUse(k)) continue;
        std::vector<Aim> kind = groups;
        for (Aim& a : kind) {
            a.booster = k;
            a.guess = guessBooster(board, a.cell, pieces);
        }
        std::stable_sort(kind.begin(), kind.end(),
                         [](const Aim& x, const Aim& y) { return x.guess > y.guess; });
        if (kind.size() > kBoosterAimsPerKind) kind.resize(kBoosterAimsPerKind);
        chosen.insert(chosen.end(), kind.begin(), kind.end());
    }
    return chosen;
}

// Whether this turn's ordinary shots leave the goal where it was: none of those counted reached it or
// freed a goal piece. Only then are booster shots played out.
bool boosterWanted(const std::vector<Trial>& trials, size_t counted, int piecesBefore) {
    for (size_t i = 0; i < counted && i < trials.size(); ++i)
        if (trials[i].valid && (trials[i].won || trials[i].pieces < piecesBefore)) return false;
    return true;
}

// Plays out the candidates from `first` on, `jobs` at a time, every one of them counted.
void tryAllFrom(const std::vector<Aim>& aims, size_t first, int jobs, const StoreHandles& store,
                std::vector<Trial>& trials, std::vector<Waiting>& waiting) {
    trials.resize(aims.size());
    tryRange(aims, first, aims.size(), jobs, store, trials, waiting);
}

// Keeps the script of the play so far in AUTOPLAY_TRACE's file.
void writeTrace(const std::string& record) {
    if (const char* trace = std::getenv("AUTOPLAY_TRACE"))
        if (FILE* f = std::fopen(trace, "w")) {
            std::fputs(record.c_str(), f);
            std::fclose(f);
        }
}

// The rest of a `wait_turn` that has run `frames` frames: a frame at a time until a release would fire.
void finishWaitTurn(long frames) {
    while (frames < app::kDefaultIdleLimit && !app::isPlayerTurn()) {
        eng::Director::getInstance()->step(app::kFrameTime);
        ++frames;
    }
    if (!app::isPlayerTurn()) eng::logWarning("autoplay: no turn for the player after %ld frames", frames);
}

// Dismisses the opening tutorial's picture steps as a player does, with its skip button.
void passTutorial(std::string& record) {
    for (int i = 0; i < 12; ++i) {
        GameLayer* layer = playLayer();
        auto* tutorial = layer ? dynamic_cast<GuidUi*>(layer->getChildByTag(board::kTagTutorial)) : nullptr;
        if (!tutorial || tutorial->isFinished() || tutorial->getFinger()) return;
        if (!runLine("press guid_skip_pic", &record)) return;
        runLine("wait 30", &record);
    }
}

} // namespace

bool playRunningLevel(PlayResult& out, const std::string& dataDir, int candidateJobs, bool boosters) {
    std::string& record = out.script;
    runLine("wait_idle", &record);
    passTutorial(record);
    runLine("wait_turn", &record);
    MapLayer* board = app::runningBoard();
    GameLayer* layer = playLayer();
    if (!board || !layer) {
        out.error = "the play scene did not open";
        return false;
    }
    const int shots = LevelData::getInstance()->ballNumber;
    foldStoreLog(dataDir);
    // Shots in hand now (the level's own, and any a booster, the gift box or a continue added), with
    // room for the ones a scroll made the board refuse.
    const int shotLimit = out.shotsUsed + std::max(shots, layer->getLaveBubbleNum()) + 10;
    int stalls = 0;
    while (layer->getIsPlaying() && out.shotsUsed < shotLimit && stalls < kMostStalls) {
        board = app::runningBoard();
        if (!board || !app::isPlayerTurn() || !board->getReadyBubble()) {
            ++stalls;
            runLine("wait_turn", &record);
            continue;
        }
        const int piecesBefore = piecesLeft(board, layer);
        const int bubblesBefore = int(board->getPlacedBubbles().size());
        std::vector<Aim> aims = candidateAims(board, layer);
        const size_t ordinary = aims.size();
        std::vector<Trial> trials;
        std::vector<Waiting> waiting;
        // The store's files, found once a turn for every copy of it.
        const StoreHandles store = findStoreHandles(dataDir);
        const size_t counted =
            tryInOrder(aims, candidateJobs, store, piecesBefore, bubblesBefore, trials, waiting);
        if (boosters && !goingOn.active && boosterWanted(trials, counted, piecesBefore)) {
            const std::vector<Aim> more = boosterAims(board, layer);
            aims.insert(aims.end(), more.begin(), more.end());
            if (aims.size() > ordinary) tryAllFrom(aims, ordinary, candidateJobs, store, trials, waiting);
        }
        if (goingOn.active) {
            // This is the copy that played the chosen shot: the play goes on here, from the middle of the
            // wait for the turn that follows the shot, as the lines say.
            goingOn.active = false;
            record += goingOn.lines;
            writeTrace(record);
            ++out.shotsUsed;
            if (goingOn.booster) ++out.boostersUsed;
            stalls = 0;
            finishWaitTurn(goingOn.frames);
            record += "wait_turn\n";
            continue;
        }
        size_t best = 0;
        double bestValue = -1e13;
        for (size_t i = 0; i < counted; ++i) {
            const double v = trialValue(trials[i], piecesBefore, bubblesBefore);
            if (v > bestValue) {
                bestValue = v;
                best = i;
            }
        }
        // A booster is spent only on a shot that brings clearly more than the best ordinary one.
        size_t bestBooster = aims.size();
        double boosterValue = -1e13;
        for (size_t i = ordinary; i < aims.size(); ++i) {
            const double v = trialValue(trials[i], piecesBefore, bubblesBefore);
            if (trials[i].valid && v > boosterValue) {
                boosterValue = v;
                bestBooster = i;
            }
        }
        if (bestBooster < aims.size() &&
            (counted == 0 || !trials[best].valid || boosterValue > bestValue + kBoosterGain)) {
            best = bestBooster;
            bestValue = boosterValue;
        }
        Aim aim;
        if (!aims.empty() && trials[best].valid) aim = aims[best];
        if (std::getenv("AUTOPLAY_TRACE"))
            for (size_t i = 0; i < aims.size(); ++i)
                if (i < counted || i >= ordinary)
                    std::fprintf(stderr, "trial %zu%s: guess %.0f predicted %d,%d landed %d,%d value %.0f\n",
                                 i, aims[i].booster >= 0 ? " (booster)" : "", aims[i].guess, aims[i].cell.row,
                                 aims[i].cell.col, trials[i].row, trials[i].col,
                                 trialValue(trials[i], piecesBefore, bubblesBefore));
        if (std::getenv("AUTOPLAY_TRACE"))
            std::fprintf(stderr, "shot %d: %zu candidates, %.2f degrees%s, landed in %d,%d, value %.0f\n",
                         out.shotsUsed + 1, aims.size(), double(aim.angle),
                         aim.swap           ? " after a swap"
                         : aim.booster >= 0 ? " with a booster"
                                            : "",
                         trials[best].row, trials[best].col, bestValue);
        if (!aims.empty() && !goOnInChild(waiting, best, trials[best])) endWaiting(waiting);
        const int shotsBefore = layer->getLaveBubbleNum();
        playAim(board, aim, &record);
        writeTrace(record);
        if (layer->getLaveBubbleNum() < shotsBefore) {
            ++out.shotsUsed;
            if (aim.booster >= 0) ++out.boostersUsed;
            stalls = 0;
            runLine("wait_turn", &record);
        } else {
            // The board took no shot: it began to scroll in that frame (its pops had held it back).
            // A player waits for it to settle and aims again.
            ++stalls;
            runLine("wait_idle 600", &record);
        }
    }
    if (layer->getIsPlaying()) {
        out.error = "the level did not come to an end";
        return false;
    }
    out.finished = true;
    out.won = GlobalData::sharedGlobalData()->getGameWin();
    out.stars = out.won ? layer->getStarNum() : 0;
    out.score = layer->getScore();
    // Shots in hand when the goal is reached are what the level leaves to spare (no booster adds any).
    out.shotsLeft = out.won ? std::max(0, shots - out.shotsUsed) : 0;
    return true;
}

void setPlaysGoOnInCopies(bool on) {
    goOnInCopies = on;
}

PlayResult playLevel(const std::string& resources, const std::string& programPath, const std::string& dataDir,
                     int level, long seed, int candidateJobs, int boosters) {
    PlayResult out;
    out.level = level;
    out.seed = seed;
    std::vector<std::string> args = {programPath.empty() ? "shootpop" : programPath,
                                     "--headless",
                                     "--seed",
                                     std::to_string(seed),
                                     "--level",
                                     std::to_string(level),
                                     "--data-dir",
                                     dataDir};
    if (!resources.empty()) {
        args.push_back("--resources");
        args.push_back(resources);
    }
    if (boosters > 0) {
        args.push_back("--boosters");
        args.push_back(std::to_string(boosters));
    }
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const int status = app::runProgram(int(args.size()), argv.data(), [&] {
        playRunningLevel(out, dataDir, candidateJobs, boosters > 0);
        return 0;
    });
    if (status != 0 && out.error.empty())
        out.error = "the program ended with status " + std::to_string(status);
    return out;
}

} // namespace autoplay
