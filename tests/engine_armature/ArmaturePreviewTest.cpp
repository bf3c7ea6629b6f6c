// The armpreview tool's path: a strip of frames written as a PNG, and its refusals.
#include <gmock/gmock.h>

#include <sstream>

#include "ArmatureTestSupport.h"
#include "armature/ArmaturePreview.h"

using namespace eng;
using armtest::ArmatureTest;
using armtest::fixtureRoot;
using armtest::TempDir;
using ::testing::HasSubstr;

namespace {

// Non-transparent pixels in columns [x0, x1) of a picture.
int opaqueIn(const Texture* t, int x0, int x1) {
    // Only the alpha is tested, so a faint, half-transparent edge pixel counts the same as a solid
    // one. The column range leaves x1 out, which lets neighbouring cells such as [0, 60) and [60,
    // 120) be counted without sharing a pixel.
    int n = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = x0; x < x1; ++x) n += t->getPixel(x, y).a != 0;
    return n;
}

} // namespace

// Four frames in 60x40 cells must give one row of 4 * 60 = 240 by 40 pixels. The PNG is loaded
// back from the scratch folder, so the file itself is checked and not just the returned status.
TEST_F(ArmatureTest, PreviewWritesOneCellPerFrameSideBySide) {
    TempDir dir;
    const std::string out = (dir.path() / "strip.png").string();
    std::ostringstream err;
    const int status = runArmaturePreview({"--resources", fixtureRoot(), "anim/walker.ExportJson", "walker",
                                           "once", out, "--frames", "4", "--size", "60x40"},
                                          err);
    // Stops here on failure, with the tool's own message, because the checks below need the
    // written file.
    ASSERT_EQ(status, kPreviewOk) << err.str();
    Texture* strip = Texture::createFromFile(out);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getPixelsWide(), 240);
    EXPECT_EQ(strip->getPixelsHigh(), 40);
    // Cell k covers columns k * 60 up to k * 60 + 60, so cell 2 is [120, 180). Each cell must show
    // something; a strip with only its first frame drawn would fail.
    for (int k = 0; k < 4; ++k) EXPECT_GT(opaqueIn(strip, k * 60, k * 60 + 60), 0) << "cell " << k;
    // The last cell shows frame 30, where the arm is hidden: less is drawn than at rest.
    EXPECT_LT(opaqueIn(strip, 180, 240), opaqueIn(strip, 0, 60));
}

// Neither --resources nor --size is given: the export file is named by its full path and the cell
// size comes from the tool's default.
TEST_F(ArmatureTest, PreviewReadsAFileNamedOnDiskFromItsOwnFolder) {
    TempDir dir;
    const std::string out = (dir.path() / "one.png").string();
    std::ostringstream err;
    ASSERT_EQ(runArmaturePreview(
                  {fixtureRoot() + "/anim/walker.ExportJson", "dot", "still", out, "--frames", "1"}, err),
              kPreviewOk)
        << err.str();
    Texture* picture = Texture::createFromFile(out);
    ASSERT_NE(picture, nullptr);
    // Default cell: one and a half times the 20 x 20 content, at least 32.
    EXPECT_EQ(picture->getPixelsWide(), 32);
    // 1.5 * 20 is 30, which the minimum raises to 32 in both directions.
    EXPECT_EQ(picture->getPixelsHigh(), 32);
    // The content sits in the middle of the cell: 20 pixels centred in 32 leave a margin of 6 on
    // each side, so (16, 16) falls on the picture and (2, 2) on the transparent border.
    EXPECT_EQ(picture->getPixel(16, 16), Color4B(0xe0, 0x30, 0x30, 255));
    EXPECT_EQ(picture->getPixel(2, 2).a, 0);
}

namespace {

// One refused command line. The words ROOT, OUT and NOWHERE in `args` stand for paths that exist
// only once the test runs, `message` is a part of the expected error text, and `what` labels a
// failing row.
struct BadRun {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
};

// Being an ArmatureTest, each row starts with a fresh resource root and ends with the armature
// register emptied, so no row sees data loaded by another.
class PreviewRefuses : public ArmatureTest, public ::testing::WithParamInterface<BadRun> {};

} // namespace

TEST_P(PreviewRefuses, WithAStatusAndAMessage) {
    const BadRun& c = GetParam();
    TempDir dir;
    std::vector<std::string> args;
    // Only an argument that equals a placeholder as a whole is swapped. NOWHERE lies in a folder
    // that is never created, so it serves both as a resource folder that is not there and as an
    // output that cannot be opened.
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
    EXPECT_EQ(runArmaturePreview(args, err), c.status) << c.what;
    EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.what;
}

// Every row but the last expects kPreviewBadArguments, even for a missing file or an unknown name
// inside a good one; kPreviewWriteFailed needs valid input and an output that cannot be written.
// The messages must help the caller: an unknown movement, for example, is answered with the names
// that do exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewRefuses,
    ::testing::Values(
        BadRun{"no arguments", {}, kPreviewBadArguments, "usage"},
        BadRun{"too few",
               {"--resources", "ROOT", "anim/walker.ExportJson", "walker", "once"},
               kPreviewBadArguments,
               "usage"},
        BadRun{"unknown option",
               {"anim/walker.ExportJson", "walker", "once", "OUT", "--fast"},
               kPreviewBadArguments,
               "--fast"},
        BadRun{"option without value",
               {"anim/walker.ExportJson", "walker", "once", "OUT", "--frames"},
               kPreviewBadArguments,
               "--frames"},
        BadRun{"zero frames",
               {"--resources", "ROOT", "anim/walker.ExportJson", "walker", "once", "OUT", "--frames", "0"},
               kPreviewBadArguments,
               "--frames"},
        BadRun{"bad size",
               {"--resources", "ROOT", "anim/walker.ExportJson", "walker", "once", "OUT", "--size", "10"},
               kPreviewBadArguments,
               "WxH"},
        BadRun{"resources not a folder",
               {"--resources", "NOWHERE", "a.ExportJson", "walker", "once", "OUT"},
               kPreviewBadArguments,
               "not a folder"},
        BadRun{"missing file",
               {"--resources", "ROOT", "anim/none.ExportJson", "walker", "once", "OUT"},
               kPreviewBadArguments,
               "anim/none.ExportJson"},
        BadRun{"unknown armature",
               {"--resources", "ROOT", "anim/walker.ExportJson", "runner", "once", "OUT"},
               kPreviewBadArguments,
               "no armature \"runner\""},
        BadRun{"unknown movement",
               {"--resources", "ROOT", "anim/walker.ExportJson", "walker", "jump", "OUT"},
               kPreviewBadArguments,
               "once spin slow"},
        BadRun{"unwritable output",
               {"--resources", "ROOT", "anim/walker.ExportJson", "walker", "once", "NOWHERE"},
               kPreviewWriteFailed,
               "cannot write"}));
