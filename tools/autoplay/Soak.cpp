// The soak plays as a player who keeps at it: from the main menu to the map, a level picked on the map,
// its start dialog (a booster ticked now and then, bought when there is none), the gift box, the
// loading interstitial, the play itself with the autoplayer's shots, the continue offer and the rate
// prompt, and on the result panel the next level after a win, the same level again after a loss
// (a few times, then back to the map and on to another), and every so often back to the map and the
// main menu. It reads the screen the way a test does, through the state dump, and acts only by
// touches through the script player. The process is the one measured; the autoplayer's forked
// candidate copies end with _exit and are not.

#include "Soak.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "AutoPlay.h"
#include "Engine.h"
#include "GameLayer.h"
#include "MainScene.h"
#include "MapCommand.h"
#include "MapLayer.h"
#include "PlayState.h"
#include "RebornBubbles.h"
#include "Runner.h"
#include "Script.h"
#include "ScrollLevelLayer.h"
#include "StateDump.h"
#include "UiConfig.h"

namespace autoplay {

namespace {

// Losses in a row on one level before the player goes back to the map and plays another.
constexpr int kMostReplays = 3;
// Wins in a row before the player goes back to the map instead of on to the next level.
constexpr int kWinsBeforeMap = 5;
// Every this many trips to the map the player goes on back to the main menu.
constexpr int kMapTripsBeforeMenu = 4;
// The rate prompt that is answered with a rating (the ones before it are closed).
constexpr int kRateAtPrompt = 3;
// Actions on one screen without it changing before the soak calls itself stuck (each waits at least
// 10 frames).
constexpr int kMostActionsOnOneScreen = 400;
// The finger's travel in one drag of the level map, as a share of the list's height.
constexpr float kDragShare = 0.4f;

// Store names of the booster kinds, by kind number (as the dump writes them).
constexpr const char* kBoosterNames[] = {"bomb",     "fire",        "rainbow",
                                         "hairball", "extra_shots", "double_score"};
// The level start dialog's slots.
constexpr const char* kSlotWidgets[3] = {"selected_skill1_pic", "selected_skill2_pic", "selected_skill3_pic"};
// The booster purchase dialog's packs, smallest first.
constexpr const char* kPackWidgets[3] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};

// Runs one script line; false when it failed (a press with nothing of that name on screen).
bool runLine(const std::string& line) {
    std::vector<app::ScriptCommand> commands;
    std::string error;
    if (!app::parseScript(line + "\n", commands, error)) return false;
    return app::playScript(commands) == 0;
}

// A press the player only tries (a pack the coins may not reach): its failure is not worth a line.
bool tryPress(const std::string& name) {
    std::ostringstream quiet;
    std::streambuf* was = std::cerr.rdbuf(quiet.rdbuf());
    const bool done = runLine("press " + name);
    std::cerr.rdbuf(was);
    return done;
}

void wait(int frames) {
    runLine("wait " + std::to_string(frames));
}

std::string pointLine(const char* command, float x, float y) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.9g %.9g", command, double(x), double(y));
    return text;
}

// The running game's state as the dump writes it.
rapidjson::Document gameState() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    app::writeState(w);
    w.EndObject();
    rapidjson::Document d;
    d.Parse(buffer.GetString());
    return d;
}

std::vector<std::string> openScreens(const rapidjson::Document& state) {
    std::vector<std::string> screens;
    if (!state.IsObject() || !state.HasMember("screens") || !state["screens"].IsArray()) return screens;
    for (const auto& s : state["screens"].GetArray())
        if (s.IsString()) screens.emplace_back(s.GetString());
    return screens;
}

// The screen the player acts on: the topmost one, passing over the coins popup that comes and goes.
// The coin shop and the video offer take the screen over the dialog that opened them, which stays
// below them on the screen but comes later in the dump.
std::string topScreen(const std::vector<std::string>& screens) {
    for (const char* over : {"ShopGame", "VideoOfferLayer"})
        if (std::find(screens.begin(), screens.end(), over) != screens.end()) return over;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (*it != "CoinsLayer") return *it;
    return "";
}

int storeInt(const rapidjson::Document& state, const char* key) {
    if (!state.IsObject() || !state.HasMember("store")) return 0;
    const auto& store = state["store"];
    return store.HasMember(key) && store[key].IsInt() ? store[key].GetInt() : 0;
}

int boosterCount(const rapidjson::Document& state, int kind) {
    if (kind < 0 || kind >= int(std::size(kBoosterNames)) || !state.IsObject() || !state.HasMember("store"))
        return 0;
    const auto& store = state["store"];
    if (!store.HasMember("boosters")) return 0;
    const auto& boosters = store["boosters"];
    const char* name = kBoosterNames[kind];
    return boosters.HasMember(name) && boosters[name].IsInt() ? boosters[name].GetInt() : 0;
}

int levelStars(const rapidjson::Document& state, int level) {
    if (!state.IsObject() || !state.HasMember("store") || !state["store"].HasMember("levels")) return 0;
    const auto& levels = state["store"]["levels"];
    const std::string key = std::to_string(level);
    if (!levels.HasMember(key.c_str())) return 0;
    const auto& entry = levels[key.c_str()];
    return entry.HasMember("stars") && entry["stars"].IsInt() ? entry["stars"].GetInt() : 0;
}

bool storeBool(const rapidjson::Document& state, const char* key) {
    if (!state.IsObject() || !state.HasMember("store")) return false;
    const auto& store = state["store"];
    return store.HasMember(key) && store[key].IsBool() && store[key].GetBool();
}

// The level map's list, where a player sees its rows.
eng::TableView* mapList() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* menu = scene ? dynamic_cast<MainScene*>(scene->getChildByTag(MainScene::kLayerTag)) : nullptr;
    ScrollLevelLayer* map = menu ? menu->getLevelMap() : nullptr;
    return map ? map->getTableView() : nullptr;
}

MemorySample sampleMemory(int levels) {
    MemorySample s;
    s.levels = levels;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) s.rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) s.hwmKb = std::atol(line.c_str() + 6);
    }
    const struct mallinfo2 heap = mallinfo2();
    s.heapKb = long((heap.uordblks + heap.hblkhd) / 1024);
    // Then the allocator's free pages go back to the system, and what stays is what the process holds:
    // freed blocks left between live ones keep VmRSS a few MB up or down from one sample to the next.
    malloc_trim(0);
    std::ifstream again("/proc/self/status");
    while (std::getline(again, line))
        if (line.rfind("VmRSS:", 0) == 0) s.trimmedKb = std::atol(line.c_str() + 6);
    return s;
}

// The player: one action on the screen in front of it at a time.
class Soaker {
public:
    Soaker(const SoakOptions& options, SoakReport& report, const std::string& dataDir)
        : options_(options), report_(report), dataDir_(dataDir) {}

    void run() {
        // A thousand levels of "game over" lines say nothing; warnings and errors still show.
        eng::setLogLevel(eng::LogLevel::Warning);
        runLine("wait_idle");
        int sameScreen = 0;
        std::string lastTop;
        std::set<std::string> lastOpen;
        while ((report_.levels < options_.levels || sampleDue_) && report_.error.empty()) {
            if (eng::isQuitRequested() || eng::Director::getInstance()->isEnded()) {
                report_.error = "the game quit";
                return;
            }
            const rapidjson::Document state = gameState();
            const std::vector<std::string> screens = openScreens(state);
            const std::set<std::string> open(screens.begin(), screens.end());
            for (const std::string& s : open)
                if (!lastOpen.count(s)) ++report_.screens[s];
            lastOpen = open;
            const std::string top = topScreen(screens);
            if (top != lastTop || levelsAtLastChange_ != report_.levels) {
                lastTop = top;
                levelsAtLastChange_ = report_.levels;
                sameScreen = 0;
            } else if (++sameScreen > kMostActionsOnOneScreen) {
                report_.error = "stuck on the screen " + (top.empty() ? std::string("(none)") : top) +
                                " at level " + std::to_string(current_.level);
                return;
            }
            act(top, state);
        }
    }

private:
    void act(const std::string& top, const rapidjson::Document& state) {
        if (top == "Welcome")
            onMainMenu();
        else if (top == "ScrollLevelLayer")
            onMap(state);
        else if (top == "LevelSelected")
            onLevelStart(state);
        else if (top == "ItemLayer")
            onBoosterPurchase(state);
        else if (top == "giftLayer")
            onGiftBox();
        else if (top == "GameLayer" || top == "GuidUi")
            onPlay();
        else if (top == "RebornBubbles")
            onContinueOffer(state);
        else if (top == "RateLayer")
            onRatePrompt(state);
        else if (top == "GameResult")
            onResult();
        else if (top == "ShopGame")
            onCoinShop();
        else if (top == "PauseGame")
            press("btn_resume", 30);
        else if (top == "VideoOfferLayer")
            press("btn_close", 30);
        else
            wait(10); // the loading screen, the interstitial, a scene on its way
    }

    // Taps the widget `name` and lets `frames` frames pass; false when it is not on screen.
    bool press(const std::string& name, int frames) {
        const bool done = runLine("press " + name);
        wait(done ? frames : 10);
        return done;
    }

    void onMainMenu() {
        if (sampleDue_) {
            sampleDue_ = false;
            runLine("wait_idle");
            wait(60);
            const MemorySample s = sampleMemory(report_.levels);
            report_.samples.push_back(s);
            std::fprintf(
                stderr,
                "soak: %d levels: VmRSS %ld kB, VmHWM %ld kB, heap in use %ld kB, VmRSS trimmed %ld kB\n",
                s.levels, s.rssKb, s.hwmKb, s.heapKb, s.trimmedKb);
            if (report_.levels >= options_.levels) return;
        }
        press("btn_play", 30);
    }

    void onMap(const rapidjson::Document& state) {
        if (toMainMenu_) {
            if (press("btn_back", 30)) toMainMenu_ = false;
            return;
        }
        if (mapLevel_ == 0) {
            mapLevel_ = chooseLevel(state);
            slot_ = chooseSlot(mapLevel_);
            slotStep_ = slot_ >= 0 ? SlotStep::Wanted : SlotStep::Done;
        }
        if (!showLevel(mapLevel_)) {
            report_.error = "level " + std::to_string(mapLevel_) + " cannot be brought into view on the map";
            return;
        }
        if (runLine("press level " + std::to_string(mapLevel_))) mapLevel_ = 0;
        wait(60);
    }

    // The level a player picks on the map: the newest unlocked level until it is won (after a few
    // losses in a row, once another level first), and once every level is won, one level after another
    // all over the map.
    int chooseLevel(const rapidjson::Document& state) {
        const int count = std::max(1, UiConfig::getInstance()->levelCount);
        const int unlocked = std::clamp(storeInt(state, "unlocked_level"), 1, count);
        ++mapPicks_;
        const int elsewhere = 1 + int((long(mapPicks_) * 37) % unlocked);
        if (levelStars(state, unlocked) > 0) return elsewhere;
        if (lossesInRow_[unlocked] >= kMostReplays && unlocked > 1) {
            lossesInRow_[unlocked] = 0;
            detour_ = true;
            return 1 + int((long(mapPicks_) * 37) % (unlocked - 1));
        }
        return unlocked;
    }

    // The start dialog's booster a player ticks: five more shots on a level lost before, and the
    // others now and then.
    int chooseSlot(int level) {
        ++starts_;
        if (lossesTotal_[level] > 0) return 1;
        if (starts_ % 13 == 0) return 0;
        if (starts_ % 9 == 0) return 2;
        return -1;
    }

    // Drags the map's list until `level`'s button stands well inside it.
    bool showLevel(int level) {
        const int count = std::max(1, UiConfig::getInstance()->levelCount);
        float rowBefore = 0.f;
        for (int attempt = 0; attempt < 60; ++attempt) {
            eng::TableView* table = mapList();
            if (!table) return false;
            const eng::Vec2 origin = table->convertToWorldSpace(eng::Vec2());
            const eng::Size view = table->getViewSize();
            const float margin = view.height / 8.f;
            eng::Vec2 centre;
            const bool inView = app::levelButtonCentre(level, centre);
            if (inView && centre.y > origin.y + margin && centre.y < origin.y + view.height - margin)
                return true;
            // Two buttons in view give where the rows run and how far apart they are.
            int a = 0, b = 0;
            eng::Vec2 at, bt;
            for (int l = 1; l <= count && b == 0; ++l) {
                eng::Vec2 p;
                if (!app::levelButtonCentre(l, p)) continue;
                if (a == 0) {
                    a = l;
                    at = p;
                } else {
                    b = l;
                    bt = p;
                }
            }
            if (b == 0) return false;
            const float perLevel = (bt.y - at.y) / float(b - a);
            const float rowNow = at.y + perLevel * float(level - a);
            // At an end of the list the rows go no further: the first and last rows stay near its edge.
            if (attempt > 0 && std::fabs(rowNow - rowBefore) < 1.f) return inView;
            rowBefore = rowNow;
            const float middle = origin.y + view.height / 2.f;
            const float reach = view.height * kDragShare;
            const float dy = std::clamp(middle - rowNow, -reach, reach);
            drag(origin.x + 30.f, middle - dy / 2.f, dy);
        }
        return false;
    }

    // A slow drag of the finger by `dy`, held still before it lifts so that the list does not glide.
    void drag(float x, float y, float dy) {
        constexpr int kSteps = 12;
        runLine(pointLine("down", x, y));
        for (int i = 1; i <= kSteps; ++i) {
            runLine(pointLine("move", x, y + dy * float(i) / kSteps));
            wait(1);
        }
        wait(10);
        runLine(pointLine("up", x, y + dy));
        wait(20);
    }

    void onLevelStart(const rapidjson::Document& state) {
        if (slotStep_ == SlotStep::Wanted || slotStep_ == SlotStep::Bought) {
            const int kind = slotKind(slot_);
            const bool owned = boosterCount(state, kind) > 0;
            // A slot with boosters ticks; an empty one opens the purchase dialog.
            if (!press(kSlotWidgets[slot_], 30)) return;
            if (owned) ++report_.boostersTicked;
            slotStep_ = owned ? SlotStep::Done : SlotStep::Asked;
            return;
        }
        if (slotStep_ == SlotStep::Asked) slotStep_ = SlotStep::Done; // the dialog did not open
        if (press("level_start_bt", 40)) {
            slotStep_ = SlotStep::Done;
            giftOpened_ = false;
        }
    }

    static int slotKind(int slot) {
        const SKILLSLOTS& slots = UiConfig::getInstance()->selectedskill;
        return slot == 0 ? slots.first : slot == 1 ? slots.second : slots.three;
    }

    void onBoosterPurchase(const rapidjson::Document& state) {
        const int kind = slotKind(std::max(0, slot_));
        const int coins = storeInt(state, "coins");
        if (slotStep_ == SlotStep::Asked) {
            // The smallest pack the coins reach (a pack they do not reach cannot be pressed).
            for (const char* pack : kPackWidgets) {
                if (!tryPress(pack)) continue;
                wait(90);
                const rapidjson::Document after = gameState();
                if (storeInt(after, "coins") < coins && boosterCount(after, kind) > 0) {
                    ++report_.boostersBought;
                    slotStep_ = SlotStep::Bought;
                    return;
                }
                if (topScreen(openScreens(after)) != "ItemLayer") return;
            }
        }
        slotStep_ = SlotStep::Done;
        press("item_btn_close", 60);
    }

    void onGiftBox() {
        if (!giftOpened_) {
            runLine("tap 360 640");
            wait(40);
            giftOpened_ = true;
            return;
        }
        press("btn_ADplay", 30);
    }

    void onPlay() {
        MapLayer* board = app::runningBoard();
        GameLayer* layer = board ? board->getGameLayer() : nullptr;
        if (!layer) {
            wait(10);
            return;
        }
        if (!levelActive_) {
            current_ = PlayResult();
            current_.level = board->getLevel();
            current_.seed = options_.seed;
            levelActive_ = true;
            continueDecided_ = false;
            pauseDone_ = false;
        }
        if (!layer->getIsPlaying()) {
            wait(10); // the outcome is decided: its panel is on its way
            return;
        }
        // Now and then the pause dialog, and back to play.
        if (!pauseDone_ && (report_.levels % 10) == 9) {
            pauseDone_ = true;
            runLine("wait_idle");
            // Refused while a tutorial is up: then the level is played on as it is.
            if (runLine("press main_pause_bt")) {
                wait(30);
                if (topScreen(openScreens(gameState())) == "PauseGame") {
                    ++report_.screens["PauseGame"];
                    press("btn_resume", 30);
                }
            }
        }
        // The record of the play is not kept: the soak measures the game's memory, not the script's.
        const int before = current_.shotsUsed;
        current_.script.clear();
        if (!playRunningLevel(current_, dataDir_, options_.jobs))
            report_.error = "level " + std::to_string(current_.level) + ": " + current_.error;
        report_.shots += current_.shotsUsed - before;
    }

    void onContinueOffer(const rapidjson::Document& state) {
        if (!continueDecided_) {
            continueDecided_ = true;
            takeContinue_ = (++offers_ % 2) == 1;
        }
        if (!takeContinue_) {
            if (press("btn_close", 60)) {
                ++report_.continuesDeclined;
                continueDecided_ = false;
            }
            return;
        }
        // With too few coins the buy button opens the coin shop; the panel comes back afterwards.
        const bool affordable = storeInt(state, "coins") >= RebornBubbles::kContinuePrice;
        if (press("reborn_btn_buy", 60) && affordable) {
            ++report_.continuesTaken;
            continueDecided_ = false;
        }
    }

    void onRatePrompt(const rapidjson::Document& state) {
        if (!rateCounted_) {
            rateCounted_ = true;
            ++report_.ratePrompts;
        }
        const bool rate = !storeBool(state, "rated") && report_.ratePrompts == kRateAtPrompt;
        if (press(rate ? "btn_rate" : "btn_close", 60)) rateCounted_ = false;
    }

    void onCoinShop() {
        if (press("btn_buy_4.99", 120))
            ++report_.coinPacksBought;
        else
            press("buy_btn_close", 60);
    }

    void onResult() {
        if (levelActive_) {
            levelActive_ = false;
            continueDecided_ = false;
            const int level = current_.level;
            ++report_.levels;
            ++report_.plays[level];
            const rapidjson::Document state = gameState();
            report_.highestUnlocked = std::max(report_.highestUnlocked, storeInt(state, "unlocked_level"));
            const bool won = current_.won;
            if (won) {
                ++report_.wins;
                lossesInRow_[level] = 0;
                // After a level played while stuck on a newer one, back to the map to try that again.
                move_ = ++winsInRow_ >= kWinsBeforeMap || detour_ ? "map" : "next";
                detour_ = false;
            } else {
                ++report_.losses;
                ++lossesTotal_[level];
                winsInRow_ = 0;
                move_ = ++lossesInRow_[level] < kMostReplays ? "replay" : "map";
            }
            movePressed_ = false;
            // Memory is sampled on the main menu, where every sample finds the game in the same state
            // (the board of the last level gone, the map too), so that samples compare.
            if (options_.memoryEvery > 0 && report_.levels % options_.memoryEvery == 0) {
                sampleDue_ = true;
                move_ = "map";
                toMainMenu_ = true;
            }
            if (move_ == "map") {
                winsInRow_ = 0;
                if (++mapTrips_ % kMapTripsBeforeMenu == 0) toMainMenu_ = true;
            }
            if (report_.levels >= options_.levels && !sampleDue_) return;
        }
        const char* button = move_ == "next"     ? "btn_continue"
                             : move_ == "replay" ? "btn_restart"
                                                 : "btn_menu";
        // The panel's buttons take a press once it has come in; until then the press is made again.
        if (press(button, 30) && !movePressed_) {
            movePressed_ = true;
            ++report_.resultMoves[move_];
        }
    }

    enum class SlotStep { Wanted, Asked, Bought, Done };

    const SoakOptions& options_;
    SoakReport& report_;
    std::string dataDir_;
    PlayResult current_;
    bool levelActive_ = false;
    int levelsAtLastChange_ = 0;
    int mapLevel_ = 0;
    int mapPicks_ = 0;
    int mapTrips_ = 0;
    int starts_ = 0;
    int winsInRow_ = 0;
    int offers_ = 0;
    int slot_ = -1;
    SlotStep slotStep_ = SlotStep::Done;
    bool toMainMenu_ = false;
    bool giftOpened_ = false;
    bool continueDecided_ = false;
    bool takeContinue_ = false;
    bool rateCounted_ = false;
    bool pauseDone_ = false;
    bool movePressed_ = false;
    bool detour_ = false;
    bool sampleDue_ = false;
    std::string move_ = "next";
    std::map<int, int> lossesInRow_;
    std::map<int, int> lossesTotal_;
};

std::string freshFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/autoplay-soak-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

} // namespace

double SoakReport::growth() const {
    if (samples.size() < 2 || samples.front().rssKb <= 0) return 0.0;
    return double(samples.back().rssKb - samples.front().rssKb) / double(samples.front().rssKb);
}

SoakReport soak(const SoakOptions& options) {
    SoakReport report;
    const auto start = std::chrono::steady_clock::now();
    const bool fresh = options.dataDir.empty();
    const std::string dataDir = fresh ? freshFolder() : options.dataDir;
    const std::string hostDir = freshFolder();
    if (dataDir.empty() || hostDir.empty()) {
        report.error = "cannot make a data folder";
        return report;
    }
    // The desktop host approves purchases, as a player's shop would, so coins can always be had.
    const std::string hostFile = hostDir + "/host.json";
    std::ofstream(hostFile) << "{\"purchase\": \"approve\"}\n";
    std::vector<std::string> args = {options.programPath.empty() ? "shootpop" : options.programPath,
                                     "--headless",
                                     "--seed",
                                     std::to_string(options.seed),
                                     "--data-dir",
                                     dataDir,
                                     "--host",
                                     hostFile};
    if (!options.resources.empty()) {
        args.push_back("--resources");
        args.push_back(options.resources);
    }
    std::vector<const char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const int status = app::runProgram(int(args.size()), argv.data(), [&] {
        Soaker(options, report, dataDir).run();
        // The state where the soak ended, or where it broke down, as the program's --dump writes it.
        if (!options.dumpPath.empty() && !app::writeDump(options.dumpPath))
            report.error +=
                (report.error.empty() ? "" : "; ") + std::string("cannot write ") + options.dumpPath;
        return 0;
    });
    if (status != 0 && report.error.empty())
        report.error = "the program ended with status " + std::to_string(status);
    std::error_code ignored;
    if (fresh) std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::remove_all(hostDir, ignored);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

std::string soakJson(const SoakReport& r) {
    std::ostringstream out;
    out << "{\"levels\": " << r.levels << ", \"wins\": " << r.wins << ", \"losses\": " << r.losses
        << ", \"shots\": " << r.shots << ", \"highest_unlocked\": " << r.highestUnlocked
        << ", \"levels_played\": " << r.plays.size() << ", \"continues_taken\": " << r.continuesTaken
        << ", \"continues_declined\": " << r.continuesDeclined << ", \"rate_prompts\": " << r.ratePrompts
        << ", \"boosters_ticked\": " << r.boostersTicked << ", \"boosters_bought\": " << r.boostersBought
        << ", \"coin_packs_bought\": " << r.coinPacksBought << ", \"result_moves\": {";
    const char* sep = "";
    for (const auto& [move, n] : r.resultMoves) {
        out << sep << "\"" << move << "\": " << n;
        sep = ", ";
    }
    out << "}, \"screens\": {";
    sep = "";
    for (const auto& [screen, n] : r.screens) {
        out << sep << "\"" << screen << "\": " << n;
        sep = ", ";
    }
    out << "}, \"memory\": [";
    sep = "";
    for (const MemorySample& s : r.samples) {
        out << sep << "{\"levels\": " << s.levels << ", \"vm_rss_kb\": " << s.rssKb
            << ", \"vm_hwm_kb\": " << s.hwmKb << ", \"heap_kb\": " << s.heapKb
            << ", \"vm_rss_trimmed_kb\": " << s.trimmedKb << "}";
        sep = ", ";
    }
    char growth[32];
    std::snprintf(growth, sizeof growth, "%.4f", r.growth());
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    out << "], \"growth\": " << growth << ", \"seconds\": " << seconds << ", \"error\": \"";
    for (char c : r.error) {
        if (c == '"' || c == '\\') out << '\\';
        out << (c == '\n' ? ' ' : c);
    }
    out << "\"}";
    return out.str();
}

} // namespace autoplay
