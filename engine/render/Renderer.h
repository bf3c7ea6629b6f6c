// Draws textured and solid quads into a window or an off-screen frame, through SDL2.
#pragma once

#include <memory>
#include <string>

#include "base/Types.h"
#include "render/Letterbox.h"

namespace eng {

class Texture;

/// Where a window opens and how: its size in screen pixels, its place (when known) and desktop
/// fullscreen.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool fullscreen = false;
};

/// One vertex of a textured triangle: position in world design units, texture coordinate in 0..1,
/// colour (tint with opacity).
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

/// What the last finished frame cost: counted by the renderer as the shapes come in.
struct FrameStats {
    /// Geometry calls handed to SDL.
    int drawCalls = 0;
    /// Quads drawn (textured and solid); shapes wholly outside the frame are not counted.
    int quads = 0;
    /// Triangles drawn by drawTriangles.
    int triangles = 0;
    /// Sum of the shapes' on-screen areas in pixels, each clipped to the frame.
    double pixelsCovered = 0.0;
    /// pixelsCovered divided by the frame's pixels (1.0: every pixel filled once on average).
    double overdraw = 0.0;
    /// False when the frame equalled the one on screen and was neither drawn nor shown.
    bool drawn = true;
    /// Pixels of the frame drawn again: the whole frame, the rectangle around what changed, or 0.
    double pixelsRedrawn = 0.0;
};

/// The drawing back end. Positions given to the draw calls are world design coordinates
/// (origin bottom left, y up); the view transform maps them to frame pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// A renderer drawing into a new window of `width` x `height` pixels (null on failure).
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int width, int height);
    /// A renderer drawing a picture of `picture` pixels into a new resizable window placed as `placement`
    /// says; the picture is fitted into the window with its aspect kept, between bars of the clear
    /// colour (null on failure). Where the machine has no GPU (no graphics device, or GL answered by a
    /// software rasteriser) or SDL_RENDER_DRIVER=software, the picture is drawn by SDL's software
    /// renderer and shown through the window's surface; otherwise by SDL's accelerated renderer.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, const Size& picture,
                                                  const WindowPlacement& placement);
    /// A renderer drawing into an off-screen frame of `width` x `height` pixels (headless runs; null
    /// on failure).
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);

    /// The design-to-pixel transform that scales design units by (`scaleX`, `scaleY`), shifts them by
    /// (`offsetX`, `offsetY`) pixels from the frame's bottom-left corner and flips y for a frame
    /// `frameHeight` pixels high (pixel rows run top down).
    static AffineTransform makeViewTransform(float frameHeight, float scaleX = 1.f, float scaleY = 1.f,
                                             float offsetX = 0.f, float offsetY = 0.f);

    /// Frame size in pixels: the picture the director draws, whatever the window's size.
    virtual Size getFrameSize() const = 0;
    /// Size of what is shown, in output pixels: a window's drawable area (the frame size off-screen).
    virtual Size getOutputSize() const { return getFrameSize(); }
    /// Where the frame sits in the output, as of the last frame begun.
    virtual Letterbox getLetterbox() const { return Letterbox(); }
    /// The SDL window drawn into, for the engine's window loop; null off-screen.
    virtual void* getNativeWindow() const { return nullptr; }
    /// Sets the design-to-pixel transform (the director sets it from the design resolution). A new
    /// renderer starts with makeViewTransform(frame height): one design unit per pixel, y flipped.
    virtual void setViewTransform(const AffineTransform& designToPixels) = 0;
    /// The current design-to-pixel transform.
    virtual const AffineTransform& getViewTransform() const = 0;

    /// Starts a frame, clearing it to `clear`.
    virtual void beginFrame(const Color4B& clear) = 0;
    /// Shows the frame (window) or keeps it for a screenshot (off-screen). Only the part that differs
    /// from the frame shown before is drawn again; an equal frame is not drawn or shown at all.
    virtual void endFrame() = 0;
    /// Forgets the frame on screen, so the next frame is drawn whole (the window lost its contents).
    virtual void invalidate() {}
    /// With false, every frame that differs from the one on screen is drawn whole (benchmarks and tests
    /// compare both ways); true (the default) redraws small changes alone.
    virtual void setPartialRedraw(bool enabled) { (void)enabled; }
    /// SDL's software renderer copies an upright picture of one tint as a rectangle; by default (true)
    /// the renderer lays those copies over its frame itself, with the same sums and a faster loop.
    /// False hands every shape to SDL (tests and benchmarks compare both).
    virtual void setDirectCopies(bool enabled) { (void)enabled; }
    /// True for a window without a GPU: the picture is drawn by SDL's software renderer and the window
    /// is sent the rectangles that changed.
    virtual bool drawsIntoWindowSurface() const { return false; }

    /// Draws the part `texRect` (in texture pixels, origin top left) of `texture` onto the
    /// quadrilateral `corners` (bottom left, bottom right, top right, top left) with a tint.
    virtual void drawTexturedQuad(Texture* texture, const Rect& texRect, const Vec2 corners[4],
                                  const Color4B& tint) = 0;
    /// Fills the quadrilateral `corners` with a colour.
    virtual void drawSolidQuad(const Vec2 corners[4], const Color4B& color) = 0;
    /// Draws indexed triangles; `texture` may be null for untextured triangles.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;

    /// Writes the last finished frame as a PNG of exactly the frame size; false on failure. A window
    /// keeps a frame only when one was captured by requestScreenshot.
    virtual bool saveScreenshot(const std::string& path) = 0;
    /// Captures the frame being drawn when it ends (endFrame) and writes it as a PNG to `path`.
    virtual void requestScreenshot(const std::string& path) = 0;
    /// Colour of a pixel (origin top left) of the last finished frame that saveScreenshot would
    /// write; transparent black outside the frame or when no frame is kept.
    virtual Color4B readPixel(int x, int y) const = 0;
    /// Number of draw calls in the last finished frame (for benchmarks).
    virtual int getLastFrameDrawCalls() const = 0;
    /// Counts of the last finished frame: draw calls, quads, pixels covered, overdraw. A renderer that
    /// counts nothing more reports its draw calls only.
    virtual FrameStats getLastFrameStats() const {
        FrameStats stats;
        stats.drawCalls = getLastFrameDrawCalls();
        return stats;
    }

    /// Area in pixels of the polygon `points` (in order, either winding) clipped to the rectangle
    /// 0..`width` x 0..`height`.
    static double clippedArea(const Vec2* points, int count, float width, float height);
};

} // namespace eng
