// The designer-tuned values of "UI/ui_cfg.json": score styles, goals, boosters and their packs,
// tutorials, combos, coin packs and first-run grants.
#pragma once

#include <string>
#include <vector>

/// One coin pack of the shop, in product order.
struct SHOPCONFIG {
    std::string pricestr;
    float price = 0.f;
    std::string goldstr;
    int goldnumber = 0; // coins credited when the pack is bought
    std::string discountstr;
    bool adfree = false;
};

/// One step of a tutorial.
struct GUIDITEM {
    std::string picname; // widget of the tutorial layout to show; "guid_finger" shows the finger
    int fontsize = 0;
    std::string noticestr;
};

/// The tutorial of one level.
struct GUIDPARAM {
    std::vector<GUIDITEM> picarray; // the steps, in order
    int level = 0;
};

/// One purchase pack of a booster.
struct SKILLIT {
    std::string beishustr;
    int beishunumber = 0; // boosters the pack gives
    std::string goldstr;  // price as shown (also read as a number)
    int goldnumber = 0;   // price in coins
    std::string picpath;
    float scal = 0.f;
};

/// One booster kind; its position in `UiConfig::skillitems` is its kind number.
struct SKILLITEMS {
    SKILLIT param[3]; // packs 1 to 3
    int skillth = 0;  // the kind as written in the file (lookups use the position)
};

/// Boosters given on the first run.
struct INITSKILL {
    int skillth = 0;
    int num = 0;
};

/// One goal kind, matched against a level's goal key.
struct GOALMAP {
    std::string key;
    std::string name; // animation of the goal figure in the level start dialog
    std::string picpath;
    float scal = 0.f;
    float armscal = 0.f; // scale of the flying goal piece
    float delay = 0.f;
    std::string static_; // JSON key "static"
    std::string fly;
    std::string collect;
    std::string remove;
    std::string armpath;
};

/// Style of a normal score label; the first style whose bound is at least the points is used.
struct SCOREPARAM {
    int socre = 0; // JSON key spelled "socre"
    bool setcolor = false;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.f; // seconds
    float ydistance = 0.f;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string atlaspng;
    int width = 0;
    int height = 0;
};

/// Style of a big (bonus) score label; the same layout as `SCOREPARAM`.
struct BIGSCOREPARAM : SCOREPARAM {};

struct ENCOURAGE {
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.f;
    float ydistance = 0.f;
    int num = 0;
    std::string str;
    int size = 0;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string fonttype;
};

/// Look of the remaining-shots label below a bound.
struct LAVEBUBBLECOLOR {
    int num = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float scalx = 0.f;
    float scaly = 0.f;
};

struct SCROLLVIEWBG {
    int page = 0; // counted from 1
    std::string bgpath;
};

struct SCROLLMENUPIC {
    int starnumber = 0;
    std::string picpath;
};

struct BUYNOTICE {
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

struct SELECTEDNOTICE {
    int leveltype = 0;
    int fontsize = 0;
    std::string noticestr;
};

struct COMBOFONT {
    int th = 0;
    int width = 0;
    int heigh = 0; // JSON key spelled "heigh"
    std::string picpath;
};

struct COMBOFONTPARAM {
    int num = 0;
    std::string armname;
    std::string exchangebone;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string addstr;
    int th = 0;
    std::string displayname;
    float persetx = 0.f; // fractions of the visible width and height
    float persety = 0.f;
};

struct COMBOARM {
    int th = 0;
    std::string armpath;
};

struct COMBOARMPARAM {
    int num = 0;
    bool current = false;
    std::string armname;
    std::string displayname;
    float persetx = 0.f;
    float persety = 0.f;
};

/// "selectedskill" (level start dialog) and "mainskill" (in-play buttons): three booster kinds and
/// the scales of their icons.
struct SKILLSLOTS {
    int first = 0;
    float fscal = 0.f;
    int second = 0;
    float sscal = 0.f;
    int three = 0;
    float tscal = 0.f;
};

/// "mainadd5": the coin price shown on the play screen.
struct MAINADD5 {
    int goldnumber = 0;
    int addbubblenum = 0;
};

/// "lavebubbleparam": the remaining-shots label's digit atlas.
struct LAVEBUBBLEPARAM {
    std::string atlaspng;
    int width = 0;
    int height = 0;
    float scal = 0.f;
};

/// "mainlvparam": the play screen's level label.
struct MAINLVPARAM {
    int fontsize = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    std::string fonttype;
};

class UiConfig {
public:
    /// The configuration file, relative to the resource folder.
    static constexpr const char* kFileName = "UI/ui_cfg.json";
    /// Bubbles granted by a paid continue.
    static constexpr int kContinueBubbleNum = 3;
    /// Size of the buffer a level-file path is formatted into (at most 59 characters).
    static constexpr int kLevelPathBufferSize = 60;

    /// The instance; the first call creates it empty (zeros, empty lists, `maxConfigLevel` -1).
    static UiConfig* getInstance();
    /// Deletes the instance (at shutdown, or between tests).
    static void destroyInstance();

    /// Loads the configuration file `path`. A missing or unparsable file, or one whose root is not an
    /// object, changes nothing. Every list is replaced, never appended to. When `problems` is given,
    /// every missing key and every value of the wrong type is described there (the data checker).
    void InitUiConfig(const std::string& path, std::vector<std::string>* problems = nullptr);
    /// True once a file was read whole and parsed as a JSON object (a truncated or empty file never
    /// is), so the values come from the designers' file rather than from zeros.
    bool isLoaded() const { return loaded_; }
    /// Number of level files named by `format` (one integer placeholder) counted from 1 until the
    /// first missing one; counted on the first call with a format and cached. -1 with a null format
    /// before any count.
    int getMaxConfigLevel(const char* format);
    /// Background of a level-map page: the first record of that page, else the last record; empty
    /// when the list is empty.
    std::string getScrollViewBg(int page) const;
    /// Picture for a star number: the first matching record, else the first; empty when none.
    std::string getScrollMenuPic(int starnumber) const;
    /// True when a tutorial exists for the level.
    bool getHaveGuid(int level) const;
    /// The level's tutorial: the first matching record, else the first record; an empty tutorial
    /// when the list is empty.
    const GUIDPARAM& getGuidPicArray(int level) const;

    // Members in file order; other screens read them directly.
    std::vector<SHOPCONFIG> shop;
    std::vector<LAVEBUBBLECOLOR> lavebubblecolor;
    std::vector<ENCOURAGE> encourage;
    std::vector<SCOREPARAM> scoreparam;
    std::vector<BIGSCOREPARAM> bigscoreparam;
    std::vector<GOALMAP> goalmaps;
    std::vector<SKILLITEMS> skillitems;
    SKILLSLOTS selectedskill;
    SKILLSLOTS mainskill;
    MAINADD5 mainadd5;
    int continueBubbleNum = 0;
    std::vector<SCROLLVIEWBG> scrollviewbg;
    std::vector<SCROLLMENUPIC> scrollmenupic;
    LAVEBUBBLEPARAM lavebubbleparam;
    MAINLVPARAM mainlvparam;
    std::vector<BUYNOTICE> buy_notice;
    std::vector<SELECTEDNOTICE> selected_notice;
    bool debug = false;
    int maxConfigLevel = -1;
    int initgold = 0;
    int levelCount = 0;
    std::vector<INITSKILL> initskill;
    std::vector<GUIDPARAM> guid_param;
    std::vector<COMBOFONT> ComboFont;
    std::vector<COMBOFONTPARAM> ComboFontParam;
    std::vector<COMBOARM> ComboArm;
    std::vector<COMBOARMPARAM> ComboArmParam;

private:
    UiConfig() = default;
    bool loaded_ = false;
};
