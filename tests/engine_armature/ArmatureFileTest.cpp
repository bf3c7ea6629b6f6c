// Registering export files: what a good file provides, and how bad files are refused.
#include <gmock/gmock.h>

#include "ArmatureTestSupport.h"

using namespace eng;
using armtest::ArmatureTest;
using armtest::kWalkerFile;
using armtest::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks the registered data first, through the manager, and then an armature built from it, so a
// failure tells whether reading the file or creating the instance went wrong.
TEST_F(ArmatureTest, AGoodFileRegistersEveryArmatureWithItsBonesMovementsAndPictures) {
    ASSERT_TRUE(manager()->addArmatureFileInfo(kWalkerFile));
    EXPECT_EQ(manager()->getArmatureCount(), 2u);
    const ArmatureData* walker = manager()->getArmatureData("walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->file, kWalkerFile);
    // The size is asserted, not just expected, because the lines below index bones 0 to 2 and
    // would read past the end of a shorter list.
    ASSERT_EQ(walker->bones.size(), 3u);
    // A parent is an index into the same bone list, so 0 means bones[0]. The refused "parent after
    // child" file below shows that a parent has to come earlier in the list than its child.
    EXPECT_EQ(walker->bones[1].parent, 0);
    // Pictures are named relative to the export file's folder and preloaded.
    EXPECT_EQ(walker->bones[0].displays[0].image, "anim/body.png");
    // Asked before this test creates an armature, so Armature::create cannot be what loaded the
    // picture. The key is the folder-relative path, in the same form as the display's image.
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("anim/arm.png"), nullptr);
    // An object without "image" is an empty slot for code.
    EXPECT_TRUE(walker->bones[2].displays[0].image.empty());
    // Events are kept in frame order whatever the file's order.
    const MovementData* once = walker->findMovement("once");
    ASSERT_NE(once, nullptr);
    ASSERT_EQ(once->events.size(), 3u);
    EXPECT_EQ(once->events[0].name, "begin");
    EXPECT_EQ(once->events[2].name, "end");
    // The two movements of one armature differ here, so the frame rate has to be kept for each
    // movement and not once for the armature.
    EXPECT_EQ(walker->findMovement("slow")->frameRate, 30.f);
    EXPECT_EQ(walker->findMovement("once")->frameRate, 60.f);

    Armature* armature = Armature::create("walker");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getName(), "walker");
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 6);
    EXPECT_TRUE(armature->getAnimation()->hasMovement("spin"));
    // Movement names are matched with their case: "spin" exists, "Spin" does not.
    EXPECT_FALSE(armature->getAnimation()->hasMovement("Spin"));
    ASSERT_NE(armature->getBone("arm"), nullptr);
    // Compares pointers: the parent must be the very bone that this armature hands out under
    // "body".
    EXPECT_EQ(armature->getBone("arm")->getParentBone(), armature->getBone("body"));
    EXPECT_EQ(armature->getBone("nope"), nullptr);
}

TEST_F(ArmatureTest, AnUnknownArmatureNameGivesNull) {
    testsupport::LogCapture log;
    EXPECT_EQ(Armature::create("walker"), nullptr); // nothing registered yet
    ASSERT_TRUE(manager()->addArmatureFileInfo(kWalkerFile));
    EXPECT_EQ(Armature::create("walker2"), nullptr);
    EXPECT_NE(Armature::create("dot"), nullptr);
    // One warning for each failed create, "walker" before registration and "walker2" after it.
    // Registering the file and creating "dot" must add none, or the count would pass 2.
    EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(ArmatureTest, RegisteringAFileTwiceReadsItOnce) {
    TempDir dir;
    // The smallest text used here that registers: one armature with one bone, each having only a
    // name.
    const std::string text = R"({"armatures": [{"name": "a", "bones": [{"name": "b"}]}]})";
    dir.write("x/a.ExportJson", text);
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(dir.path().string()));
    ASSERT_TRUE(manager()->addArmatureFileInfo("x/a.ExportJson"));
    const ArmatureData* first = manager()->getArmatureData("a");

    // The second call does not read the file again: it would fail now.
    std::filesystem::remove(dir.path() / "x/a.ExportJson");
    EXPECT_TRUE(manager()->addArmatureFileInfo("x/a.ExportJson"));
    // The same address as before shows that the second call left the stored data in place. The
    // pointer is compared only while the file is still registered.
    EXPECT_EQ(manager()->getArmatureData("a"), first);
    EXPECT_TRUE(manager()->isFileRegistered("x/a.ExportJson"));

    // Removing forgets the armatures; registering then reads the file afresh.
    manager()->removeArmatureFileInfo("x/a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("a"), nullptr);
    EXPECT_EQ(Armature::create("a"), nullptr);
    // The capture starts after the failed create above, so that call's unknown-name warning stays
    // out of the count below.
    testsupport::LogCapture log;
    // The file was deleted earlier and its registration has been removed, so this call has to go
    // to the disk and fails there.
    EXPECT_FALSE(manager()->addArmatureFileInfo("x/a.ExportJson"));
    dir.write("x/a.ExportJson", text);
    // A failed path is remembered until it is removed, so a bad file costs one warning.
    EXPECT_FALSE(manager()->addArmatureFileInfo("x/a.ExportJson"));
    // Two refused calls, one warning: the first looked for the file, the second was answered from
    // the remembered failure although the file was back by then.
    EXPECT_EQ(log.warnings().size(), 1u);
    manager()->removeArmatureFileInfo("x/a.ExportJson");
    EXPECT_TRUE(manager()->addArmatureFileInfo("x/a.ExportJson"));
}

TEST_F(ArmatureTest, AnArmatureOutlivesTheRemovalOfItsFile) {
    Armature* armature = walkerOnStage();
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("spin");
    manager()->removeArmatureFileInfo(kWalkerFile);
    EXPECT_EQ(manager()->getArmatureCount(), 0u);
    frames(25); // still animates on the data it holds (AddressSanitizer watches)
    EXPECT_EQ(armature->getArmatureData().name, "walker");
    // "spin" is a looping movement, so 25 frames do not bring it to an end and it must still be
    // playing.
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, ALaterFileTakesOverAnArmatureNameWithAWarning) {
    TempDir dir;
    // Both files use the armature name "same" but different bone names, which is how the test can
    // tell whose data is held afterwards.
    dir.write("one.ExportJson", R"({"armatures": [{"name": "same", "bones": [{"name": "first"}]}]})");
    dir.write("two.ExportJson", R"({"armatures": [{"name": "same", "bones": [{"name": "second"}]}]})");
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(dir.path().string()));
    testsupport::LogCapture log;
    ASSERT_TRUE(manager()->addArmatureFileInfo("one.ExportJson"));
    ASSERT_TRUE(manager()->addArmatureFileInfo("two.ExportJson"));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("\"same\""));
    EXPECT_EQ(manager()->getArmatureData("same")->bones[0].name, "second");
    // Removing the first file leaves the second one's armature alone.
    manager()->removeArmatureFileInfo("one.ExportJson");
    ASSERT_NE(manager()->getArmatureData("same"), nullptr);
    manager()->removeArmatureFileInfo("two.ExportJson");
    // Once its second owner is removed the name is unknown. It does not fall back to the data of
    // the first file.
    EXPECT_EQ(manager()->getArmatureData("same"), nullptr);
}

namespace {

struct BadFile {
    // Printed with a failing expectation to name the case; it plays no part in the checks.
    const char* what;
    std::string text; // empty: no file at all
    // A fragment that the first warning must contain, so the wording around it is free to change.
    const char* reason;
};

// A valid armature around one faulty piece, so each case shows one fault.
std::string withBone(const std::string& bone) {
    // The valid "ok" armature comes first on purpose: the test then asks for it and must get null,
    // so one bad armature keeps the whole file out. The argument goes inside the bones list and
    // may hold several objects separated by commas, as the duplicate-name case does.
    return R"({"armatures": [{"name": "ok", "bones": [{"name": "root"}]}, {"name": "bad", "bones": [)" +
           bone + "]}]}";
}

std::string withMovement(const std::string& movement) {
    // The bone "root" gives timelines a valid target, and its single display makes 0 the only
    // index in range. A key with "display": 2 is therefore refused for its index and "leg" for its
    // name.
    return R"({"armatures": [{"name": "bad", "bones": [{"name": "root", "displays": ["p.png"]}],
               "movements": [)" +
           movement + "]}]}";
}

// Joins the fixture, which supplies manager(), with the parameter that carries one BadFile row
// into each run.
class BadFiles : public ArmatureTest, public ::testing::WithParamInterface<BadFile> {};

} // namespace

TEST_P(BadFiles, RegisterNothingAndWarnOnceWithFileAndReason) {
    const BadFile& c = GetParam();
    TempDir dir;
    // With empty text nothing is written, so the path leads to no file under a resource root that
    // does exist.
    if (!c.text.empty()) dir.write("bad/bad.ExportJson", c.text);
    ASSERT_TRUE(FileUtils::getInstance().setResourceRoot(dir.path().string()));
    testsupport::LogCapture log;
    EXPECT_FALSE(manager()->addArmatureFileInfo("bad/bad.ExportJson")) << c.what;
    EXPECT_EQ(manager()->getArmatureCount(), 0u) << c.what;
    EXPECT_EQ(Armature::create("ok"), nullptr) << c.what;
    // The repeated call must fail without a warning of its own. The total is then 1 for the file,
    // 1 for the create above and 0 here, which makes 2.
    EXPECT_FALSE(manager()->addArmatureFileInfo("bad/bad.ExportJson")) << c.what;
    // Guards the [0] below. The file's warning is the first one because registration was tried
    // before the create.
    ASSERT_GE(log.warnings().size(), 1u) << c.what;
    EXPECT_THAT(log.warnings()[0], HasSubstr("bad/bad.ExportJson")) << c.what;
    EXPECT_THAT(log.warnings()[0], HasSubstr(c.reason)) << c.what;
    // One for the file; Armature::create("ok") adds its own about the unknown name.
    EXPECT_EQ(log.warnings().size(), 2u) << c.what;
}

// Faults of the file as a whole are written out in full, while bone and movement faults go through
// the two helpers. Several rows sit just past a limit: "display": 1 with one picture, whose only
// index is 0, or a key at frame 6 in a movement of duration 5. No name generator is given, so
// GoogleTest numbers the cases by position, and a row inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"missing file", "", "missing"}, BadFile{"not JSON", "{\"armatures\": [", "not JSON"},
        BadFile{"top level is a list", "[]", "top level"},
        BadFile{"no armatures key", R"({"frameRate": 60})", "missing \"armatures\""},
        BadFile{"empty armature list", R"({"armatures": []})", "non-empty"},
        BadFile{"bad frame rate",
                R"({"frameRate": 0, "armatures": [{"name": "a", "bones": [{"name": "b"}]}]})", "frameRate"},
        BadFile{"armature without bones", R"({"armatures": [{"name": "a"}]})", "missing \"bones\""},
        BadFile{"armature names twice",
                R"({"armatures": [{"name": "a", "bones": [{"name": "b"}]},
                                  {"name": "a", "bones": [{"name": "b"}]}]})",
                "used twice"},
        BadFile{"bone without name", withBone(R"({"x": 1})"), "missing \"name\""},
        BadFile{"parent after child", withBone(R"({"name": "c", "parent": "p"}, {"name": "p"})"),
                "not an earlier bone"},
        BadFile{"bone names twice", withBone(R"({"name": "c"}, {"name": "c"})"), "used twice"},
        BadFile{"number as text", withBone(R"({"name": "c", "x": "3"})"), "\"x\" must be a number"},
        BadFile{"opacity too high", withBone(R"({"name": "c", "opacity": 300})"), "opacity"},
        BadFile{"rest display out of range",
                withBone(R"({"name": "c", "displays": ["a.png"], "display": 1})"), "\"display\" 1"},
        BadFile{"display of a wrong type", withBone(R"({"name": "c", "displays": [3]})"), "display 0"},
        BadFile{"movement without duration", withMovement(R"({"name": "m"})"), "missing \"duration\""},
        BadFile{"zero duration", withMovement(R"({"name": "m", "duration": 0})"), "at least 1"},
        BadFile{"fractional frame",
                withMovement(R"({"name": "m", "duration": 5, "bones": {"root": [{"frame": 1.5}]}})"),
                "whole number"},
        BadFile{"key past the end",
                withMovement(R"({"name": "m", "duration": 5, "bones": {"root": [{"frame": 6}]}})"),
                "duration 5"},
        BadFile{
            "keys out of order",
            withMovement(R"({"name": "m", "duration": 9, "bones": {"root": [{"frame": 4}, {"frame": 2}]}})"),
            "increase"},
        BadFile{"timeline of an unknown bone",
                withMovement(R"({"name": "m", "duration": 5, "bones": {"leg": [{"frame": 0}]}})"),
                "no such bone"},
        BadFile{
            "key display out of range",
            withMovement(R"({"name": "m", "duration": 5, "bones": {"root": [{"frame": 0, "display": 2}]}})"),
            "\"display\" 2"},
        BadFile{"unknown easing",
                withMovement(
                    R"({"name": "m", "duration": 5, "bones": {"root": [{"frame": 0, "ease": "bounce"}]}})"),
                "ease"},
        BadFile{"event without name",
                withMovement(R"({"name": "m", "duration": 5, "events": [{"frame": 1}]})"),
                "missing \"name\""},
        BadFile{"event of an unknown bone",
                withMovement(
                    R"({"name": "m", "duration": 5, "events": [{"frame": 1, "name": "e", "bone": "x"}]})"),
                "\"bone\""},
        BadFile{"movement names twice",
                withMovement(R"({"name": "m", "duration": 5}, {"name": "m", "duration": 6})"),
                "used twice"}));
