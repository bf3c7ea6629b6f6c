// The layoutpreview tool's path: a layout drawn into a PNG over a backdrop or on transparency, and its
// refusals.
#include <sstream>

#include "../support/TempDir.h"
#include "WidgetTestSupport.h"
#include "widget/LayoutPreview.h"

using namespace eng;
using ::testing::HasSubstr;
using widgettest::fixtureRoot;
using widgettest::WidgetTest;

namespace {

// Calls runLayoutPreview as a command line would, with a list of arguments and a stream for its
// messages, and judges it by the status it returns and the PNG it leaves behind. Two tests load
// that PNG back as a texture and probe single pixels against the flat colours of the fixture
// pictures. The refusals are a table of runs, each checked for its status and for a piece of its
// error text. Every test writes into a temporary folder of its own.
const Color4B kBox(200, 200, 200, 255);  // UI/box.png, 32 x 32
const Color4B kBackdrop(0, 0, 120, 255); // UI/panel.png

} // namespace

TEST_F(WidgetTest, PreviewDrawsTheLayoutOverTheBackdropAtTheRootsSize) {
    testsupport::TempDir dir("layoutpreview");
    const std::string out = (dir.path() / "hud.png").string();
    std::ostringstream err;
    ASSERT_EQ(runLayoutPreview({"--resources", fixtureRoot(), "UI/Preview_UI.ExportJson", out, "--backdrop",
                                "UI/panel.png"},
                               err),
              kLayoutPreviewOk)
        << err.str();
    Texture* picture = Texture::createFromFile(out);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 100);
    EXPECT_EQ(picture->getPixelsHigh(), 60);
    // The box is centred on (30, 30) design units, y up; pixel rows run top down.
    EXPECT_EQ(picture->getPixel(30, 29), kBox);
    // The box reaches 16 each way from its centre, so it spans 14 to 46 on both axes. In a picture
    // 60 high, its rows counted from the top run from 60 - 46 = 14 to 60 - 14 = 46, which puts
    // (45, 44) just inside the far corner.
    EXPECT_EQ(picture->getPixel(45, 44), kBox);
    // The 30 x 30 backdrop is stretched over the whole picture, corners included.
    EXPECT_EQ(picture->getPixel(80, 10), kBackdrop);
    EXPECT_EQ(picture->getPixel(99, 59), kBackdrop);
    // The text after the check is evaluated only on failure, so front() is reached only when the
    // list holds a warning.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(WidgetTest, PreviewScalesToTheAskedSizeAndIsTransparentWithoutBackdrop) {
    testsupport::TempDir dir("layoutpreview");
    const std::string out = (dir.path() / "big.png").string();
    std::ostringstream err;
    // A layout named by its path on disk, inside the resource root, is taken by its name under it.
    ASSERT_EQ(runLayoutPreview({fixtureRoot() + "/UI/Preview_UI.ExportJson", out, "--size", "200x120"}, err),
              kLayoutPreviewOk)
        << err.str();
    Texture* picture = Texture::createFromFile(out);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 200);
    EXPECT_EQ(picture->getPixelsHigh(), 120);
    // Twice the design size: the box now covers pixels 28 to 92 across and down.
    EXPECT_EQ(picture->getPixel(30, 30), kBox);
    EXPECT_EQ(picture->getPixel(90, 90), kBox);
    // Just past the box's right edge at 92, so this catches a box drawn too wide as well as a
    // background that is not transparent.
    EXPECT_EQ(picture->getPixel(95, 60).a, 0);
    EXPECT_EQ(picture->getPixel(150, 100).a, 0);
}

namespace {

struct BadRun {
    const char* what;
    // ROOT, OUT and NOWHERE stand for paths known only once the test runs. Only an argument equal
    // to the whole word is replaced.
    std::vector<std::string> args;
    int status;
    // A fragment looked for anywhere in the error text, so the wording around it may change
    // freely.
    const char* message;
};

class LayoutPreviewRefuses : public WidgetTest, public ::testing::WithParamInterface<BadRun> {};

} // namespace

TEST_P(LayoutPreviewRefuses, WithAStatusAndAMessage) {
    const BadRun& c = GetParam();
    testsupport::TempDir dir("layoutpreview");
    std::vector<std::string> args;
    // The subfolder "missing" is not created here, so NOWHERE serves both as a resource root that
    // is no folder and as an output path that cannot be written.
    for (const std::string& a : c.args) {
        if (a == "ROOT")
            args.push_back(fixtureRoot());
        else if (a == "OUT")
            args.push_back((dir.path() / "x.png").string());
        else if (a == "NOWHERE")
            args.push_back((dir.path() / "missing/x.png").string());
        else
            args.push_back(a);
    }
    std::ostringstream err;
    // A wrong status does not end the test, so the message is still compared and both mismatches
    // show in one run.
    EXPECT_EQ(runLayoutPreview(args, err), c.status) << c.what;
    EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.what;
}

// All refusals share the bad arguments status, unreadable inputs included, except a failed write,
// which has its own. The size 0x10 has the right form but a zero width.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPreviewRefuses,
    ::testing::Values(
        BadRun{"no arguments", {}, kLayoutPreviewBadArguments, "usage"},
        BadRun{
            "one too many", {"UI/Preview_UI.ExportJson", "OUT", "more"}, kLayoutPreviewBadArguments, "usage"},
        BadRun{"unknown option",
               {"UI/Preview_UI.ExportJson", "OUT", "--fast"},
               kLayoutPreviewBadArguments,
               "--fast"},
        BadRun{"option without value",
               {"UI/Preview_UI.ExportJson", "OUT", "--backdrop"},
               kLayoutPreviewBadArguments,
               "--backdrop"},
        BadRun{"bad size",
               {"UI/Preview_UI.ExportJson", "OUT", "--size", "0x10"},
               kLayoutPreviewBadArguments,
               "WxH"},
        BadRun{"resources not a folder",
               {"--resources", "NOWHERE", "UI/Preview_UI.ExportJson", "OUT"},
               kLayoutPreviewBadArguments,
               "not a folder"},
        BadRun{"missing layout",
               {"--resources", "ROOT", "UI/None.ExportJson", "OUT"},
               kLayoutPreviewBadArguments,
               "UI/None.ExportJson"},
        BadRun{"broken layout",
               {"--resources", "ROOT", "UI/bad/truncated.json", "OUT"},
               kLayoutPreviewBadArguments,
               "not a readable layout"},
        BadRun{"unreadable backdrop",
               {"--resources", "ROOT", "UI/Preview_UI.ExportJson", "OUT", "--backdrop", "UI/nothing.png"},
               kLayoutPreviewBadArguments,
               "backdrop \"UI/nothing.png\""},
        BadRun{"unwritable output",
               {"--resources", "ROOT", "UI/Preview_UI.ExportJson", "NOWHERE"},
               kLayoutPreviewWriteFailed,
               "cannot write"}));
