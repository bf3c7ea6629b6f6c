// armpreview: draws frames of a skeletal animation's movement side by side into one PNG, so a designer
// can check an export file without running the game. See docs/formats.md.
#include <iostream>
#include <string>
#include <vector>

#include "armature/ArmaturePreview.h"
#include "platform/FileUtils.h"

int main(int argc, char** argv) {
    // A resource path without --resources is looked up in the game's own Resources/ folder.
    eng::FileUtils::getInstance().findDefaultResourceRoot(argc > 0 ? argv[0] : "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::runArmaturePreview(args, std::cerr);
}
