// Numbers of the game's rules, named once: design size, grid shape, units, tags, drawing orders, timings.
#pragma once

#include <cstdlib>

namespace board {

// ----- design size -----
/// The portrait screen the layouts and rules are drawn for, in design units.
constexpr float kDesignWidth = 720.f;
constexpr float kDesignHeight = 1280.f;

// ----- grid -----
/// Rows of the bubble grid (0 at the top).
constexpr int kRows = 200;
/// Cell slots per row; odd rows use one less.
constexpr int kCols = 11;
/// Half a cell: a bubble's radius in design units.
constexpr double kHalfCell = 32.5;
/// Row pitch factor: rows are 2 x 32.5 x K apart (close to, but not, sqrt(3) / 2).
constexpr double kRowFactor = 0.8657598394923444;
/// Gap between the field's side and an even row's outer bubble, in design units.
constexpr double kSideGap = 2.5;
/// Radius around a fixed bubble that the aim line may not enter, in design units.
constexpr float kClearRadius = 51.5f;

// ----- physics -----
/// Design units per metre of the physics world.
constexpr float kPixelsPerMetre = 32.f;
/// Metres per design unit.
constexpr float kMetresPerPixel = 0.03125f;
/// Gravity of the play scene's world, metres per second squared (downwards).
constexpr float kGravityY = -15.f;
/// Solver iterations of one board step.
constexpr int kVelocityIterations = 12;
constexpr int kPositionIterations = 1;
/// Speed of a shot in flight, metres per second.
constexpr float kShotSpeed = 50.f;
/// Springs that hold a fixed bubble at its cell: frequency (Hz) and damping ratio.
constexpr float kSpringHertz = 2.8f;
constexpr float kSpringDampingRatio = 0.f;
/// Spring anchors: offsets on the anchor body and on the bubble, in metres.
constexpr float kSpringAnchorOffset = 0.2f;
constexpr float kSpringBubbleOffset = 0.1f;
/// Longest a spring may stretch, in metres (far more than any board needs).
constexpr float kSpringMaxLength = 1000.f;
/// Body radius of a board bubble and of a ready bubble, in metres.
constexpr float kFullRadius = 1.0f;
constexpr float kReadyRadius = 0.5625f;

// ----- node tags -----
constexpr int kTagPlayLayer = 39;
constexpr int kTagPlayScene = 41;
constexpr int kTagBubblePicture = 8888;
constexpr int kTagTopBar = 9999;
constexpr int kTagJarCatchFirst = 50001;
constexpr int kTagJarCatchLast = 50005;
constexpr int kTagJarWallFirst = 50011;
constexpr int kTagJarWallLast = 50015;
constexpr int kTagWall = 65824;
constexpr int kTagHairball = 75682;
constexpr int kTagPopping = 75687;
/// Tags of the screens over play: the result panel (on the play layer, or on the play scene when the
/// continue panel closes), the continue panel or rate prompt, and the tutorial (on the play layer).
constexpr int kTagResultPanel = 7777;
constexpr int kTagContinuePanel = 81111;
constexpr int kTagTutorial = 888999;
/// Tag of a cover picture on its bubble picture, and of a zone object's picture.
constexpr int kTagCover = 1;
/// Action tag of a short move or pause of a ready bubble.
constexpr int kActionTagReady = 999999;

// ----- drawing orders -----
constexpr int kZScroller = 2;
constexpr int kZPicture = 2;
constexpr int kZZoneObject = 800;
constexpr int kZReadyBubble = 4999;
constexpr int kZBubbleLayer = 5000;
constexpr int kZSkillShot = 5001;
constexpr int kZCover = 6000;
/// The end-of-level panels, over the play screen wherever they are added.
constexpr int kZEndPanel = 34;

// ----- timing -----
/// Delay between two pops of one group, seconds per index.
constexpr float kPopInterval = 0.07f;
/// Delay of `removeBubbleLater`, seconds.
constexpr float kRemoveLaterDelay = 0.1f;

// ----- launcher and ready slots (design units) -----
constexpr float kLauncherY = 400.f;

// ----- scrolling -----
/// Anchor travel per frame, metres: normal, and the opening's factor.
constexpr float kScrollStep = 0.1f;
constexpr float kOpeningStepFactor = 3.f;
/// Every touch during the opening multiplies the step by this.
constexpr float kTouchSpeedUp = 5.5f;
/// Seconds between the end of the opening and the ready bubbles.
constexpr float kReadyBubbleDelay = 0.5f;
/// Rows above the lowest row that keep their bodies.
constexpr int kPhysicsRows = 12;
/// Half the height of the band around its centre line, design units.
constexpr float kBandHalfHeight = 30.f;
/// Lowest point answered for a board without bubbles.
constexpr float kNoLowestPoint = 9999.f;
/// Margin under the top panel that lowering keeps, design units.
constexpr float kTopPanelMargin = 30.f;

/// A uniform draw in [0, 1) from the game's random source: lrand48() / 2^31, in double precision
/// (callers that work in single precision round the result).
inline double randomUnit() {
    return double(lrand48()) / 2147483648.0;
}

} // namespace board
