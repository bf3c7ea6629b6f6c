// The desktop side of an application: launch and background hooks, and the windowed frame loop.
#pragma once

#include <string>

#include "base/Types.h"
#include "render/Renderer.h"

namespace eng {

/// What the engine calls on the game: once at launch, and on every background / foreground change.
class Application {
public:
    virtual ~Application() = default;
    /// Builds the first scene; false aborts the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window was minimised (the game stops its loop and pauses music).
    virtual void applicationDidEnterBackground() = 0;
    /// The window was restored.
    virtual void applicationWillEnterForeground() = 0;
};

/// Options of the windowed loop.
struct WindowLoopOptions {
    /// Quit after this many frames (negative: run until closed).
    long maxFrames = -1;
    /// When set, the last frame is written to this PNG before quitting.
    std::string screenshot;
    /// The place and size the window opened with outside fullscreen (kept when it starts fullscreen).
    WindowPlacement startPlacement;
    /// When set, receives the window's last place and size outside fullscreen and whether it ended
    /// fullscreen, for the next run to open the same way.
    WindowPlacement* finalPlacement = nullptr;
    /// Logs what drawing cost once a second (frames stepped and drawn, the last drawn frame's draw
    /// calls, quads, pixels covered and overdraw).
    bool printFrameStats = false;
};

/// Starts SDL's video subsystem (under SDL_VIDEODRIVER=dummy it needs no display); false on failure.
bool initVideo(std::string* error);
/// A window of the shape of `design` about 90% of the display height and never taller than `design`
/// (`design` itself when no display size is known), in whole pixels.
Size suggestWindowSize(const Size& design);

/// Runs the frame loop of a window: input to the director's dispatchers (left mouse button is finger 0
/// through the window's letterbox, Escape and Backspace are the Back key, other keys go to the keyboard
/// dispatcher; F11 and Alt+Enter toggle desktop fullscreen), minimising or losing the keyboard focus
/// to the application's background (restored with focus: foreground), one director step per frame
/// interval whatever the display's refresh rate, and up to a few logic steps per drawn frame when
/// drawing falls behind the clock. Returns when the window closes, the
/// director ends or `requestQuit` is called; returns 0, or 1 when a requested screenshot failed.
int runWindowLoop(Application& app, Renderer& renderer, const WindowLoopOptions& options);

/// Gives the renderer's window the picture in the PNG `pngPath`; false (logged) when it cannot.
bool setWindowIcon(Renderer& renderer, const std::string& pngPath);

/// Asks the running loop to stop after the current frame (any thread-free caller, e.g. the host).
void requestQuit();
/// True once `requestQuit` was called and not cleared since.
bool isQuitRequested();
/// Clears a pending quit (tests).
void clearQuitRequest();

} // namespace eng
