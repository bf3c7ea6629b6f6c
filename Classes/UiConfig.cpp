/*
 * Loads the UI settings from one JSON file into the records of UiConfig and answers lookups by
 * page, star count and level. InitUiConfig parses the file and passes its root through one
 * function per group; these share a ConfigReader, which turns a missing key or a wrong type into a
 * zero or empty value instead of stopping the load. Wrong types go to the log, and a caller that
 * passes a problem list also gets the missing keys. The lookups work on whatever has been loaded
 * and fall back to a fixed record for an unknown key, so InitUiConfig has to run before them.
 */
#include "UiConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <rapidjson/document.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

// Made by getInstance and deleted by destroyInstance, after which pointers to it and references
// into its lists are no longer valid.
UiConfig* gInstance = nullptr;

using Value = rapidjson::Value;

// Reads typed members by the file's rules and notes every missing key and wrong type. Missing keys
// are normal for the game (they read as zero), so only wrong types are logged.
class ConfigReader {
public:
    ConfigReader(const std::string& file, std::vector<std::string>* problems)
        : file_(file), problems_(problems) {}

    // An int member must hold a JSON integer (in the 32-bit range).
    int readInt(const Value& object, const char* key, const std::string& where) {
        // Null means the key is missing and `find` has already noted it, so zero is returned
        // without a second report. The other readers below follow the same pattern.
        const Value* v = find(object, key, where);
        if (!v) return 0;
        // RapidJSON keeps a number written with a fraction as a double, so 3.0 is refused here
        // just like 3.5; both are reported and read as 0.
        if (v->IsInt()) return v->GetInt();
        wrongType(where, key, "an integer");
        return 0;
    }

    // A float member takes any JSON number.
    float readFloat(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return 0.f;
        // GetDouble accepts whole numbers as well, so 2 and 2.0 both give 2.f.
        if (v->IsNumber()) return static_cast<float>(v->GetDouble());
        wrongType(where, key, "a number");
        return 0.f;
    }

    // Any JSON number truncated toward zero (a pack's size may be written as 3.0).
    int readTruncated(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return 0;
        if (v->IsNumber()) {
            const double d = std::trunc(v->GetDouble());
            // The range is tested on the double, before the cast, because converting a value that
            // does not fit is undefined. 3.9 gives 3 and -3.9 gives -3, while 3e10 drops through
            // to the report below.
            if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int>(d);
        }
        wrongType(where, key, "a number in the integer range");
        return 0;
    }

    // True only for the literal true.
    bool readBool(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return false;
        // The number 1 and the text "true" are not JSON booleans, so both are reported and read as
        // false.
        if (v->IsBool()) return v->GetBool();
        wrongType(where, key, "true or false");
        return false;
    }

    std::string readText(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return std::string();
        // The length is passed along so that a text with a null character inside is kept whole
        // instead of ending there.
        if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
        wrongType(where, key, "a string");
        return std::string();
    }

    // The array under `key`, or null (missing or not an array).
    const Value* array(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return nullptr;
        // The pointer leads into the parsed document and holds only as long as the document does,
        // which is until InitUiConfig returns.
        if (v->IsArray()) return v;
        wrongType(where, key, "an array");
        return nullptr;
    }

    // The object under `key`, or null.
    const Value* object(const Value& parent, const char* key, const std::string& where) {
        const Value* v = find(parent, key, where);
        if (!v) return nullptr;
        if (v->IsObject()) return v;
        wrongType(where, key, "an object");
        return nullptr;
    }

    // Empties `list`, then appends one record per array element filled by `fill(element, where)`.
    template <class Record, class Fill>
    void readList(const Value& root, const char* key, std::vector<Record>& list, Fill fill) {
        // With an empty parent `join` returns the bare key, so reports read "shop[2].price" with
        // no dot in front.
        readList(root, key, list, std::string(), fill);
    }

    // The same for the array under `key` of an object found at `parent` ("" for the root).
    template <class Record, class Fill>
    void readList(const Value& object, const char* key, std::vector<Record>& list, const std::string& parent,
                  Fill fill) {
        // Emptied before the key is looked up, so a second load in which the key is missing leaves
        // no records from the first.
        list.clear();
        const Value* items = array(object, key, parent);
        if (!items) return;
        for (rapidjson::SizeType i = 0; i < items->Size(); ++i) {
            // The element's path for the reports. Nested lists build on it, as in
            // "guid_param[1].picarray[0]".
            const std::string where = join(parent, key) + "[" + std::to_string(i) + "]";
            // Made anew for each element, so no value carries over from the one before.
            Record record;
            const Value& item = (*items)[i];
            if (item.IsObject())
                fill(record, item, where);
            else
                note(where + ": not an object");
            // Appended even when the element was not an object, so that list positions match those
            // in the file; such a record keeps the values it was constructed with.
            list.push_back(record);
        }
    }

    // Reports a problem to the checker only.
    void note(const std::string& text) {
        // The file name is added here, so callers pass only the path inside the document.
        if (problems_) problems_->push_back(file_ + ": " + text);
    }

private:
    const Value* find(const Value& object, const char* key, const std::string& where) {
        // FindMember requires a JSON object. Callers make sure of that first: parseConfigFile
        // checks the root, and the list and record readers check their items with IsObject.
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) {
            note(join(where, key) + ": missing");
            return nullptr;
        }
        return &it->value;
    }

    void wrongType(const std::string& where, const char* key, const char* expected) {
        // Built without the file name, because the log format and `note` each put it in front.
        const std::string text = join(where, key) + ": not " + expected + "; ignored";
        eng::logWarning("%s: %s", file_.c_str(), text.c_str());
        note(text);
    }

    static std::string join(const std::string& where, const char* key) {
        return where.empty() ? std::string(key) : where + "." + key;
    }

    std::string file_;
    // Not owned, and may be null when nobody collects problems; otherwise it has to outlive the
    // reader.
    std::vector<std::string>* problems_;
};

// Resets `record`, then fills it from the object under `key` when there is one.
template <class Record, class Fill>
void readRecord(ConfigReader& r, const Value& root, const char* key, Record& record, Fill fill) {
    // Reset before the lookup, so a second load without this key leaves defaults and not the
    // values of the first.
    record = Record();
    if (const Value* o = r.object(root, key, "")) fill(record, *o, std::string(key));
}

void readSkillSlots(ConfigReader& r, const Value& root, const char* key, SKILLSLOTS& slots) {
    // Serves both "selectedskill" and "mainskill", so a key added here is looked up, and noted
    // when missing, in both objects.
    readRecord(r, root, key, slots, [&](SKILLSLOTS& s, const Value& o, const std::string& w) {
        s.first = r.readInt(o, "first", w);
        s.fscal = r.readFloat(o, "fscal", w);
        s.second = r.readInt(o, "second", w);
        s.sscal = r.readFloat(o, "sscal", w);
        s.three = r.readInt(o, "three", w);
        s.tscal = r.readFloat(o, "tscal", w);
    });
}

void readScoreStyle(ConfigReader& r, SCOREPARAM& s, const Value& o, const std::string& w) {
    // Keys have to match the file letter for letter, "socre" included; a key spelled differently
    // here counts as missing and reads as 0.
    s.socre = r.readInt(o, "socre", w);
    s.setcolor = r.readBool(o, "setcolor", w);
    s.colorr = r.readInt(o, "colorr", w);
    s.colorg = r.readInt(o, "colorg", w);
    s.colorb = r.readInt(o, "colorb", w);
    s.displaytime = r.readFloat(o, "displaytime", w);
    s.ydistance = r.readFloat(o, "ydistance", w);
    s.scalx = r.readFloat(o, "scalx", w);
    s.scaly = r.readFloat(o, "scaly", w);
    s.atlaspng = r.readText(o, "atlaspng", w);
    s.width = r.readInt(o, "width", w);
    s.height = r.readInt(o, "height", w);
}

// The groups of the file, each read in the order its keys have always been read, so the checker's
// list of problems keeps its order.

// The first run: the debug switch, the coins and boosters granted, the number of levels.
void readFirstRun(ConfigReader& r, const Value& root, UiConfig& c) {
    // The empty path stands for the root, so a problem with this key is reported under the plain
    // name "debug".
    c.debug = r.readBool(root, "debug", "");
    c.initgold = r.readInt(root, "initgold", "");
    c.levelCount = r.readInt(root, "levelCount", "");
    r.readList(root, "initskill", c.initskill, [&](INITSKILL& s, const Value& o, const std::string& w) {
        s.skillth = r.readInt(o, "skillth", w);
        s.num = r.readInt(o, "num", w);
    });
}

// The tutorials, each a list of steps.
void readTutorials(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "guid_param", c.guid_param, [&](GUIDPARAM& g, const Value& o, const std::string& w) {
        // Passing `w` as the parent gives each step its full path: a bad size in the third step of
        // the first tutorial is reported at "guid_param[0].picarray[2].fontsize".
        r.readList(o, "picarray", g.picarray, w,
                   [&](GUIDITEM& item, const Value& step, const std::string& sw) {
                       item.picname = r.readText(step, "picname", sw);
                       item.fontsize = r.readInt(step, "fontsize", sw);
                       item.noticestr = r.readText(step, "noticestr", sw);
                   });
        // getHaveGuid and getGuidPicArray search by this number. When the key is missing it reads
        // as 0, and the tutorial is then found for level 0 only.
        g.level = r.readInt(o, "level", w);
    });
}

// The coin packs of the shop.
void readShop(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "shop", c.shop, [&](SHOPCONFIG& s, const Value& o, const std::string& w) {
        s.pricestr = r.readText(o, "pricestr", w);
        // The price may have a fraction, whereas goldnumber has to be an integer: 500.0 there is
        // reported and read as 0.
        s.price = r.readFloat(o, "price", w);
        s.goldstr = r.readText(o, "goldstr", w);
        s.goldnumber = r.readInt(o, "goldnumber", w);
        s.discountstr = r.readText(o, "discountstr", w);
        s.adfree = r.readBool(o, "adfree", w);
    });
}

// The three purchase packs of one booster kind; extra packs are ignored, missing ones stay zero.
void readBoosterPacks(ConfigReader& r, const Value& o, const std::string& w, SKILLITEMS& s) {
    const Value* packs = r.array(o, "param", w);
    // `array` has already reported the reason, so the packs just keep the values of the new
    // record.
    if (!packs) return;
    // Goes to the checker only, and the packs that exist are still read: with two of them,
    // param[0] and param[1] are filled and param[2] is left alone.
    if (packs->Size() < 3) r.note(w + ".param: " + std::to_string(packs->Size()) + " packs, 3 expected");
    // The limit also keeps the index inside s.param, so it must not be raised above the size of
    // that array.
    for (rapidjson::SizeType i = 0; i < packs->Size() && i < 3; ++i) {
        const std::string pw = w + ".param[" + std::to_string(i) + "]";
        const Value& pack = (*packs)[i];
        if (!pack.IsObject()) {
            r.note(pw + ": not an object");
            // Skips this pack but not its position: when the second of three is bad, the third is
            // still stored in param[2].
            continue;
        }
        SKILLIT& p = s.param[i];
        p.beishustr = r.readText(pack, "beishustr", pw);
        // Takes 3.0 as 3, unlike goldnumber two lines on, which accepts integers only.
        p.beishunumber = r.readTruncated(pack, "beishunumber", pw);
        p.goldstr = r.readText(pack, "goldstr", pw);
        p.goldnumber = r.readInt(pack, "goldnumber", pw);
        p.picpath = r.readText(pack, "picpath", pw);
        p.scal = r.readFloat(pack, "scal", pw);
    }
}

// The booster kinds with their packs, and the boosters of the level start dialog and the play screen.
void readBoosters(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "skillitems", c.skillitems, [&](SKILLITEMS& s, const Value& o, const std::string& w) {
        readBoosterPacks(r, o, w, s);
        s.skillth = r.readInt(o, "skillth", w);
    });
    readSkillSlots(r, root, "selectedskill", c.selectedskill);
    readSkillSlots(r, root, "mainskill", c.mainskill);
}

// The goal kinds.
void readGoals(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "goalmaps", c.goalmaps, [&](GOALMAP& g, const Value& o, const std::string& w) {
        g.key = r.readText(o, "key", w);
        g.name = r.readText(o, "name", w);
        g.picpath = r.readText(o, "picpath", w);
        g.scal = r.readFloat(o, "scal", w);
        g.armscal = r.readFloat(o, "armscal", w);
        g.delay = r.readFloat(o, "delay", w);
        // `static` is a reserved word in C++, hence the underscore on the member; the key in the
        // file has none.
        g.static_ = r.readText(o, "static", w);
        g.fly = r.readText(o, "fly", w);
        g.collect = r.readText(o, "collect", w);
        g.remove = r.readText(o, "remove", w);
        g.armpath = r.readText(o, "armpath", w);
    });
}

// The price of a continue and the bubbles it grants (always the game's own number).
void readContinue(ConfigReader& r, const Value& root, UiConfig& c) {
    readRecord(r, root, "mainadd5", c.mainadd5, [&](MAINADD5& m, const Value& o, const std::string& w) {
        m.goldnumber = r.readInt(o, "goldnumber", w);
        m.addbubblenum = r.readInt(o, "addbubblenum", w);
    });
    // Set on every load, even when "mainadd5" is missing. The addbubblenum read above is stored
    // but has no influence on this number.
    c.continueBubbleNum = UiConfig::kContinueBubbleNum;
}

// The level map's page backgrounds and star pictures.
void readLevelMap(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "scrollviewbg", c.scrollviewbg,
               [&](SCROLLVIEWBG& s, const Value& o, const std::string& w) {
                   // getScrollViewBg compares this number. The order of the records counts as
                   // well, since the last one serves pages that have no record.
                   s.page = r.readInt(o, "page", w);
                   s.bgpath = r.readText(o, "bgpath", w);
               });
    // Here the first record is the one that matters for unknown star counts, as getScrollMenuPic
    // falls back to it.
    r.readList(root, "scrollmenupic", c.scrollmenupic,
               [&](SCROLLMENUPIC& s, const Value& o, const std::string& w) {
                   s.starnumber = r.readInt(o, "starnumber", w);
                   s.picpath = r.readText(o, "picpath", w);
               });
}

// The score label styles and the words of encouragement.
void readScoreLabels(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "scoreparam", c.scoreparam,
               [&](SCOREPARAM& s, const Value& o, const std::string& w) { readScoreStyle(r, s, o, w); });
    // These records go through the same function as "scoreparam", which takes a SCOREPARAM
    // reference, so a key added to readScoreStyle is expected in both lists.
    r.readList(root, "bigscoreparam", c.bigscoreparam,
               [&](BIGSCOREPARAM& s, const Value& o, const std::string& w) { readScoreStyle(r, s, o, w); });
    // Shares the colour, timing and scale keys with readScoreStyle but reads a text, a size and a
    // font instead of a digit picture, so it has its own filler.
    r.readList(root, "encourage", c.encourage, [&](ENCOURAGE& e, const Value& o, const std::string& w) {
        e.colorr = r.readInt(o, "colorr", w);
        e.colorg = r.readInt(o, "colorg", w);
        e.colorb = r.readInt(o, "colorb", w);
        e.displaytime = r.readFloat(o, "displaytime", w);
        e.ydistance = r.readFloat(o, "ydistance", w);
        e.num = r.readInt(o, "num", w);
        e.str = r.readText(o, "str", w);
        e.size = r.readInt(o, "size", w);
        e.scalx = r.readFloat(o, "scalx", w);
        e.scaly = r.readFloat(o, "scaly", w);
        e.fonttype = r.readText(o, "fonttype", w);
    });
}

// The remaining-shots label: its digits and its colours.
void readShotsLabel(ConfigReader& r, const Value& root, UiConfig& c) {
    // A single object, so it is reset as a whole by readRecord; the colours that follow form a
    // list of any length.
    readRecord(r, root, "lavebubbleparam", c.lavebubbleparam,
               [&](LAVEBUBBLEPARAM& l, const Value& o, const std::string& w) {
                   l.atlaspng = r.readText(o, "atlaspng", w);
                   l.width = r.readInt(o, "width", w);
                   l.height = r.readInt(o, "height", w);
                   l.scal = r.readFloat(o, "scal", w);
               });
    r.readList(root, "lavebubblecolor", c.lavebubblecolor,
               [&](LAVEBUBBLECOLOR& l, const Value& o, const std::string& w) {
                   l.num = r.readInt(o, "num", w);
                   l.colorr = r.readInt(o, "colorr", w);
                   l.colorg = r.readInt(o, "colorg", w);
                   l.colorb = r.readInt(o, "colorb", w);
                   l.scalx = r.readFloat(o, "scalx", w);
                   l.scaly = r.readFloat(o, "scaly", w);
               });
}

// The notices of the booster purchase and level start dialogs.
void readNotices(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "buy_notice", c.buy_notice, [&](BUYNOTICE& b, const Value& o, const std::string& w) {
        b.skillth = r.readInt(o, "skillth", w);
        b.fontsize = r.readInt(o, "fontsize", w);
        b.noticestr = r.readText(o, "noticestr", w);
    });
    // Has the same layout as "buy_notice" except that its records carry a leveltype instead of a
    // skillth.
    r.readList(root, "selected_notice", c.selected_notice,
               [&](SELECTEDNOTICE& s, const Value& o, const std::string& w) {
                   s.leveltype = r.readInt(o, "leveltype", w);
                   s.fontsize = r.readInt(o, "fontsize", w);
                   s.noticestr = r.readText(o, "noticestr", w);
               });
}

// The play screen's level label.
void readLevelLabel(ConfigReader& r, const Value& root, UiConfig& c) {
    readRecord(r, root, "mainlvparam", c.mainlvparam,
               [&](MAINLVPARAM& m, const Value& o, const std::string& w) {
                   m.fontsize = r.readInt(o, "fontsize", w);
                   m.colorr = r.readInt(o, "colorr", w);
                   m.colorg = r.readInt(o, "colorg", w);
                   m.colorb = r.readInt(o, "colorb", w);
                   m.fonttype = r.readText(o, "fonttype", w);
               });
}

// The combo display: digit pictures, label animations and the combo animations.
void readCombos(ConfigReader& r, const Value& root, UiConfig& c) {
    r.readList(root, "ComboFont", c.ComboFont, [&](COMBOFONT& f, const Value& o, const std::string& w) {
        f.th = r.readInt(o, "th", w);
        f.width = r.readInt(o, "width", w);
        // The key is "heigh", as is the member; changing only the key would make it read as
        // missing, with a height of 0.
        f.heigh = r.readInt(o, "heigh", w);
        f.picpath = r.readText(o, "picpath", w);
    });
    // `num` and `th` are separate integers here, and a record missing one of them is still kept,
    // with 0 in its place.
    r.readList(root, "ComboFontParam", c.ComboFontParam,
               [&](COMBOFONTPARAM& p, const Value& o, const std::string& w) {
                   p.num = r.readInt(o, "num", w);
                   p.armname = r.readText(o, "armname", w);
                   p.exchangebone = r.readText(o, "exchangebone", w);
                   p.scalx = r.readFloat(o, "scalx", w);
                   p.scaly = r.readFloat(o, "scaly", w);
                   p.addstr = r.readText(o, "addstr", w);
                   p.th = r.readInt(o, "th", w);
                   p.displayname = r.readText(o, "displayname", w);
                   p.persetx = r.readFloat(o, "persetx", w);
                   p.persety = r.readFloat(o, "persety", w);
               });
    r.readList(root, "ComboArm", c.ComboArm, [&](COMBOARM& a, const Value& o, const std::string& w) {
        a.th = r.readInt(o, "th", w);
        a.armpath = r.readText(o, "armpath", w);
    });
    r.readList(root, "ComboArmParam", c.ComboArmParam,
               [&](COMBOARMPARAM& p, const Value& o, const std::string& w) {
                   p.num = r.readInt(o, "num", w);
                   p.current = r.readBool(o, "current", w);
                   p.armname = r.readText(o, "armname", w);
                   p.displayname = r.readText(o, "displayname", w);
                   p.persetx = r.readFloat(o, "persetx", w);
                   p.persety = r.readFloat(o, "persety", w);
               });
}

// Reads and parses the file into `doc`; false (with a warning and a problem noted) when the file
// cannot be read or is not a JSON object.
bool parseConfigFile(const std::string& path, std::vector<std::string>* problems, rapidjson::Document& doc) {
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(path, &ok);
    if (!ok) {
        eng::logWarning("%s: cannot be read; the UI configuration stays empty", path.c_str());
        if (problems) problems->push_back(path + ": cannot be read");
        return false;
    }
    // Iterative: a file of deeply nested brackets must not run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    // A well-formed file whose root is, say, an array is turned away like a broken one, because
    // the readers look up members on the root.
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::logWarning("%s: not a JSON object; the UI configuration stays empty", path.c_str());
        if (problems) problems->push_back(path + ": not a JSON object");
        return false;
    }
    return true;
}

} // namespace

UiConfig* UiConfig::getInstance() {
    // Loads nothing by itself; InitUiConfig is a separate call.
    if (!gInstance) gInstance = new UiConfig();
    return gInstance;
}

void UiConfig::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UiConfig::InitUiConfig(const std::string& path, std::vector<std::string>* problems) {
    rapidjson::Document doc;
    // Returns before any group is read, so after a failed load the members and loaded_ keep what
    // they held before.
    if (!parseConfigFile(path, problems, doc)) return;
    ConfigReader r(path, problems);
    // Texts are copied out by readText and numbers by value, so no member refers to `doc` once it
    // is destroyed at the end of this method.
    const Value& root = doc;
    readFirstRun(r, root, *this);
    readTutorials(r, root, *this);
    readShop(r, root, *this);
    readBoosters(r, root, *this);
    readGoals(r, root, *this);
    readContinue(r, root, *this);
    readLevelMap(r, root, *this);
    readScoreLabels(r, root, *this);
    readShotsLabel(r, root, *this);
    readNotices(r, root, *this);
    readLevelLabel(r, root, *this);
    readCombos(r, root, *this);
    // Says that a JSON object was read, not that it was complete: missing keys and wrong types do
    // not prevent it.
    loaded_ = true;
}

// Tries the numbers 1, 2, 3 and so on until a file cannot be read and returns the last one that
// could. With files 1 to 40 and 42 present the result is 40.
int UiConfig::getMaxConfigLevel(const char* format) {
    // The first count is kept and returned from then on, whatever format is passed later. Only a
    // negative value means "not counted yet", so a count of 0 is kept too.
    if (maxConfigLevel >= 0) return maxConfigLevel;
    // Nothing is stored here, so a later call with a format still does the count.
    if (!format) return -1;
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    int last = 0;
    // The bound stops `i` before the largest int, so the increment cannot overflow.
    for (int i = 1; i < 2147483647; ++i) {
        char path[kLevelPathBufferSize] = {0};
        // The format has to take exactly one int, as `i` is the only argument. snprintf returns
        // the length the whole path would need, even when it writes less, and that is how the test
        // below notices a cut.
        const int length = std::snprintf(path, sizeof(path), format, i);
        // A cut path would name the same file for every number and never end the count.
        if (length < 0 || length >= kLevelPathBufferSize) {
            eng::logWarning("%s: level file path longer than %d characters; counting stops at %d", format,
                            kLevelPathBufferSize - 1, last);
            // The number reached so far is then stored like any other result.
            break;
        }
        bool ok = false;
        // The contents are thrown away; only the success flag counts. The first call thus reads
        // each level file once.
        files.getStringFromFile(path, &ok);
        if (!ok) break;
        last = i;
    }
    maxConfigLevel = last;
    return maxConfigLevel;
}

std::string UiConfig::getScrollViewBg(int page) const {
    // The first record with this page wins. With records for pages 0 to 4 in that order, page 7
    // gets the background of page 4, and so does page -1.
    auto found = std::find_if(scrollviewbg.begin(), scrollviewbg.end(),
                              [page](const SCROLLVIEWBG& bg) { return bg.page == page; });
    if (found != scrollviewbg.end()) return found->bgpath;
    if (scrollviewbg.empty()) {
        eng::logWarningOnce("ui_cfg.scrollviewbg",
                            "%s: no \"scrollviewbg\" records; page %d has no background", kFileName, page);
        return std::string();
    }
    // The empty list has to be handled above, since back() on an empty vector is undefined.
    return scrollviewbg.back().bgpath;
}

std::string UiConfig::getScrollMenuPic(int starnumber) const {
    auto found =
        std::find_if(scrollmenupic.begin(), scrollmenupic.end(),
                     [starnumber](const SCROLLMENUPIC& pic) { return pic.starnumber == starnumber; });
    if (found != scrollmenupic.end()) return found->picpath;
    if (scrollmenupic.empty()) {
        eng::logWarningOnce("ui_cfg.scrollmenupic",
                            "%s: no \"scrollmenupic\" records; no picture for %d stars", kFileName,
                            starnumber);
        return std::string();
    }
    // Falls back to the first record, where getScrollViewBg takes the last.
    return scrollmenupic.front().picpath;
}

bool UiConfig::getHaveGuid(int level) const {
    // Tells whether a level has a tutorial of its own, which the result of getGuidPicArray cannot
    // show, because that method also returns a record for levels without one.
    return std::any_of(guid_param.begin(), guid_param.end(),
                       [level](const GUIDPARAM& guid) { return guid.level == level; });
}

const GUIDPARAM& UiConfig::getGuidPicArray(int level) const {
    auto found = std::find_if(guid_param.begin(), guid_param.end(),
                              [level](const GUIDPARAM& guid) { return guid.level == level; });
    // The reference leads into guid_param, so it must not be kept across another InitUiConfig or
    // destroyInstance.
    if (found != guid_param.end()) return *found;
    if (guid_param.empty()) {
        // Static because a reference to it is returned; an ordinary local would be gone by then.
        static const GUIDPARAM kNoTutorial;
        eng::logWarningOnce("ui_cfg.guid_param",
                            "%s: no \"guid_param\" records; level %d has no tutorial steps", kFileName,
                            level);
        return kNoTutorial;
    }
    // A level without a tutorial gets the first one in the file, so callers that need an exact
    // match have to ask getHaveGuid first.
    return guid_param.front();
}
