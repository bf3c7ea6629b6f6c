// The layoutpreview tool: draws a widget layout file off-screen into a PNG, optionally over a backdrop.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace eng {

class Texture;
class Widget;

/// Exit statuses of the tool.
constexpr int kLayoutPreviewOk = 0;
constexpr int kLayoutPreviewWriteFailed = 1;
constexpr int kLayoutPreviewBadArguments = 2;

/// Draws `root` (a widget tree whose box is `designWidth` x `designHeight` design units) into a PNG of
/// `width` x `height` pixels at `outPath`, the design box stretched over the picture. `backdrop`, when not
/// null, is stretched over the whole picture first; without it the background is transparent. Returns
/// false when the picture cannot be made or written.
bool renderLayoutPicture(Widget* root, Texture* backdrop, float designWidth, float designHeight, int width,
                         int height, const std::string& outPath);

/// Runs the tool on its arguments (the program name left out):
///   [--resources DIR] FILE OUT.png [--size WxH] [--backdrop PICTURE]
/// FILE is a layout's resource name under DIR; without --resources the resource root already set is
/// used, and a FILE given as a path on disk inside that root is taken by its name under it. The picture
/// has the size of the layout's root widget (AppInfo's design screen when the root has none) unless --size
/// says otherwise. PICTURE is a resource name or a picture file on disk. Messages go to `err`. Returns 0 when
/// the PNG is written, 1 when it cannot be written, 2 on bad arguments, a layout that does not load or a
/// backdrop that cannot be read.
int runLayoutPreview(const std::vector<std::string>& args, std::ostream& err);

} // namespace eng
