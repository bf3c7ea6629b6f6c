#include "Runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <SDL.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "AppDelegate.h"
#include "BoosterCommand.h"
#include "DesktopHost.h"
#include "Engine.h"
#include "GameScene.h"
#include "Host.h"
#include "Idle.h"
#include "LevelData.h"
#include "MapCommand.h"
#include "MobClickCpp.h"
#include "ProgramInfo.h"
#include "SoundControl.h"
#include "StateDump.h"
#include "UserData.h"
#include "app/Application.h"

namespace app {

namespace {

// Drives one touch through the dispatcher at design coordinates, as the window does with the mouse.
eng::TouchDispatcher& touches() {
    return *eng::Director::getInstance()->getTouchDispatcher();
}

void stepFrame() {
    eng::Director::getInstance()->step(kFrameTime);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Frames the menu scene may take to preload before a --level start gives up waiting.
constexpr long kPreloadFrameLimit = 600;

// Goes straight into the play scene of `level`, as the loading interstitial would: once the menu
// scene has preloaded the tables and animations, the play scene replaces it. A level that cannot be
// played is not entered: the loader's message goes to `error` and the answer is false.
bool startLevelDirectly(long level, std::string& error) {
    long n = 0;
    while (n < kPreloadFrameLimit && !isIdle() && !eng::isQuitRequested()) {
        stepFrame();
        ++n;
    }
    error = LevelData::checkLevel(int(level));
    if (!error.empty()) return false;
    UserData::sharedUserData()->curLevel = int(level);
    // The menu goes first, as the interstitial would send it, so its pictures are not held while the
    // board's are loaded.
    eng::Director::getInstance()->dropRunningScene();
    eng::Scene* play = GameScene::scene();
    if (!play) {
        error = "level " + std::to_string(level) + " cannot be played";
        return false;
    }
    eng::Director::getInstance()->replaceScene(play);
    // The switch happens at the next frame boundary.
    stepFrame();
    return true;
}

// The last match in drawing order below `node`: the visible, enabled, touch-enabled widget or the
// visible, enabled menu item called `name` that is drawn on top of every other such match.
eng::Node* findPressTarget(eng::Node* node, const std::string& name) {
    eng::Node* found = nullptr;
    if (node->getName() == name) {
        if (auto* widget = dynamic_cast<eng::Widget*>(node)) {
            if (widget->canTakeTouches()) found = widget;
        } else if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
            bool shown = true;
            for (eng::Node* n = item; n && shown; n = n->getParent()) shown = n->isVisible();
            if (shown && item->isEnabled()) found = item;
        }
    }
    for (eng::Node* child : node->getChildren())
        if (eng::Node* below = findPressTarget(child, name)) found = below;
    return found;
}

// Taps the centre of the widget or menu item `name` on the topmost screen that has one; false when
// there is none.
bool pressByName(const std::string& name) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    eng::Node* target = scene ? findPressTarget(scene, name) : nullptr;
    if (!target) return false;
    const eng::Size size = target->getContentSize();
    const eng::Vec2 centre = target->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    touches().touchBegan(0, centre);
    stepFrame();
    touches().touchEnded(0, centre);
    return true;
}

} // namespace

bool writeScreenshot(const std::string& path) {
    eng::Director* director = eng::Director::getInstance();
    eng::Renderer* renderer = director->getRenderer();
    std::unique_ptr<eng::Renderer> offscreen;
    if (!renderer) {
        const eng::Size frame = director->getFrameSize();
        offscreen = eng::Renderer::createOffscreen(int(frame.width), int(frame.height));
        if (!offscreen) {
            eng::logError("could not create an off-screen frame for %s", path.c_str());
            return false;
        }
        renderer = offscreen.get();
        director->setRenderer(renderer);
        director->drawScene();
        director->setRenderer(nullptr);
    } else {
        director->drawScene();
    }
    if (!renderer->saveScreenshot(path)) {
        eng::logError("could not write screenshot %s", path.c_str());
        return false;
    }
    return true;
}

bool writeDump(const std::string& path) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("frame");
    w.Uint(eng::Director::getInstance()->getTotalFrames());
    writeState(w);
    w.EndObject();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        eng::logError("could not write dump %s", path.c_str());
        return false;
    }
    out << buffer.GetString() << '\n';
    return bool(out);
}

int playScript(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        const eng::Vec2 p(c.x, c.y);
        switch (c.kind) {
        case CommandKind::Wait:
            for (long i = 0; i < c.count; ++i) stepFrame();
            break;
        case CommandKind::WaitIdle: {
            const long limit = c.count > 0 ? c.count : kDefaultIdleLimit;
            long n = 0;
            do {
                stepFrame();
                ++n;
            } while (n < limit && !isIdle());
            if (!isIdle()) eng::logWarning("script line %d: still busy after %ld frames", c.line, n);
            break;
        }
        case CommandKind::WaitTurn: {
            const long limit = c.count > 0 ? c.count : kDefaultIdleLimit;
            long n = 0;
            do {
                stepFrame();
                ++n;
            } while (n < limit && !isPlayerTurn());
            if (!isPlayerTurn())
                eng::logWarning("script line %d: no turn for the player after %ld frames", c.line, n);
            break;
        }
        case CommandKind::Down:
            touches().touchBegan(0, p);
            break;
        case CommandKind::Move:
            touches().touchMoved(0, p);
            break;
        case CommandKind::Up:
            touches().touchEnded(0, p);
            break;
        case CommandKind::Tap:
            touches().touchBegan(0, p);
            stepFrame();
            touches().touchEnded(0, p);
            break;
        case CommandKind::Shoot:
            touches().touchBegan(0, p);
            touches().touchMoved(0, p);
            stepFrame();
            touches().touchEnded(0, p);
            break;
        case CommandKind::Back:
            eng::Director::getInstance()->getKeypadDispatcher()->dispatchBack();
            break;
        case CommandKind::Screenshot:
            if (!writeScreenshot(c.path)) return 1;
            break;
        case CommandKind::Dump:
            if (!writeDump(c.path)) return 1;
            break;
        case CommandKind::Press:
            if (!pressByName(c.path)) {
                std::cerr << "shootpop: script line " << c.line << ": press " << c.path
                          << ": no visible, enabled widget or menu item of that name on screen\n";
                return 1;
            }
            break;
        case CommandKind::PressLevel: {
            eng::Vec2 centre;
            if (!levelButtonCentre(int(c.count), centre)) {
                std::cerr << "shootpop: script line " << c.line << ": press level " << c.count
                          << ": its button is not on the level map's screen\n";
                return 1;
            }
            touches().touchBegan(0, centre);
            stepFrame();
            touches().touchEnded(0, centre);
            break;
        }
        case CommandKind::Booster:
            // Refused like a booster button the board ignores: the script goes on.
            if (!useBooster(c.path))
                eng::logWarning("script line %d: booster %s refused: no ready bubble to turn now", c.line,
                                c.path.c_str());
            break;
        }
        if (eng::Director::getInstance()->isEnded() || eng::isQuitRequested()) break;
    }
    return 0;
}

namespace {

// Everything one run of the program opens, closed in the reverse order however the run ends: the
// director and the game, the host, the sound device, the window, the store with its last save, and SDL.
class ProgramSession {
public:
    ProgramSession() = default;
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
    // A run that leaves by any other way than close() still ends everything it opened.
    ~ProgramSession() { close(1); }

    // Closes what was opened, once; returns `status`, or 1 instead of 0 when the last save failed.
    int close(int status);

    std::string dataDir;
    bool storeOpen = false;
    bool videoStarted = false;
    bool frameClock = false;
    std::unique_ptr<eng::Renderer> renderer;
    eng::WindowPlacement placement;
    std::unique_ptr<host::DesktopHost> desktopHost;
    std::unique_ptr<AppDelegate> game;

private:
    bool closed_ = false;
};

int ProgramSession::close(int status) {
    if (closed_) return status;
    closed_ = true;
    // The scenes go first, while the game's singletons they use still exist; the game then ends those.
    if (eng::Director::existingInstance()) {
        eng::Director::getInstance()->setRenderer(nullptr);
        eng::Director::destroyInstance();
    }
    game.reset();
    if (frameClock) SoundControl::setClock(nullptr);
    if (desktopHost) {
        host::setHost(nullptr);
        umeng::MobClickCpp::setOutput("");
    }
    if (videoStarted) eng::AudioEngine::getInstance().setBackend(nullptr);
    renderer.reset();
    // The last save: changes a locked or unwritable file kept from being saved are lost now, and a
    // run that lost progress must not end as if all went well.
    if (storeOpen && !eng::KeyValueStore::close()) {
        std::cerr << "shootpop: progress could not be saved in " << dataDir << " (see the log above)\n";
        if (status == 0) status = 1;
    }
    if (videoStarted) SDL_Quit();
    desktopHost.reset();
    return status;
}

// Reads the options and the script (a bad script is refused before anything starts). An exit status
// when the run ends here: the help text, bad options, a script that cannot be read or parsed.
std::optional<int> readCommandLine(int argc, const char* const* argv, Options& options,
                                   std::vector<ScriptCommand>& script) {
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "shootpop: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << eng::getAppInfo().name << " " << SHOOTPOP_VERSION << "\n";
        return 0;
    }
    eng::setLogLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);
    if (options.script.empty()) return std::nullopt;
    std::string text;
    if (!readFile(options.script, text)) {
        std::cerr << "shootpop: cannot read script " << options.script << "\n";
        return 2;
    }
    if (!parseScript(text, script, error)) {
        std::cerr << "shootpop: " << options.script << ":" << error << "\n";
        return 2;
    }
    return std::nullopt;
}

// Sets the resource root: --resources, else the Resources folder found from the program's path.
std::optional<int> findResources(const Options& options, const char* program) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!options.resources.empty()) {
        if (!files.setResourceRoot(options.resources)) {
            std::cerr << "shootpop: --resources " << options.resources << " is not a folder\n";
            return 2;
        }
    } else if (!files.findDefaultResourceRoot(program)) {
        std::cerr << "shootpop: cannot find the Resources folder (use --resources DIR)\n";
        return 1;
    }
    eng::logDebug("resources: %s", files.getResourceRoot().c_str());
    return std::nullopt;
}

// Opens the player's store in --data-dir, else in the user's data folder.
std::optional<int> openStore(const Options& options, ProgramSession& session) {
    session.dataDir = options.dataDir.empty() ? eng::KeyValueStore::defaultDataDir() : options.dataDir;
    std::string error;
    if (!eng::KeyValueStore::open(session.dataDir, &error)) {
        std::cerr << "shootpop: " << error << "\n";
        // A window player started from a menu sees no terminal: say it where they look.
        if (!options.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, eng::getAppInfo().name.c_str(),
                                     (error + ".").c_str(), nullptr);
        return 1;
    }
    session.storeOpen = true;
    return std::nullopt;
}

// Same seed, same game: headless runs default to seed 0, the window to the clock.
void seedRandom(const Options& options) {
    srand48(options.seedGiven ? options.seed : (options.headless ? 0 : long(time(nullptr))));
}

// The window's picture, relative to the resource folder.
constexpr const char* kWindowIcon = "UI/app_icon.png";

// Keys of the window's last size, place and fullscreen in the key-value store, next to the saves.
constexpr const char* kKeyWindowWidth = "desktop_window_width";
constexpr const char* kKeyWindowHeight = "desktop_window_height";
constexpr const char* kKeyWindowPlaced = "desktop_window_placed";
constexpr const char* kKeyWindowX = "desktop_window_x";
constexpr const char* kKeyWindowY = "desktop_window_y";
constexpr const char* kKeyFullscreen = "desktop_fullscreen";

// The window as the last run left it; a first run opens the suggested size, centred.
eng::WindowPlacement loadWindowPlacement(const eng::Size& suggested) {
    eng::WindowPlacement p;
    p.width = int(suggested.width);
    p.height = int(suggested.height);
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    if (!store) return p;
    const int w = store->getIntegerForKey(kKeyWindowWidth, 0);
    const int h = store->getIntegerForKey(kKeyWindowHeight, 0);
    // A size out of reason (a hand-edited store) is not used.
    if (w >= 90 && h >= 160 && w <= 16384 && h <= 16384) {
        p.width = w;
        p.height = h;
    }
    p.hasPosition = store->getBoolForKey(kKeyWindowPlaced, false);
    p.x = store->getIntegerForKey(kKeyWindowX, 0);
    p.y = store->getIntegerForKey(kKeyWindowY, 0);
    p.fullscreen = store->getBoolForKey(kKeyFullscreen, false);
    return p;
}

void saveWindowPlacement(const eng::WindowPlacement& p) {
    eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
    if (!store || p.width <= 0 || p.height <= 0) return;
    store->setIntegerForKey(kKeyWindowWidth, p.width);
    store->setIntegerForKey(kKeyWindowHeight, p.height);
    store->setBoolForKey(kKeyWindowPlaced, p.hasPosition);
    store->setIntegerForKey(kKeyWindowX, p.x);
    store->setIntegerForKey(kKeyWindowY, p.y);
    store->setBoolForKey(kKeyFullscreen, p.fullscreen);
    store->flush();
}

// Starts video and gives the director its frame: an off-screen frame of the design screen (or --size)
// headless, else the game window with the sound device when there is one.
std::optional<int> openFrame(const Options& options, ProgramSession& session) {
    // Headless runs are stopped by the usual signals; the window turns them into a quit of its own.
    // Headless needs no display at all: draw off-screen only.
    if (options.headless) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    std::string error;
    if (!eng::initVideo(&error)) {
        std::cerr << "shootpop: cannot start video: " << error << "\n";
        return 1;
    }
    session.videoStarted = true;

    const eng::AppInfo& info = eng::getAppInfo();
    if (options.headless) {
        eng::Director::getInstance()->setFrameSize(
            eng::Size(options.windowWidth > 0 ? float(options.windowWidth) : info.designSize.width,
                      options.windowHeight > 0 ? float(options.windowHeight) : info.designSize.height));
        return std::nullopt;
    }
    // The picture is always the design screen's shape; the window may take any size around it.
    SDL_SetHint(SDL_HINT_APP_NAME, info.name.c_str());
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", info.dataFolderName.c_str());
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", info.dataFolderName.c_str());
    const eng::Size picture = eng::suggestWindowSize(info.designSize);
    eng::WindowPlacement placement = loadWindowPlacement(picture);
    if (options.windowWidth > 0) {
        placement.width = options.windowWidth;
        placement.height = options.windowHeight;
    }
    if (options.fullscreen) placement.fullscreen = true;
    session.placement = placement;
    session.renderer = eng::Renderer::createWindow(info.name, info.designSize, placement);
    if (!session.renderer) {
        std::cerr << "shootpop: cannot open the game window\n";
        return 1;
    }
    eng::Director::getInstance()->setFrameSize(session.renderer->getFrameSize());
    eng::setWindowIcon(*session.renderer, eng::FileUtils::getInstance().fullPathForFilename(kWindowIcon));
    if (auto mixer = eng::AudioEngine::createMixerBackend())
        eng::AudioEngine::getInstance().setBackend(std::move(mixer));
    else
        eng::logWarning("no sound device: playing silently");
    return std::nullopt;
}

// The desktop host answers the game's host calls and logs them, with the analytics, in the data folder.
void connectHost(const Options& options, ProgramSession& session) {
    session.desktopHost = std::make_unique<host::DesktopHost>(session.dataDir, options.hostFile);
    session.desktopHost->setQuitHandler([] { eng::requestQuit(); });
    host::setHost(session.desktopHost.get());
    umeng::MobClickCpp::setOutput(session.dataDir);
}

// Launches the game (straight into --level when asked) and runs it headless or in the window; the
// run's exit status.
int playGame(const Options& options, const std::vector<ScriptCommand>& script, const PlayHook& play,
             ProgramSession& session) {
    // Headless, the sound rules' clock is the frames' own: frames run far faster than the wall clock
    // there, and the pop sounds, released one per 69 ms of that clock, would otherwise pile up in
    // their queue for as long as the run lasts.
    if (options.headless) {
        SoundControl::setClock([] {
            const double ms =
                double(eng::Director::getInstance()->getTotalFrames()) * double(kFrameTime) * 1000.0;
            return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
        });
        session.frameClock = true;
    }
    session.game = std::make_unique<AppDelegate>();
    if (!session.game->applicationDidFinishLaunching()) return 1;
    if (options.mute) SoundControl::sharedSoundControl()->setMuted(true);
    // Bought boosters go in after the first run's grant, which would otherwise raise fewer to its own.
    if (options.boosters >= 0) stockBoosters(int(options.boosters));
    std::string error;
    if (options.level > 0 && !startLevelDirectly(options.level, error)) {
        std::cerr << "shootpop: --level " << options.level << ": " << error << "\n";
        return 2;
    }
    int status = 0;
    if (options.headless) {
        // Code that plays starts where a script would, so that its record replays as a script.
        const bool scripted = !script.empty() || play;
        const long frames = options.frames >= 0 ? options.frames : (scripted ? 0 : 60);
        for (long i = 0; i < frames && !eng::isQuitRequested(); ++i) stepFrame();
        if (play)
            status = play();
        else if (!script.empty())
            status = playScript(script);
        if (status == 0 && !options.screenshot.empty() && !writeScreenshot(options.screenshot)) status = 1;
    } else {
        eng::WindowLoopOptions loop;
        loop.maxFrames = options.frames;
        loop.screenshot = options.screenshot;
        loop.startPlacement = session.placement;
        eng::WindowPlacement last = session.placement;
        loop.finalPlacement = &last;
        loop.printFrameStats = options.verbose;
        status = eng::runWindowLoop(*session.game, *session.renderer, loop);
        saveWindowPlacement(last);
    }
    if (status == 0 && !options.dump.empty() && !writeDump(options.dump)) status = 1;
    return status;
}

// The run up to the end of play, step by step; every step that fails ends it with its status.
int runSteps(int argc, const char* const* argv, const PlayHook& play, ProgramSession& session) {
    Options options;
    std::vector<ScriptCommand> script;
    if (const auto stop = readCommandLine(argc, argv, options, script)) return *stop;
    if (const auto stop = findResources(options, argv[0])) return *stop;
    if (const auto stop = openStore(options, session)) return *stop;
    seedRandom(options);
    if (const auto stop = openFrame(options, session)) return *stop;
    connectHost(options, session);
    return playGame(options, script, play, session);
}

} // namespace

int runProgram(int argc, const char* const* argv) {
    return runProgram(argc, argv, PlayHook());
}

int runProgram(int argc, const char* const* argv, const PlayHook& play) {
    eng::setAppInfo(programInfo());
    ProgramSession session;
    const int status = runSteps(argc, argv, play, session);
    return session.close(status);
}

} // namespace app
