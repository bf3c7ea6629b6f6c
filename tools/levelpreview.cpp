// level-preview: draws a level's board as it opens into one PNG, the whole of a tall board included, so
// a designer sees a level without playing it. See docs/levels.md.
//
//   level-preview [--resources DIR] [--seed S] LEVEL OUT.png
//
// The level is opened as the game opens it (headless, straight into play, the opening scroll played to
// its end); the picture is the play screen without its panels and tutorial, 720 wide, as tall as the
// board reaches above the screen. Exits 0, 1 when the level cannot be opened or the picture written,
// 2 on a bad command line.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardConstants.h"
#include "Bubble.h"
#include "Engine.h"
#include "GameLayer.h"
#include "Idle.h"
#include "MapLayer.h"
#include "PlayState.h"
#include "Runner.h"
#include "Script.h"

namespace {

// Room left above the highest bubble, in design units.
constexpr float kTopMargin = 40.f;
// Colour of the picture above the play screen's own backdrop.
const eng::Color4B kSky(24, 22, 58, 255);

int usage(const char* why) {
    std::fprintf(stderr,
                 "level-preview: %s\nusage: level-preview [--resources DIR] [--seed S] LEVEL OUT.png\n", why);
    return 2;
}

// Draws the running play scene into `out`: panels and tutorial hidden, every bubble shown, the picture
// reaching up to the highest bubble.
bool drawBoard(const std::string& out) {
    MapLayer* board = app::runningBoard();
    GameLayer* layer = board ? board->getGameLayer() : nullptr;
    if (!board || !layer) return false;
    if (eng::Node* ui = layer->getUiLayer()) ui->setVisible(false);
    if (eng::Node* tutorial = layer->getChildByTag(board::kTagTutorial)) tutorial->setVisible(false);
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    float top = screen.height;
    for (Bubble* b : board->getPlacedBubbles()) {
        if (!b || !b->getPicture()) continue;
        b->getPicture()->setVisible(true);
        top = std::max(top, b->getPicture()->getPosition().y + board->getScrollOffset() +
                                float(board::kHalfCell) + kTopMargin);
    }
    const int width = int(std::lround(screen.width));
    const int height = int(std::ceil(top));
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createOffscreen(width, height);
    if (!renderer) return false;
    renderer->setViewTransform(eng::Renderer::makeViewTransform(float(height)));
    renderer->beginFrame(kSky);
    eng::Director::getInstance()->getRunningScene()->visit(*renderer, eng::AffineTransform::identity(), 1.f);
    renderer->endFrame();
    return renderer->saveScreenshot(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string resources, seed = "1";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--resources" && i + 1 < argc)
            resources = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = argv[++i];
        else
            rest.push_back(a);
    }
    if (rest.size() != 2) return usage("a level number and a picture file are needed");
    char* end = nullptr;
    const long level = std::strtol(rest[0].c_str(), &end, 10);
    if (rest[0].empty() || *end || level < 1) return usage("the level is a number from 1");
    const std::string out = rest[1];

    std::string dataDir = (std::filesystem::temp_directory_path() / "level-preview-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        std::fprintf(stderr, "level-preview: cannot make a scratch data folder\n");
        return 1;
    }
    std::vector<std::string> args = {argv[0],   "--headless",          "--seed",     seed,
                                     "--level", std::to_string(level), "--data-dir", dataDir};
    if (!resources.empty()) {
        args.push_back("--resources");
        args.push_back(resources);
    }
    std::vector<const char*> cargv;
    cargv.reserve(args.size());
    for (const std::string& a : args) cargv.push_back(a.c_str());
    bool drawn = false;
    const int status = app::runProgram(int(args.size()), cargv.data(), [&] {
        // The opening scroll runs to its end, as the player first sees the board.
        std::vector<app::ScriptCommand> wait;
        std::string error;
        app::parseScript("wait_idle\n", wait, error);
        app::playScript(wait);
        drawn = drawBoard(out);
        return drawn ? 0 : 1;
    });
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (status == 0 && drawn) return 0;
    // A level the game refuses has been named by the program's own message.
    if (status != 2)
        std::fprintf(stderr, "level-preview: cannot draw level %ld into %s\n", level, out.c_str());
    return 1;
}
