#include "app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Director.h"
#include "base/Log.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"

namespace eng {

namespace {
bool gQuit = false;
} // namespace

void requestQuit() {
    gQuit = true;
}
bool isQuitRequested() {
    return gQuit;
}
void clearQuitRequest() {
    gQuit = false;
}

bool initVideo(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

Size suggestWindowSize(const Size& design) {
    SDL_Rect usable;
    int displayHeight = 0;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        displayHeight = usable.h;
    } else {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) displayHeight = mode.h;
    }
    const int designWidth = int(design.width);
    const int designHeight = int(design.height);
    if (displayHeight <= 0 || designHeight <= 0) return Size(float(designWidth), float(designHeight));
    const int h = std::min(designHeight, int(displayHeight * 0.9));
    const int w = int(long(h) * designWidth / designHeight);
    return Size(float(w), float(h));
}

namespace {

Vec2 toDesign(int x, int y) {
    return Director::getInstance()->convertToGL(Vec2(float(x), float(y)));
}

// Turns one SDL event into engine input; false when the program should quit.
bool handleEvent(const SDL_Event& e, Application& app, bool& mouseDown, bool& inBackground) {
    Director* director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown) {
            mouseDown = true;
            director->getTouchDispatcher()->touchBegan(0, toDesign(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown) director->getTouchDispatcher()->touchMoved(0, toDesign(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            director->getTouchDispatcher()->touchEnded(0, toDesign(e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
            director->getKeypadDispatcher()->dispatchBack();
        else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_MENU)
            director->getKeypadDispatcher()->dispatchMenu();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground) {
            inBackground = true;
            if (mouseDown) {
                mouseDown = false;
                director->getTouchDispatcher()->touchCancelled(0, Vec2());
            }
            app.applicationDidEnterBackground();
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                   inBackground) {
            inBackground = false;
            app.applicationWillEnterForeground();
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace

int runWindowLoop(Application& app, Renderer& renderer, const WindowLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    bool mouseDown = false;
    bool inBackground = false;
    long frames = 0;
    auto next = Clock::now();
    while (!gQuit && !director->isEnded()) {
        SDL_Event e;
        bool keepGoing = true;
        while (SDL_PollEvent(&e)) {
            if (!handleEvent(e, app, mouseDown, inBackground)) keepGoing = false;
        }
        if (!keepGoing) break;

        // A fixed step per frame interval: a fast display must not speed the game up, a slow
        // frame is not caught up in a burst (the game's per-frame amounts assume 1/60 s).
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        auto now = Clock::now();
        if (now < next) {
            std::this_thread::sleep_for(std::min<Clock::duration>(next - now, std::chrono::milliseconds(4)));
            continue;
        }
        next += interval;
        if (now - next > interval * 4) next = now + interval;

        if (options.maxFrames >= 0 && frames + 1 == options.maxFrames && !options.screenshot.empty()) {
            // The window's back buffer is gone once shown: ask for the copy before the last frame.
            renderer.requestScreenshot(options.screenshot);
            director->mainLoop();
            ++frames;
            if (!renderer.saveScreenshot(options.screenshot)) {
                logError("could not write screenshot %s", options.screenshot.c_str());
                return 1;
            }
            break;
        }
        director->mainLoop();
        ++frames;
        if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    }
    return 0;
}

} // namespace eng
