#include "Runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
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
#include "MobClickCpp.h"
#include "ProgramInfo.h"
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

int runProgram(int argc, const char* const* argv) {
    eng::setAppInfo(programInfo());
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "shootpop: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    eng::setLogLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);

    // A bad script is refused before anything starts.
    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        std::string text;
        if (!readFile(options.script, text)) {
            std::cerr << "shootpop: cannot read script " << options.script << "\n";
            return 2;
        }
        if (!parseScript(text, script, error)) {
            std::cerr << "shootpop: " << options.script << ":" << error << "\n";
            return 2;
        }
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (!options.resources.empty()) {
        if (!files.setResourceRoot(options.resources)) {
            std::cerr << "shootpop: --resources " << options.resources << " is not a folder\n";
            return 2;
        }
    } else if (!files.findDefaultResourceRoot(argv[0])) {
        std::cerr << "shootpop: cannot find the Resources folder (use --resources DIR)\n";
        return 1;
    }

    const std::string dataDir =
        options.dataDir.empty() ? eng::KeyValueStore::defaultDataDir() : options.dataDir;
    if (!eng::KeyValueStore::open(dataDir, &error)) {
        std::cerr << "shootpop: " << error << "\n";
        return 1;
    }

    // Same seed, same game: headless runs default to seed 0, the window to the clock.
    srand48(options.seedGiven ? options.seed : (options.headless ? 0 : long(time(nullptr))));

    // Headless runs are stopped by the usual signals; the window turns them into a quit of its own.
    // Headless needs no display at all: draw off-screen only.
    if (options.headless) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (!eng::initVideo(&error)) {
        std::cerr << "shootpop: cannot start video: " << error << "\n";
        eng::KeyValueStore::close();
        return 1;
    }

    const eng::AppInfo& info = eng::getAppInfo();
    std::unique_ptr<eng::Renderer> renderer;
    if (options.headless) {
        eng::Director::getInstance()->setFrameSize(
            eng::Size(options.windowWidth > 0 ? float(options.windowWidth) : info.designSize.width,
                      options.windowHeight > 0 ? float(options.windowHeight) : info.designSize.height));
    } else {
        eng::Size size = options.windowWidth > 0
                             ? eng::Size(float(options.windowWidth), float(options.windowHeight))
                             : eng::suggestWindowSize(info.designSize);
        renderer = eng::Renderer::createWindow(info.name, int(size.width), int(size.height));
        if (!renderer) {
            std::cerr << "shootpop: cannot open the game window\n";
            eng::KeyValueStore::close();
            return 1;
        }
        eng::Director::getInstance()->setFrameSize(renderer->getFrameSize());
        if (auto mixer = eng::AudioEngine::createMixerBackend())
            eng::AudioEngine::getInstance().setBackend(std::move(mixer));
        else
            eng::logWarning("no sound device: playing silently");
    }

    host::DesktopHost desktopHost(dataDir, options.hostFile);
    desktopHost.setQuitHandler([] { eng::requestQuit(); });
    host::setHost(&desktopHost);
    umeng::MobClickCpp::setOutput(dataDir);

    int status = 0;
    {
        AppDelegate game;
        if (!game.applicationDidFinishLaunching()) {
            status = 1;
        } else if (options.level > 0 && !startLevelDirectly(options.level, error)) {
            std::cerr << "shootpop: --level " << options.level << ": " << error << "\n";
            status = 2;
        } else if (options.headless) {
            long frames = options.frames >= 0 ? options.frames : (script.empty() ? 60 : 0);
            for (long i = 0; i < frames && !eng::isQuitRequested(); ++i) stepFrame();
            if (!script.empty()) status = playScript(script);
            if (status == 0 && !options.screenshot.empty() && !writeScreenshot(options.screenshot))
                status = 1;
            if (status == 0 && !options.dump.empty() && !writeDump(options.dump)) status = 1;
        } else {
            eng::WindowLoopOptions loop;
            loop.maxFrames = options.frames;
            loop.screenshot = options.screenshot;
            status = eng::runWindowLoop(game, *renderer, loop);
            if (status == 0 && !options.dump.empty() && !writeDump(options.dump)) status = 1;
        }
        eng::Director::getInstance()->setRenderer(nullptr);
        eng::Director::destroyInstance();
    }
    host::setHost(nullptr);
    umeng::MobClickCpp::setOutput("");
    eng::AudioEngine::getInstance().setBackend(nullptr);
    renderer.reset();
    // The last save: changes a locked or unwritable file kept from being saved are lost now, and a
    // run that lost progress must not end as if all went well.
    if (!eng::KeyValueStore::close()) {
        std::cerr << "shootpop: progress could not be saved in " << dataDir << " (see the log above)\n";
        if (status == 0) status = 1;
    }
    SDL_Quit();
    return status;
}

} // namespace app
