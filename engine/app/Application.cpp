#include "app/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Director.h"
#include "app/FramePacer.h"
#include "base/Log.h"
#include "input/KeyboardDispatcher.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/Letterbox.h"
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

// Steps a drawn frame may run to catch up with the clock when drawing falls behind.
constexpr int kMaxCatchUpSteps = 4;

Key keyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_F11:
        return Key::F11;
    default:
        if (sym >= SDLK_a && sym <= SDLK_z) return Key(int(Key::A) + int(sym - SDLK_a));
        return Key::Unknown;
    }
}

// What the loop keeps between events: the finger, the background state and the window's last place
// and size outside fullscreen (what the next run opens with).
struct LoopState {
    bool mouseDown = false;
    bool minimised = false;
    bool focused = true;
    bool inBackground = false;
    WindowPlacement windowed;
};

SDL_Window* windowOf(const Renderer& renderer) {
    return static_cast<SDL_Window*>(renderer.getNativeWindow());
}

bool isFullscreen(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Records the window's place and size while it is an ordinary window.
void noteWindowed(SDL_Window* window, LoopState& state) {
    if (!window || isFullscreen(window) ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    SDL_GetWindowSize(window, &state.windowed.width, &state.windowed.height);
    SDL_GetWindowPosition(window, &state.windowed.x, &state.windowed.y);
    // The place is the client area's, while a new window is placed by its frame: without taking off
    // the window manager's borders, every run would open a title bar lower.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        state.windowed.x -= left;
        state.windowed.y -= top;
    }
    state.windowed.hasPosition = true;
}

void toggleFullscreen(SDL_Window* window, LoopState& state) {
    if (!window) return;
    const bool goFull = !isFullscreen(window);
    if (goFull) noteWindowed(window, state);
    if (SDL_SetWindowFullscreen(window, goFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarning("fullscreen cannot be %s: %s", goFull ? "entered" : "left", SDL_GetError());
}

// A mouse position in window points as a picture pixel: points to output pixels, then out of the bars
// into the picture.
Vec2 toPicture(const Renderer& renderer, int x, int y) {
    Vec2 p{float(x), float(y)};
    if (SDL_Window* window = windowOf(renderer)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Size out = renderer.getOutputSize();
        if (w > 0 && h > 0) p = Vec2(p.x * out.width / float(w), p.y * out.height / float(h));
    }
    return fitLetterbox(renderer.getFrameSize(), renderer.getOutputSize()).toPicture(p);
}

// A mouse position in window points as design coordinates (through the director's view).
Vec2 toDesign(const Renderer& renderer, int x, int y) {
    return Director::getInstance()->convertToGL(toPicture(renderer, x, y));
}

// True when the mouse position lies on the picture, not on a bar: a press on a bar is no touch (a
// finger cannot land beside a phone's screen either).
bool onPicture(const Renderer& renderer, int x, int y) {
    const Vec2 p = toPicture(renderer, x, y);
    const Size frame = renderer.getFrameSize();
    return p.x >= 0.f && p.y >= 0.f && p.x < frame.width && p.y < frame.height;
}

// Minimised or without the keyboard: the game pauses; back with both, it resumes.
void updateBackground(Application& app, LoopState& state) {
    Director* director = Director::getInstance();
    const bool away = state.minimised || !state.focused;
    if (away == state.inBackground) return;
    state.inBackground = away;
    if (away) {
        if (state.mouseDown) {
            state.mouseDown = false;
            director->getTouchDispatcher()->touchCancelled(0, Vec2());
        }
        director->getKeyboardDispatcher()->releaseAll();
        app.applicationDidEnterBackground();
    } else {
        app.applicationWillEnterForeground();
    }
}

void handleKeyDown(const SDL_KeyboardEvent& key, const Renderer& renderer, LoopState& state) {
    Director* director = Director::getInstance();
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT))) {
        if (key.repeat == 0) toggleFullscreen(windowOf(renderer), state);
        return;
    }
    if (sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK) {
        if (key.repeat == 0) director->getKeypadDispatcher()->dispatchBack();
        return;
    }
    if (sym == SDLK_MENU) {
        if (key.repeat == 0) director->getKeypadDispatcher()->dispatchMenu();
        return;
    }
    director->getKeyboardDispatcher()->keyPressed(keyOf(sym), key.repeat != 0);
}

// Turns one SDL event into engine input; false when the program should quit.
bool handleEvent(const SDL_Event& e, Application& app, const Renderer& renderer, LoopState& state) {
    Director* director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !state.mouseDown &&
            onPicture(renderer, e.button.x, e.button.y)) {
            state.mouseDown = true;
            director->getTouchDispatcher()->touchBegan(0, toDesign(renderer, e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (state.mouseDown)
            director->getTouchDispatcher()->touchMoved(0, toDesign(renderer, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && state.mouseDown) {
            state.mouseDown = false;
            director->getTouchDispatcher()->touchEnded(0, toDesign(renderer, e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN:
        handleKeyDown(e.key, renderer, state);
        break;
    case SDL_KEYUP:
        director->getKeyboardDispatcher()->keyReleased(keyOf(e.key.keysym.sym));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            state.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            state.minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state.focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            state.focused = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            noteWindowed(windowOf(renderer), state);
            break;
        default:
            break;
        }
        updateBackground(app, state);
        break;
    default:
        break;
    }
    return true;
}

// The renderer draws only what changed and shows nothing new for an unchanged frame; a window whose
// contents were lost or resized gets its next frame drawn whole.
void forgetShownFrame(const SDL_Event& e, Renderer& renderer) {
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_RESTORED))
        renderer.invalidate();
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) renderer.invalidate();
}

// Once a second, what drawing cost: frames stepped, and the counts of the last frame.
class FrameStatsPrinter {
public:
    explicit FrameStatsPrinter(bool enabled) : enabled_(enabled) {}
    void frameDone(const Renderer& renderer) {
        if (!enabled_) return;
        ++frames_;
        if (renderer.getLastFrameStats().drawn) ++drawn_;
        const Size frame = renderer.getFrameSize();
        if (frame.width > 0.f && frame.height > 0.f)
            redrawnShare_ +=
                renderer.getLastFrameStats().pixelsRedrawn / (double(frame.width) * frame.height);
        const auto now = std::chrono::steady_clock::now();
        if (now - since_ < std::chrono::seconds(1)) return;
        const FrameStats s = renderer.getLastFrameStats();
        logInfo("frames %d/s (%d drawn, %.1f whole frames' pixels redrawn in all): %d draw calls, %d quads, "
                "%d triangles, %.0f pixels covered, overdraw %.2f, %.0f pixels redrawn",
                frames_, drawn_, redrawnShare_, s.drawCalls, s.quads, s.triangles, s.pixelsCovered,
                s.overdraw, s.pixelsRedrawn);
        frames_ = 0;
        drawn_ = 0;
        redrawnShare_ = 0.0;
        since_ = now;
    }

private:
    bool enabled_;
    int frames_ = 0;
    int drawn_ = 0;
    double redrawnShare_ = 0.0;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

} // namespace

bool setWindowIcon(Renderer& renderer, const std::string& pngPath) {
    SDL_Window* window = windowOf(renderer);
    if (!window) return false;
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        logWarning("window icon %s not loaded: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

int runWindowLoop(Application& app, Renderer& renderer, const WindowLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    LoopState state;
    SDL_Window* window = windowOf(renderer);
    state.windowed = options.startPlacement;
    noteWindowed(window, state);
    // The window may open without the keyboard (a window manager that does not hand it over): only a
    // focus event that says so counts.
    long frames = 0;
    FramePacer pacer(director->getAnimationInterval(), kMaxCatchUpSteps);
    FrameStatsPrinter printer(options.printFrameStats);
    auto last = Clock::now();
    int status = 0;
    while (!gQuit && !director->isEnded()) {
        SDL_Event e;
        bool keepGoing = true;
        // Asleep until the next logic step is due or an event comes in: no polling in between.
        const double due = director->getAnimationInterval() - pacer.pending() -
                           std::chrono::duration<double>(Clock::now() - last).count();
        if (due > 0.0) {
            const int ms = int(std::ceil(due * 1000.0));
            if (SDL_WaitEventTimeout(&e, ms)) {
                forgetShownFrame(e, renderer);
                if (!handleEvent(e, app, renderer, state)) keepGoing = false;
            }
        }
        while (SDL_PollEvent(&e)) {
            forgetShownFrame(e, renderer);
            if (!handleEvent(e, app, renderer, state)) keepGoing = false;
        }
        if (!keepGoing) break;

        // Fixed logic steps of the frame interval: a fast display does not speed the game up, and when
        // drawing falls behind, a drawn frame runs a few steps so the game keeps real time.
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!director->isAnimating()) pacer.reset();
        int steps = pacer.advance(elapsed);
        // Not due yet (an event woke the loop): back to waiting.
        if (steps == 0) continue;
        if (options.maxFrames >= 0) steps = int(std::min<long>(steps, options.maxFrames - frames));
        for (int i = 1; i < steps; ++i) {
            director->mainLoop(false);
            ++frames;
        }
        const bool lastFrame = options.maxFrames >= 0 && frames + 1 >= options.maxFrames;
        if (lastFrame && !options.screenshot.empty()) {
            // The window's back buffer is gone once shown: ask for the copy before the last frame.
            renderer.requestScreenshot(options.screenshot);
            director->mainLoop();
            ++frames;
            if (!renderer.saveScreenshot(options.screenshot)) {
                logError("could not write screenshot %s", options.screenshot.c_str());
                status = 1;
            }
            break;
        }
        director->mainLoop();
        ++frames;
        printer.frameDone(renderer);
        if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
    }
    if (options.finalPlacement) {
        *options.finalPlacement = state.windowed;
        options.finalPlacement->fullscreen = isFullscreen(window);
    }
    return status;
}

} // namespace eng
