// The armpreview tool: renders frames of a movement side by side into one PNG strip for designers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace eng {

class Armature;

/// Exit statuses of the tool.
constexpr int kPreviewOk = 0;
constexpr int kPreviewWriteFailed = 1;
constexpr int kPreviewBadArguments = 2;

/// Renders `frames` evenly spaced frames of `movement` (the first to the last frame) into cells of
/// `cellWidth` x `cellHeight` pixels laid side by side, the armature centred in each, and writes the strip
/// as a PNG at `outPath`. Returns false when the movement is unknown or the file cannot be written.
bool renderMovementStrip(Armature* armature, const std::string& movement, int frames, int cellWidth,
                         int cellHeight, const std::string& outPath);

/// Runs the tool on its arguments (the program name left out):
///   [--resources DIR] FILE.ExportJson ARMATURE MOVEMENT OUT.png [--frames N] [--size WxH]
/// FILE is a resource path under DIR; without --resources a FILE that exists on disk is read from its own
/// folder, else from the resource root already set. N defaults to 8; the cell size defaults to one and a
/// half times the armature's content size (at least 32 x 32). Messages go to `err`. Returns 0 when the
/// strip is written, 1 when it cannot be written, 2 on bad arguments or an unknown file, armature or
/// movement.
int runArmaturePreview(const std::vector<std::string>& args, std::ostream& err);

} // namespace eng
