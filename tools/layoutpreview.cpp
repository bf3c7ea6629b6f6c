// layoutpreview: draws a widget layout file into a PNG, optionally over a backdrop, so a designer can
// check a screen or dialog without running the game. See docs/formats.md.
#include <iostream>
#include <string>
#include <vector>

#include "../app/ProgramInfo.h"
#include "platform/FileUtils.h"
#include "widget/LayoutPreview.h"

int main(int argc, char** argv) {
    // A layout whose root has no size of its own is drawn at the game's design screen.
    eng::setAppInfo(app::programInfo());
    // Without --resources the layout and its pictures are looked up in the game's own Resources/ folder.
    eng::FileUtils::getInstance().findDefaultResourceRoot(argc > 0 ? argv[0] : "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::runLayoutPreview(args, std::cerr);
}
