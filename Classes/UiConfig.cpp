#include "UiConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <rapidjson/document.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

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
        const Value* v = find(object, key, where);
        if (!v) return 0;
        if (v->IsInt()) return v->GetInt();
        wrongType(where, key, "an integer");
        return 0;
    }

    // A float member takes any JSON number.
    float readFloat(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return 0.f;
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
            if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int>(d);
        }
        wrongType(where, key, "a number in the integer range");
        return 0;
    }

    // True only for the literal true.
    bool readBool(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return false;
        if (v->IsBool()) return v->GetBool();
        wrongType(where, key, "true or false");
        return false;
    }

    std::string readText(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return std::string();
        if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
        wrongType(where, key, "a string");
        return std::string();
    }

    // The array under `key`, or null (missing or not an array).
    const Value* array(const Value& object, const char* key, const std::string& where) {
        const Value* v = find(object, key, where);
        if (!v) return nullptr;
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
        list.clear();
        const Value* items = array(root, key, "");
        if (!items) return;
        for (rapidjson::SizeType i = 0; i < items->Size(); ++i) {
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            Record record;
            const Value& item = (*items)[i];
            if (item.IsObject())
                fill(record, item, where);
            else
                note(where + ": not an object");
            list.push_back(record);
        }
    }

    // Reports a problem to the checker only.
    void note(const std::string& text) {
        if (problems_) problems_->push_back(file_ + ": " + text);
    }

private:
    const Value* find(const Value& object, const char* key, const std::string& where) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) {
            note(join(where, key) + ": missing");
            return nullptr;
        }
        return &it->value;
    }

    void wrongType(const std::string& where, const char* key, const char* expected) {
        const std::string text = join(where, key) + ": not " + expected + "; ignored";
        eng::logWarning("%s: %s", file_.c_str(), text.c_str());
        note(text);
    }

    static std::string join(const std::string& where, const char* key) {
        return where.empty() ? std::string(key) : where + "." + key;
    }

    std::string file_;
    std::vector<std::string>* problems_;
};

void readSkillSlots(ConfigReader& r, const Value& root, const char* key, SKILLSLOTS& slots) {
    slots = SKILLSLOTS();
    const Value* o = r.object(root, key, "");
    if (!o) return;
    slots.first = r.readInt(*o, "first", key);
    slots.fscal = r.readFloat(*o, "fscal", key);
    slots.second = r.readInt(*o, "second", key);
    slots.sscal = r.readFloat(*o, "sscal", key);
    slots.three = r.readInt(*o, "three", key);
    slots.tscal = r.readFloat(*o, "tscal", key);
}

void readScoreStyle(ConfigReader& r, SCOREPARAM& s, const Value& o, const std::string& w) {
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

} // namespace

UiConfig* UiConfig::getInstance() {
    if (!gInstance) gInstance = new UiConfig();
    return gInstance;
}

void UiConfig::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UiConfig::InitUiConfig(const std::string& path, std::vector<std::string>* problems) {
    bool ok = false;
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(path, &ok);
    if (!ok) {
        eng::logWarning("%s: cannot be read; the UI configuration stays empty", path.c_str());
        if (problems) problems->push_back(path + ": cannot be read");
        return;
    }
    rapidjson::Document doc;
    // Iterative: a file of deeply nested brackets must not run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::logWarning("%s: not a JSON object; the UI configuration stays empty", path.c_str());
        if (problems) problems->push_back(path + ": not a JSON object");
        return;
    }
    ConfigReader r(path, problems);
    const Value& root = doc;

    debug = r.readBool(root, "debug", "");
    initgold = r.readInt(root, "initgold", "");
    levelCount = r.readInt(root, "levelCount", "");
    r.readList(root, "initskill", initskill, [&](INITSKILL& s, const Value& o, const std::string& w) {
        s.skillth = r.readInt(o, "skillth", w);
        s.num = r.readInt(o, "num", w);
    });
    r.readList(root, "guid_param", guid_param, [&](GUIDPARAM& g, const Value& o, const std::string& w) {
        if (const Value* steps = r.array(o, "picarray", w)) {
            for (rapidjson::SizeType i = 0; i < steps->Size(); ++i) {
                const std::string sw = w + ".picarray[" + std::to_string(i) + "]";
                const Value& step = (*steps)[i];
                GUIDITEM item;
                if (step.IsObject()) {
                    item.picname = r.readText(step, "picname", sw);
                    item.fontsize = r.readInt(step, "fontsize", sw);
                    item.noticestr = r.readText(step, "noticestr", sw);
                } else {
                    r.note(sw + ": not an object");
                }
                g.picarray.push_back(item);
            }
        }
        g.level = r.readInt(o, "level", w);
    });
    r.readList(root, "shop", shop, [&](SHOPCONFIG& s, const Value& o, const std::string& w) {
        s.pricestr = r.readText(o, "pricestr", w);
        s.price = r.readFloat(o, "price", w);
        s.goldstr = r.readText(o, "goldstr", w);
        s.goldnumber = r.readInt(o, "goldnumber", w);
        s.discountstr = r.readText(o, "discountstr", w);
        s.adfree = r.readBool(o, "adfree", w);
    });
    r.readList(root, "skillitems", skillitems, [&](SKILLITEMS& s, const Value& o, const std::string& w) {
        if (const Value* packs = r.array(o, "param", w)) {
            if (packs->Size() < 3)
                r.note(w + ".param: " + std::to_string(packs->Size()) + " packs, 3 expected");
            for (rapidjson::SizeType i = 0; i < packs->Size() && i < 3; ++i) {
                const std::string pw = w + ".param[" + std::to_string(i) + "]";
                const Value& pack = (*packs)[i];
                if (!pack.IsObject()) {
                    r.note(pw + ": not an object");
                    continue;
                }
                SKILLIT& p = s.param[i];
                p.beishustr = r.readText(pack, "beishustr", pw);
                p.beishunumber = r.readTruncated(pack, "beishunumber", pw);
                p.goldstr = r.readText(pack, "goldstr", pw);
                p.goldnumber = r.readInt(pack, "goldnumber", pw);
                p.picpath = r.readText(pack, "picpath", pw);
                p.scal = r.readFloat(pack, "scal", pw);
            }
        }
        s.skillth = r.readInt(o, "skillth", w);
    });
    readSkillSlots(r, root, "selectedskill", selectedskill);
    readSkillSlots(r, root, "mainskill", mainskill);
    r.readList(root, "goalmaps", goalmaps, [&](GOALMAP& g, const Value& o, const std::string& w) {
        g.key = r.readText(o, "key", w);
        g.name = r.readText(o, "name", w);
        g.picpath = r.readText(o, "picpath", w);
        g.scal = r.readFloat(o, "scal", w);
        g.armscal = r.readFloat(o, "armscal", w);
        g.delay = r.readFloat(o, "delay", w);
        g.static_ = r.readText(o, "static", w);
        g.fly = r.readText(o, "fly", w);
        g.collect = r.readText(o, "collect", w);
        g.remove = r.readText(o, "remove", w);
        g.armpath = r.readText(o, "armpath", w);
    });
    mainadd5 = MAINADD5();
    if (const Value* o = r.object(root, "mainadd5", "")) {
        mainadd5.goldnumber = r.readInt(*o, "goldnumber", "mainadd5");
        mainadd5.addbubblenum = r.readInt(*o, "addbubblenum", "mainadd5");
    }
    continueBubbleNum = kContinueBubbleNum;
    r.readList(root, "scrollviewbg", scrollviewbg,
               [&](SCROLLVIEWBG& s, const Value& o, const std::string& w) {
                   s.page = r.readInt(o, "page", w);
                   s.bgpath = r.readText(o, "bgpath", w);
               });
    r.readList(root, "scrollmenupic", scrollmenupic,
               [&](SCROLLMENUPIC& s, const Value& o, const std::string& w) {
                   s.starnumber = r.readInt(o, "starnumber", w);
                   s.picpath = r.readText(o, "picpath", w);
               });
    r.readList(root, "scoreparam", scoreparam,
               [&](SCOREPARAM& s, const Value& o, const std::string& w) { readScoreStyle(r, s, o, w); });
    r.readList(root, "bigscoreparam", bigscoreparam,
               [&](BIGSCOREPARAM& s, const Value& o, const std::string& w) { readScoreStyle(r, s, o, w); });
    r.readList(root, "encourage", encourage, [&](ENCOURAGE& e, const Value& o, const std::string& w) {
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
    lavebubbleparam = LAVEBUBBLEPARAM();
    if (const Value* o = r.object(root, "lavebubbleparam", "")) {
        lavebubbleparam.atlaspng = r.readText(*o, "atlaspng", "lavebubbleparam");
        lavebubbleparam.width = r.readInt(*o, "width", "lavebubbleparam");
        lavebubbleparam.height = r.readInt(*o, "height", "lavebubbleparam");
        lavebubbleparam.scal = r.readFloat(*o, "scal", "lavebubbleparam");
    }
    r.readList(root, "lavebubblecolor", lavebubblecolor,
               [&](LAVEBUBBLECOLOR& c, const Value& o, const std::string& w) {
                   c.num = r.readInt(o, "num", w);
                   c.colorr = r.readInt(o, "colorr", w);
                   c.colorg = r.readInt(o, "colorg", w);
                   c.colorb = r.readInt(o, "colorb", w);
                   c.scalx = r.readFloat(o, "scalx", w);
                   c.scaly = r.readFloat(o, "scaly", w);
               });
    r.readList(root, "buy_notice", buy_notice, [&](BUYNOTICE& b, const Value& o, const std::string& w) {
        b.skillth = r.readInt(o, "skillth", w);
        b.fontsize = r.readInt(o, "fontsize", w);
        b.noticestr = r.readText(o, "noticestr", w);
    });
    r.readList(root, "selected_notice", selected_notice,
               [&](SELECTEDNOTICE& s, const Value& o, const std::string& w) {
                   s.leveltype = r.readInt(o, "leveltype", w);
                   s.fontsize = r.readInt(o, "fontsize", w);
                   s.noticestr = r.readText(o, "noticestr", w);
               });
    mainlvparam = MAINLVPARAM();
    if (const Value* o = r.object(root, "mainlvparam", "")) {
        mainlvparam.fontsize = r.readInt(*o, "fontsize", "mainlvparam");
        mainlvparam.colorr = r.readInt(*o, "colorr", "mainlvparam");
        mainlvparam.colorg = r.readInt(*o, "colorg", "mainlvparam");
        mainlvparam.colorb = r.readInt(*o, "colorb", "mainlvparam");
        mainlvparam.fonttype = r.readText(*o, "fonttype", "mainlvparam");
    }
    r.readList(root, "ComboFont", ComboFont, [&](COMBOFONT& f, const Value& o, const std::string& w) {
        f.th = r.readInt(o, "th", w);
        f.width = r.readInt(o, "width", w);
        f.heigh = r.readInt(o, "heigh", w);
        f.picpath = r.readText(o, "picpath", w);
    });
    r.readList(root, "ComboFontParam", ComboFontParam,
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
    r.readList(root, "ComboArm", ComboArm, [&](COMBOARM& a, const Value& o, const std::string& w) {
        a.th = r.readInt(o, "th", w);
        a.armpath = r.readText(o, "armpath", w);
    });
    r.readList(root, "ComboArmParam", ComboArmParam,
               [&](COMBOARMPARAM& p, const Value& o, const std::string& w) {
                   p.num = r.readInt(o, "num", w);
                   p.current = r.readBool(o, "current", w);
                   p.armname = r.readText(o, "armname", w);
                   p.displayname = r.readText(o, "displayname", w);
                   p.persetx = r.readFloat(o, "persetx", w);
                   p.persety = r.readFloat(o, "persety", w);
               });
    loaded_ = true;
}

int UiConfig::getMaxConfigLevel(const char* format) {
    if (maxConfigLevel >= 0) return maxConfigLevel;
    if (!format) return -1;
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    int last = 0;
    for (int i = 1; i < 2147483647; ++i) {
        char path[kLevelPathBufferSize] = {0};
        const int length = std::snprintf(path, sizeof(path), format, i);
        // A cut path would name the same file for every number and never end the count.
        if (length < 0 || length >= kLevelPathBufferSize) {
            eng::logWarning("%s: level file path longer than %d characters; counting stops at %d", format,
                            kLevelPathBufferSize - 1, last);
            break;
        }
        bool ok = false;
        files.getStringFromFile(path, &ok);
        if (!ok) break;
        last = i;
    }
    maxConfigLevel = last;
    return maxConfigLevel;
}

std::string UiConfig::getScrollViewBg(int page) const {
    auto found = std::find_if(scrollviewbg.begin(), scrollviewbg.end(),
                              [page](const SCROLLVIEWBG& bg) { return bg.page == page; });
    if (found != scrollviewbg.end()) return found->bgpath;
    if (scrollviewbg.empty()) {
        eng::logWarningOnce("ui_cfg.scrollviewbg",
                            "%s: no \"scrollviewbg\" records; page %d has no background", kFileName, page);
        return std::string();
    }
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
    return scrollmenupic.front().picpath;
}

bool UiConfig::getHaveGuid(int level) const {
    return std::any_of(guid_param.begin(), guid_param.end(),
                       [level](const GUIDPARAM& guid) { return guid.level == level; });
}

const GUIDPARAM& UiConfig::getGuidPicArray(int level) const {
    auto found = std::find_if(guid_param.begin(), guid_param.end(),
                              [level](const GUIDPARAM& guid) { return guid.level == level; });
    if (found != guid_param.end()) return *found;
    if (guid_param.empty()) {
        static const GUIDPARAM kNoTutorial;
        eng::logWarningOnce("ui_cfg.guid_param",
                            "%s: no \"guid_param\" records; level %d has no tutorial steps", kFileName,
                            level);
        return kNoTutorial;
    }
    return guid_param.front();
}
