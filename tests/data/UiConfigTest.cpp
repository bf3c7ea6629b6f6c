// The UI configuration file: value rules, list replacement, the level-file count and the lookups.
#include "DataTestSupport.h"

namespace {

using datatest::DataTest;

// Exercises the value rules: an int that is not an integer, a bool written as 1, a pack size written
// with a fraction, a booster kind with a single pack, and no "levelCount" at all.
constexpr const char* kOddConfig = R"({
  "debug": 1,
  "initgold": 100.5,
  "initskill": [{"skillth": 2, "num": 3}, {"skillth": 4, "num": 1}],
  "shop": [{"pricestr": "$0.99", "price": 1, "goldstr": "100", "goldnumber": 100, "discountstr": "", "adfree": 1},
           {"pricestr": "$9.99", "price": 9.99, "goldstr": "1300", "goldnumber": 1300, "discountstr": "x", "adfree": true}],
  "skillitems": [
    {"param": [{"beishustr": "x3", "beishunumber": 3.9, "goldstr": "80", "goldnumber": 80, "picpath": "a.png", "scal": 2}],
     "skillth": 7},
    {"param": [{}, {}, {}, {"beishunumber": 50}], "skillth": 1},
    {"param": "none", "skillth": 2}],
  "selectedskill": {"first": 3, "fscal": 0.5, "second": 4, "sscal": 1, "three": 5, "tscal": 1.25},
  "mainskill": [1, 2, 3],
  "goalmaps": [{"key": "star", "name": "goal_star", "picpath": "g.png", "scal": 0.8, "armscal": 0.6, "delay": 0,
                "static": "s", "fly": "f", "collect": "c", "remove": "r", "armpath": "p"}],
  "mainadd5": {"goldnumber": 10, "addbubblenum": 3},
  "scoreparam": [{"socre": 50, "setcolor": false, "colorr": 255, "colorg": 0, "colorb": 0, "displaytime": 0.8,
                  "ydistance": 60, "scalx": 1, "scaly": 1.5, "atlaspng": "s.png", "width": 24, "height": 32}],
  "bigscoreparam": [{"socre": 100, "setcolor": true}, 7],
  "scrollviewbg": [{"page": 1, "bgpath": "p1.jpg"}, {"page": 2, "bgpath": "p2.jpg"}, {"page": 3, "bgpath": "p3.jpg"}],
  "scrollmenupic": [{"starnumber": 1, "picpath": "one.png"}, {"starnumber": 3, "picpath": "three.png"}],
  "lavebubbleparam": {"atlaspng": "lave.png", "width": 26, "height": 34, "scal": 1},
  "mainlvparam": {"fontsize": 30, "colorr": 1, "colorg": 2, "colorb": 3, "fonttype": "f.ttf"},
  "guid_param": [{"picarray": [{"picname": "guid_pic_aim", "fontsize": 30, "noticestr": "Aim"},
                               {"picname": "guid_finger", "fontsize": 30, "noticestr": ""}], "level": 1},
                 {"picarray": [], "level": 4}],
  "ComboFont": [{"th": 1, "width": 40, "heigh": 52, "picpath": "c.png"}],
  "ComboArmParam": [{"num": 5, "current": true, "armname": "comboFX_pop", "displayname": "d", "persetx": 0.5, "persety": 0.5}]
})";

TEST_F(DataTest, ConfigValuesFollowTheFileRules) {
    resource("UI/ui_cfg.json", kOddConfig);
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig("UI/ui_cfg.json");

    EXPECT_FALSE(cfg->debug);      // 1 is not the literal true
    // 100.5 is refused as a whole and not cut to 100. Pack sizes follow a looser rule, checked
    // below, where 3.9 becomes 3.
    EXPECT_EQ(cfg->initgold, 0);   // an int member must hold an integer
    EXPECT_EQ(cfg->levelCount, 0); // missing: a level map with no levels
    // The text has no key of this name, yet a completed load leaves 3, whereas an instance that
    // has not loaded a file holds 0.
    EXPECT_EQ(cfg->continueBubbleNum, 3);
    ASSERT_EQ(cfg->initskill.size(), 2u);
    EXPECT_EQ(cfg->initskill[1].skillth, 4);

    ASSERT_EQ(cfg->shop.size(), 2u);
    // The two shop records differ on purpose: adfree 1 is refused with a warning, and the literal
    // true is accepted. The price 1 beside it is fine, because a float member takes a whole
    // number.
    EXPECT_FALSE(cfg->shop[0].adfree);
    EXPECT_TRUE(cfg->shop[1].adfree);
    EXPECT_FLOAT_EQ(cfg->shop[0].price, 1.f);
    EXPECT_EQ(cfg->shop[1].goldnumber, 1300);

    ASSERT_EQ(cfg->skillitems.size(), 3u);
    const SKILLITEMS& one = cfg->skillitems[0];
    EXPECT_EQ(one.skillth, 7);
    EXPECT_EQ(one.param[0].beishunumber, 3); // any number, truncated
    EXPECT_FLOAT_EQ(one.param[0].scal, 2.f);
    // A record holds three packs whatever the file gives. This one lists a single pack, so the
    // other two must be blank and not filled with leftovers.
    for (int pack : {1, 2}) {
        EXPECT_EQ(one.param[pack].beishustr, "");
        EXPECT_EQ(one.param[pack].goldstr, "");
        EXPECT_EQ(one.param[pack].goldnumber, 0);
        EXPECT_EQ(one.param[pack].beishunumber, 0);
    }
    // The third pack in the text is an empty object and the fourth carries 50, so a 50 here would
    // mean that the extra pack had overwritten a valid slot.
    EXPECT_EQ(cfg->skillitems[1].param[2].beishunumber, 0); // a fourth pack is not read
    // A "param" that is a string gives three blank packs; the record itself still counts in the
    // list.
    EXPECT_EQ(cfg->skillitems[2].param[0].picpath, "");

    EXPECT_EQ(cfg->selectedskill.first, 3);
    EXPECT_FLOAT_EQ(cfg->selectedskill.sscal, 1.f);
    EXPECT_FLOAT_EQ(cfg->selectedskill.tscal, 1.25f);
    EXPECT_EQ(cfg->mainskill.first, 0); // not an object: zeros

    ASSERT_EQ(cfg->goalmaps.size(), 1u);
    // The file's key is "static", which C++ reserves, hence the trailing underscore on the member.
    EXPECT_EQ(cfg->goalmaps[0].static_, "s");
    EXPECT_EQ(cfg->goalmaps[0].armpath, "p");
    EXPECT_EQ(cfg->mainadd5.goldnumber, 10);
    ASSERT_EQ(cfg->scoreparam.size(), 1u);
    EXPECT_FALSE(cfg->scoreparam[0].setcolor);
    EXPECT_EQ(cfg->scoreparam[0].colorr, 255);
    EXPECT_FLOAT_EQ(cfg->scoreparam[0].scaly, 1.5f);
    // Keeping a place for the bad element means the index in a warning matches the index in the
    // file.
    ASSERT_EQ(cfg->bigscoreparam.size(), 2u); // a non-object element still takes a place
    EXPECT_TRUE(cfg->bigscoreparam[0].setcolor);
    EXPECT_EQ(cfg->bigscoreparam[1].socre, 0);
    EXPECT_EQ(cfg->lavebubbleparam.atlaspng, "lave.png");
    EXPECT_EQ(cfg->mainlvparam.colorb, 3);
    ASSERT_EQ(cfg->guid_param.size(), 2u);
    ASSERT_EQ(cfg->guid_param[0].picarray.size(), 2u);
    EXPECT_EQ(cfg->guid_param[0].picarray[1].picname, "guid_finger");
    EXPECT_EQ(cfg->ComboFont[0].heigh, 52);
    EXPECT_TRUE(cfg->ComboArmParam[0].current);
    // Neither list appears in the text, and a missing list reads as empty.
    EXPECT_TRUE(cfg->encourage.empty());
    EXPECT_TRUE(cfg->ComboArm.empty());

    // A warning names the full path of the value, with list indexes, so the faulty record can be
    // found.
    EXPECT_TRUE(warned("initgold"));
    EXPECT_TRUE(warned("shop[0].adfree"));
}

// The optional second argument collects the problems of one load as text, in the form file, key
// path, reason. These checks look for parts of the text, so the order and the total number of
// problems are free to change.
TEST_F(DataTest, ConfigProblemsNameTheKeyForTheChecker) {
    resource("UI/ui_cfg.json", kOddConfig);
    std::vector<std::string> problems;
    UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json", &problems);
    auto has = [&](const std::string& text) {
        for (const std::string& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("UI/ui_cfg.json: levelCount: missing"));
    EXPECT_TRUE(has("initgold: not an integer"));
    EXPECT_TRUE(has("skillitems[0].param: 1 packs, 3 expected"));
    EXPECT_TRUE(has("skillitems[2].param: not an array"));
    EXPECT_TRUE(has("mainskill: not an object"));
    EXPECT_TRUE(has("bigscoreparam[1]: not an object"));
    EXPECT_TRUE(has("bigscoreparam[0].atlaspng: missing"));
    // The scoreparam record gives all its keys, so nothing may be reported for it. The leading ":
    // " is needed because "bigscoreparam[0]." contains the same text and does have problems.
    EXPECT_FALSE(has(": scoreparam[0]."));
}

// The second text covers the three ways an old list must go: "scrollviewbg" is shorter (one page
// after three), "shop" has the wrong type, and the others are missing. Plain records such as
// selectedskill return to zeros as well.
TEST_F(DataTest, SecondLoadReplacesListsInsteadOfAppending) {
    resource("UI/ui_cfg.json", kOddConfig);
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig("UI/ui_cfg.json");
    resource("UI/ui_cfg.json", R"({"levelCount": 30, "initgold": 5,
                                   "scrollviewbg": [{"page": 9, "bgpath": "only.jpg"}], "shop": 3})");
    cfg->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(cfg->levelCount, 30);
    EXPECT_EQ(cfg->initgold, 5);
    ASSERT_EQ(cfg->scrollviewbg.size(), 1u);
    EXPECT_EQ(cfg->scrollviewbg[0].bgpath, "only.jpg");
    EXPECT_TRUE(cfg->shop.empty());
    EXPECT_TRUE(cfg->skillitems.empty());
    EXPECT_TRUE(cfg->guid_param.empty());
    EXPECT_EQ(cfg->selectedskill.first, 0);
}

// The texts are an empty file, JSON that is cut off, and two valid documents whose root is not an
// object. None of them may change a member; continueBubbleNum shows it, since it stays 0 where a
// completed load gives 3.
TEST_F(DataTest, UnreadableConfigLeavesTheInstanceAsItWas) {
    UiConfig* cfg = UiConfig::getInstance();
    // -1 means the level files have not been counted yet, which is different from a count of 0.
    EXPECT_EQ(cfg->maxConfigLevel, -1);
    for (const char* text : {"", "{\"levelCount\": ", "[1, 2]", "\"text\""}) {
        resource("UI/ui_cfg.json", text);
        cfg->InitUiConfig("UI/ui_cfg.json");
        EXPECT_EQ(cfg->levelCount, 0) << text;
        EXPECT_EQ(cfg->continueBubbleNum, 0) << text;
        EXPECT_TRUE(cfg->shop.empty()) << text;
    }
    cfg->InitUiConfig("UI/absent.json");
    EXPECT_FALSE(cfg->debug);
    EXPECT_TRUE(warned("UI/absent.json"));
}

TEST_F(DataTest, LevelFilesAreCountedUpToTheFirstGapAndOnlyOnce) {
    // Level 6 is left out, so counting upwards from 1 stops at 5 and never reaches the existing
    // level 7.
    for (int level : {1, 2, 3, 4, 5, 7}) resource("Level/Level_" + std::to_string(level) + ".json", "{}");
    UiConfig* cfg = UiConfig::getInstance();
    // A null pattern asks for the stored count without starting one, so before the first count the
    // answer is -1.
    EXPECT_EQ(cfg->getMaxConfigLevel(nullptr), -1);
    EXPECT_EQ(cfg->getMaxConfigLevel("Level/Level_%d.json"), 5);
    resource("Level/Level_6.json", "{}");
    // With file 6 added, a new count would run through to 7. The answer stays 5 because the first
    // result is kept for the life of the instance.
    EXPECT_EQ(cfg->getMaxConfigLevel("Level/Level_%d.json"), 5);
    EXPECT_EQ(cfg->getMaxConfigLevel(nullptr), 5);
}

TEST_F(DataTest, NoLevelFilesCountsZero) {
    UiConfig* cfg = UiConfig::getInstance();
    EXPECT_EQ(cfg->getMaxConfigLevel("Level/Level_%d.json"), 0);
    resource("Level/Level_1.json", "{}");
    // A count of 0 is kept like any other, so the file added after it goes unnoticed.
    EXPECT_EQ(cfg->getMaxConfigLevel("Level/Level_%d.json"), 0);
}

TEST_F(DataTest, LevelPathLongerThanTheBufferStopsTheCount) {
    // A path of 59 characters fits the buffer; one of 60 would be cut and could name the same file
    // for every number.
    const std::string fits = std::string(51, 'a') + "/L%d.json"; // "/L1.json" makes 59 characters
    resource(std::string(51, 'a') + "/L1.json", "{}");
    resource(std::string(51, 'a') + "/L2.json", "{}");
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(fits.c_str()), 2);

    // The count is kept in the instance, so it has to be destroyed before a second pattern can be
    // tried.
    UiConfig::destroyInstance();
    // One more character makes 52 + 8 = 60. The file exists, so the 0 below comes from the length
    // limit and not from a missing file.
    const std::string tooLong = std::string(52, 'b') + "/L%d.json";
    resource(std::string(52, 'b') + "/L1.json", "{}");
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(tooLong.c_str()), 0);
    EXPECT_TRUE(warned("longer than 59"));
}

// Every lookup gets one value that is in the lists and one that is not. The fallbacks differ: an
// unknown page takes the last background, while an unknown star number or tutorial level takes the
// first record.
TEST_F(DataTest, PageTutorialAndPictureLookupsFallBack) {
    resource("UI/ui_cfg.json", kOddConfig);
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig("UI/ui_cfg.json");
    EXPECT_EQ(cfg->getScrollViewBg(2), "p2.jpg");
    EXPECT_EQ(cfg->getScrollViewBg(9), "p3.jpg"); // the last page's picture
    EXPECT_EQ(cfg->getScrollMenuPic(3), "three.png");
    EXPECT_EQ(cfg->getScrollMenuPic(2), "one.png"); // the first record
    EXPECT_TRUE(cfg->getHaveGuid(1));
    // Level 4 has a record without pictures. It still counts as having a tutorial, so callers must
    // be ready for an empty picture list.
    EXPECT_TRUE(cfg->getHaveGuid(4));
    EXPECT_FALSE(cfg->getHaveGuid(2));
    EXPECT_EQ(cfg->getGuidPicArray(4).level, 4);
    EXPECT_TRUE(cfg->getGuidPicArray(4).picarray.empty());
    // The fallback hands back the tutorial of level 1 for level 2, so getHaveGuid is the way to
    // tell whether a level has one of its own.
    EXPECT_EQ(cfg->getGuidPicArray(2).level, 1); // the first tutorial
}

// No file is loaded here, so there is no first or last record to fall back to. The lookups must
// return blank values rather than index into an empty list.
TEST_F(DataTest, LookupsOnEmptyListsGiveEmptyResults) {
    UiConfig* cfg = UiConfig::getInstance();
    EXPECT_EQ(cfg->getScrollViewBg(1), "");
    EXPECT_EQ(cfg->getScrollMenuPic(1), "");
    EXPECT_FALSE(cfg->getHaveGuid(1));
    EXPECT_TRUE(cfg->getGuidPicArray(1).picarray.empty());
    EXPECT_EQ(cfg->getGuidPicArray(1).level, 0);
}

} // namespace
