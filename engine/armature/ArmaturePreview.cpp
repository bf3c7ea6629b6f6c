/*
 * Turns command-line arguments into one strip picture of an animation. runArmaturePreview parses
 * the options, picks the resource root, registers the file, creates the armature and settles the
 * cell size; renderMovementStrip then poses that one armature once per cell in a single offscreen
 * frame. The root must be set before the file is registered, because registration reads it through
 * FileUtils. A step that fails writes a message to err and returns its exit status at once.
 */
#include "armature/ArmaturePreview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "base/ArgParse.h"
#include "platform/FileUtils.h"
#include "render/Renderer.h"

namespace eng {

namespace {

constexpr int kDefaultFrames = 8;
constexpr int kMinCell = 32;
// Keep a strip within what a picture viewer opens comfortably.
constexpr int kMaxStripPixels = 16384;

const char* kUsage = "usage: armpreview [--resources DIR] FILE.ExportJson ARMATURE MOVEMENT OUT.png "
                     "[--frames N] [--size WxH]";

} // namespace

// On success the armature is left in the last cell, paused on the last sampled frame, so a caller
// that goes on using it must reset its position and animation.
bool renderMovementStrip(Armature* armature, const std::string& movement, int frames, int cellWidth,
                         int cellHeight, const std::string& outPath) {
    ArmatureAnimation* animation = armature->getAnimation();
    if (!animation->hasMovement(movement) || frames < 1) return false;
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(cellWidth * frames, cellHeight);
    if (!renderer) return false;
    animation->play(movement, 0);
    // getDuration() takes no movement name, so play() has to choose the movement first.
    const float duration = float(animation->getDuration());
    renderer->beginFrame(Color4B(0, 0, 0, 0));
    for (int k = 0; k < frames; ++k) {
        // Both ends are included: 4 frames over a duration of 30 sample 0, 10, 20 and 30. A single
        // frame would divide by zero, so it takes the start.
        animation->gotoAndPause(frames == 1 ? 0.f : duration * float(k) / float(frames - 1));
        // The half puts the armature in the middle of its cell: with cells 100 wide, k = 2 lands
        // at x = 250.
        armature->setPosition(float(cellWidth) * (float(k) + 0.5f), float(cellHeight) * 0.5f);
        armature->visit(*renderer, AffineTransform::identity(), 1.f);
    }
    renderer->endFrame();
    return renderer->saveScreenshot(outPath);
}

int runArmaturePreview(const std::vector<std::string>& args, std::ostream& err) {
    std::string resources;
    std::vector<std::string> positional;
    int frames = kDefaultFrames;
    int cellW = 0;
    int cellH = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option given as the last argument has no value, so it falls through to the '-' branch
        // and is reported as incomplete.
        const bool hasValue = i + 1 < args.size();
        if (a == "--resources" && hasValue) {
            resources = args[++i];
        } else if (a == "--frames" && hasValue) {
            // The increment consumes the value, so the message below prints the value and not the
            // option.
            if (!parsePositiveArg(args[++i], frames)) {
                err << "armpreview: --frames wants a whole number above 0, not \"" << args[i] << "\"\n";
                return kPreviewBadArguments;
            }
        } else if (a == "--size" && hasValue) {
            if (!parseSizeArg(args[++i], cellW, cellH)) {
                err << "armpreview: --size wants WxH in pixels, not \"" << args[i] << "\"\n";
                return kPreviewBadArguments;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            err << "armpreview: unknown or incomplete option \"" << a << "\"\n" << kUsage << "\n";
            return kPreviewBadArguments;
        } else {
            // A lone "-" ends up here too, as the option test wants more than one character.
            // Options may stand before, between or after the positional arguments.
            positional.push_back(a);
        }
    }
    if (positional.size() != 4) {
        err << kUsage << "\n";
        return kPreviewBadArguments;
    }
    std::string file = positional[0];
    const std::string& armatureName = positional[1];
    const std::string& movement = positional[2];
    const std::string& out = positional[3];

    FileUtils& files = FileUtils::getInstance();
    std::error_code ec;
    // An explicit folder wins even when FILE also exists on disk; FILE is then looked up as a
    // resource path.
    if (!resources.empty()) {
        if (!files.setResourceRoot(resources)) {
            err << "armpreview: resource folder \"" << resources << "\" is not a folder\n";
            return kPreviewBadArguments;
        }
    } else if (std::filesystem::is_regular_file(file, ec)) {
        // A file named on disk: pictures are next to it, so its folder is the root.
        const std::filesystem::path path = std::filesystem::absolute(file, ec);
        // The path was made absolute first, so a bare "hero.ExportJson" still has a parent folder.
        // For "anims/hero.ExportJson" the root becomes the full path of anims and file shrinks to
        // "hero.ExportJson".
        files.setResourceRoot(path.parent_path().string());
        file = path.filename().string();
    }
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) {
        err << "armpreview: \"" << file << "\" is not a readable animation file (see the warning above)\n";
        return kPreviewBadArguments;
    }
    Armature* armature = Armature::create(armatureName);
    if (!armature) {
        err << "armpreview: \"" << file << "\" has no armature \"" << armatureName << "\"\n";
        return kPreviewBadArguments;
    }
    RefPtr<Armature> keep(armature);
    if (!armature->getAnimation()->hasMovement(movement)) {
        err << "armpreview: armature \"" << armatureName << "\" has no movement \"" << movement
            << "\"; it has:";
        for (const std::string& name : armature->getAnimation()->getMovementNames()) err << " " << name;
        err << "\n";
        return kPreviewBadArguments;
    }
    // The width is still 0 when no --size was given. A content size of 200 x 10 then gives 300 x
    // 32, since 10 * 1.5 = 15 is raised to the minimum.
    if (cellW == 0) {
        const Size size = armature->getContentSize();
        cellW = std::max(kMinCell, int(std::ceil(size.width * 1.5f)));
        cellH = std::max(kMinCell, int(std::ceil(size.height * 1.5f)));
    }
    // The product is taken in 64 bits because both factors can come from the command line and
    // could overflow an int. With the default 8 frames, cells may be up to 16384 / 8 = 2048 pixels
    // wide.
    if (int64_t(cellW) * frames > kMaxStripPixels || cellH > kMaxStripPixels) {
        err << "armpreview: a strip of " << frames << " cells of " << cellW << " x " << cellH
            << " pixels is too large\n";
        return kPreviewBadArguments;
    }
    // The movement and frame count were checked on the way here, so a failure now counts as an
    // output failure, not as bad arguments.
    if (!renderMovementStrip(armature, movement, frames, cellW, cellH, out)) {
        err << "armpreview: cannot write \"" << out << "\"\n";
        return kPreviewWriteFailed;
    }
    return kPreviewOk;
}

} // namespace eng
