/*
 * Turns JSON layout files into live widget trees and binds their animations. loadFile checks the
 * name, reads the text and parses it as JSON; Parser checks the document and copies it into plain
 * records; buildTree then makes widgets from those records. The records are cached by path, so a
 * repeated request skips reading and parsing but still builds a fresh tree. Parsing creates no
 * widgets, so a file with a shape error is refused before anything is built. Once a tree stands,
 * ActionManagerEx receives it together with the animation records.
 */
#include "widget/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "base/Log.h"
#include "base/Types.h"
#include "platform/FileUtils.h"
#include "render/FontCache.h"
#include "widget/Button.h"
#include "widget/CheckBox.h"
#include "widget/ImageView.h"
#include "widget/Layout.h"
#include "widget/LayoutAnimation.h"
#include "widget/ProgressBar.h"
#include "widget/Slider.h"
#include "widget/TextLabel.h"

namespace eng {

namespace {

// Deeper trees are refused as the wrong shape: building is recursive and a hostile file must not be
// able to run the stack out.
constexpr int kMaxDepth = 64;
// A file may leave "version" out; one that gives it must give exactly this number.
constexpr int kFormatVersion = 1;
// Bounds that keep a typo from asking for an absurd texture (a font size renders a picture of that size).
constexpr float kMaxFontSize = 500.f;
constexpr int kMaxGlyph = 4096;

} // namespace

/// The widget kinds a layout file may name.
enum class LayoutWidgetKind { Panel, Image, Button, Text, Atlas, Slider, CheckBox, Progress };
using Kind = LayoutWidgetKind;

namespace {

// Names are matched exactly, case included: "panel" and "layout" both give Kind::Panel, "Panel"
// gives nothing. An unknown name is not an error at this point; parseWidget decides what becomes
// of the widget.
std::optional<Kind> kindFromName(const std::string& name) {
    static const std::map<std::string, Kind> kinds = {
        {"panel", Kind::Panel},   {"layout", Kind::Panel},      {"image", Kind::Image},
        {"button", Kind::Button}, {"text", Kind::Text},         {"atlas", Kind::Atlas},
        {"slider", Kind::Slider}, {"checkbox", Kind::CheckBox}, {"progress", Kind::Progress},
    };
    auto it = kinds.find(name);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

} // namespace

/// One widget as the file describes it.
struct LayoutWidgetSpec {
    // One flat record serves all kinds. Fields that belong to another kind keep their defaults,
    // and makeWidget reads just the ones its kind needs.
    Kind kind = Kind::Panel;
    std::string name;
    int tag = Node::kInvalidTag;
    Vec2 position;
    // Empty when the file gives no size. makeWidget needs that difference for nine-sliced
    // pictures, where only a size really given is set a second time.
    std::optional<Size> size;
    // Empty means buildTree leaves the anchor point the new widget already has; touchEnabled below
    // works the same way.
    std::optional<Vec2> anchor;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;
    bool visible = true;
    bool enabled = true;
    std::optional<bool> touchEnabled;
    uint8_t opacity = 255;
    Color3B color;
    int z = 0;

    // Pictures by role ("picture", "normal", "bar", ...); relative resource names.
    std::map<std::string, std::string> pictures;
    bool scale9 = false;
    // Filled only by the four-number form of "scale9"; with plain true it stays a default Rect and
    // is passed on like that.
    Rect capInsets;

    // Panel.
    LayoutBackGroundColorType backgroundType = LayoutBackGroundColorType::NONE;
    Color3B backgroundColor;
    uint8_t backgroundOpacity = 255;

    // Text, atlas and button title.
    std::string text;
    std::string font;
    float fontSize = 20.f;
    TextAlign align = TextAlign::Center;
    Size area;
    // Set by the presence of a "title" object, even one without any fields. While it is false,
    // makeWidget makes no title calls on the button.
    bool hasTitle = false;
    std::string titleText;
    std::string titleFont;
    float titleSize = 20.f;
    Color3B titleColor;
    bool pressedZoom = true;
    int glyphWidth = 0;
    int glyphHeight = 0;
    std::string startChar = "0";

    // Slider, check box, progress bar.
    int percent = 0;
    bool selected = false;
    ProgressBarDirection direction = ProgressBarDirection::LEFT_TO_RIGHT;

    // In file order, without the children whose kind is unknown.
    std::vector<LayoutWidgetSpec> children;
};

/// A parsed layout file: its widget tree and its animations.
struct LayoutFileData {
    LayoutWidgetSpec root;
    // Shared because each LayoutAnimation holds a pointer to its record too: a bound animation
    // keeps its key frames after purge has emptied the cache.
    std::vector<std::shared_ptr<const LayoutAnimationData>> animations;
    // Pictures the file names that do not exist, warned about once when the file was parsed.
    std::set<std::string> missingPictures;
};

namespace {

using rapidjson::Value;

// Reads one layout document. The first shape error stops the parse; notes about parts that are left out
// are kept and logged only when the file as a whole is good, so a bad file gives exactly one warning.
class Parser {
public:
    // Empty as long as the parse is good. parseKindFields relies on that to tell an absent object
    // from one of the wrong type.
    std::string error;
    std::vector<std::string> notes;

    // Fills `out`, or returns false with `error` set, in which case `out` may be half filled and
    // must be dropped. The widget tree has to be parsed before the animations, since
    // parseAnimations looks up its timelines' widgets in names_, which collectNames fills from the
    // finished tree.
    bool parseDocument(const Value& doc, LayoutFileData& out) {
        if (!doc.IsObject()) return fail("the top level is not an object");
        if (doc.HasMember("version")) {
            const Value& v = doc["version"];
            if (!v.IsInt()) return fail("\"version\" is not an integer");
            if (v.GetInt() != kFormatVersion)
                return fail("unsupported version " + std::to_string(v.GetInt()));
        }
        if (!doc.HasMember("root") || !doc["root"].IsObject()) return fail("no \"root\" widget object");
        bool skipped = false;
        if (!parseWidget(doc["root"], "root", 0, out.root, skipped)) return false;
        // parseWidget returns true for an unknown kind, which suits a child that can be left out.
        // Without a root there is nothing to build, so here the same result becomes an error.
        if (skipped) return fail("the root widget's kind is unknown");
        collectNames(out.root);
        if (doc.HasMember("animations") && !parseAnimations(doc["animations"], out)) return false;
        out.missingPictures = missing_;
        return true;
    }

private:
    // Returns false so that callers can write "return fail(...)". Only the first reason is kept,
    // which lets an outer reader add a general message: when readNumbers has already explained a
    // bad "scale9" array, the second message from readScale9 is dropped.
    bool fail(const std::string& reason) {
        if (error.empty()) error = reason;
        return false;
    }

    // An unnamed widget is described by its path of child indexes: "widget at root/2/0" is the
    // first child of the root's third child.
    static std::string describe(const std::string& name, const std::string& where) {
        return name.empty() ? "widget at " + where : "widget \"" + name + "\"";
    }

    // ----- field readers: absent fields keep their defaults; present ones must have the right type -----

    bool readString(const Value& o, const char* key, std::string& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        if (!v.IsString()) return fail(who + ": \"" + key + "\" must be a string");
        // The length is passed along so that a string holding a null character is copied whole,
        // not cut at that character.
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }

    bool readInt(const Value& o, const char* key, int& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        // IsInt refuses 3.0, which RapidJSON stores as a double, and numbers beyond the int range,
        // so GetInt below cannot lose anything.
        if (!v.IsInt()) return fail(who + ": \"" + key + "\" must be an integer");
        out = v.GetInt();
        return true;
    }

    bool readFloat(const Value& o, const char* key, float& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        if (!v.IsNumber()) return fail(who + ": \"" + key + "\" must be a number");
        out = float(v.GetDouble());
        return true;
    }

    bool readBool(const Value& o, const char* key, bool& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        if (!v.IsBool()) return fail(who + ": \"" + key + "\" must be true or false");
        out = v.GetBool();
        return true;
    }

    bool readByte(const Value& o, const char* key, uint8_t& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
            return fail(who + ": \"" + key + "\" must be an integer from 0 to 255");
        out = uint8_t(v.GetInt());
        return true;
    }

    // Reads an array of exactly `count` numbers. Unlike the readers above it needs the key to be
    // present, so callers test HasMember first; indexing a missing member is an assertion failure
    // in RapidJSON. A failed read can leave `out` partly written, as [1, "x"] stores the 1 before
    // it stops, so callers copy the numbers out only after success.
    bool readNumbers(const Value& o, const char* key, float* out, unsigned count, const std::string& who,
                     bool nonNegative = false) {
        const Value& v = o[key];
        bool ok = v.IsArray() && v.Size() == count;
        for (unsigned i = 0; ok && i < count; ++i) {
            ok = v[i].IsNumber() && (!nonNegative || v[i].GetDouble() >= 0.0);
            if (ok) out[i] = float(v[i].GetDouble());
        }
        if (!ok)
            return fail(who + ": \"" + key + "\" must be an array of " + std::to_string(count) +
                        (nonNegative ? " non-negative numbers" : " numbers"));
        return true;
    }

    bool readVec2(const Value& o, const char* key, Vec2& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        float xy[2];
        if (!readNumbers(o, key, xy, 2, who)) return false;
        out = Vec2(xy[0], xy[1]);
        return true;
    }

    bool readSize(const Value& o, const char* key, std::optional<Size>& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        float wh[2];
        // The last argument refuses negative sides; 0 is allowed. `out` stays empty when the field
        // is absent.
        if (!readNumbers(o, key, wh, 2, who, true)) return false;
        out = Size(wh[0], wh[1]);
        return true;
    }

    // A scale is one number for both axes or [x, y].
    bool readScale(const Value& o, const char* key, Vec2& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        // A single 2 gives (2, 2). The sign is not checked in either form, so negative scales
        // pass.
        if (v.IsNumber()) {
            out = Vec2(float(v.GetDouble()), float(v.GetDouble()));
            return true;
        }
        if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber()) {
            out = Vec2(float(v[0].GetDouble()), float(v[1].GetDouble()));
            return true;
        }
        return fail(who + ": \"" + key + "\" must be a number or an array of two numbers");
    }

    bool readColor(const Value& o, const char* key, Color3B& out, const std::string& who) {
        if (!o.HasMember(key)) return true;
        const Value& v = o[key];
        bool ok = v.IsArray() && v.Size() == 3;
        // The loop ends at the first bad element, so the casts to uint8_t below only see values
        // from 0 to 255 and cannot wrap.
        for (unsigned i = 0; ok && i < 3; ++i)
            ok = v[i].IsInt() && v[i].GetInt() >= 0 && v[i].GetInt() <= 255;
        if (!ok) return fail(who + ": \"" + key + "\" must be an array of three integers from 0 to 255");
        out = Color3B(uint8_t(v[0].GetInt()), uint8_t(v[1].GetInt()), uint8_t(v[2].GetInt()));
        return true;
    }

    // Returns false both for an absent object and for one of the wrong type, but only the second
    // sets `error`. A caller that takes false as "nothing to read" must therefore finish with
    // error.empty(), not with true.
    bool readObject(const Value& o, const char* key, const std::string& who) {
        if (!o.HasMember(key)) return false;
        if (!o[key].IsObject()) return fail(who + ": \"" + key + "\" must be an object");
        return true;
    }

    // "scale9": true (middle-third slices), false, or [x, y, width, height] of the centre slice.
    bool readScale9(const Value& o, LayoutWidgetSpec& s, const std::string& who) {
        if (!o.HasMember("scale9")) return true;
        const Value& v = o["scale9"];
        if (v.IsBool()) {
            s.scale9 = v.GetBool();
            return true;
        }
        float r[4];
        // Four numbers switch nine-slicing on by themselves: [10, 10, 20, 20] sets scale9 and a 20
        // x 20 centre slice at (10, 10).
        if (!v.IsArray() || !readNumbers(o, "scale9", r, 4, who, true))
            return fail(who + ": \"scale9\" must be true, false or an array of four non-negative numbers");
        s.scale9 = true;
        s.capInsets = Rect(r[0], r[1], r[2], r[3]);
        return true;
    }

    // Stores the file name under `key`, which is also the role makeWidget later asks pictureOf
    // for, so the two must use the same words. A missing file does not fail the parse: its name is
    // stored all the same, and a note is added only when missing_ did not hold it yet. Ten buttons
    // sharing one missing picture give one note.
    bool readPicture(const Value& o, const char* key, LayoutWidgetSpec& s, const std::string& who) {
        std::string file;
        if (!readString(o, key, file, who)) return false;
        if (file.empty()) return true;
        s.pictures[key] = file;
        if (!FileUtils::getInstance().isFileExist(file) && missing_.insert(file).second)
            notes.push_back(who + ": picture \"" + file + "\" not found; drawing the placeholder");
        return true;
    }

    bool readPercent(const Value& o, LayoutWidgetSpec& s, const std::string& who) {
        if (!readInt(o, "percent", s.percent, who)) return false;
        // Out-of-range values are pulled in, not refused: 150 becomes 100 and -5 becomes 0. An
        // absent field leaves the value set before the call.
        s.percent = std::clamp(s.percent, 0, 100);
        return true;
    }

    bool readAlign(const Value& o, LayoutWidgetSpec& s, const std::string& who) {
        std::string align;
        if (!readString(o, "align", align, who)) return false;
        if (align.empty() || align == "center") {
            s.align = TextAlign::Center;
        } else if (align == "left") {
            s.align = TextAlign::Left;
        } else if (align == "right") {
            s.align = TextAlign::Right;
        } else {
            return fail(who + ": \"align\" must be \"left\", \"center\" or \"right\"");
        }
        return true;
    }

    // ----- widgets -----

    bool parseKindFields(const Value& o, LayoutWidgetSpec& s, const std::string& who) {
        // Reads only the fields of the kind already stored in `s`; other fields of the object are
        // ignored without a note. Each case returns false as soon as one reader has failed.
        switch (s.kind) {
        case Kind::Panel: {
            if (readObject(o, "background", who)) {
                const Value& b = o["background"];
                std::string type;
                if (!readString(b, "type", type, who)) return false;
                if (type.empty() || type == "none") {
                    s.backgroundType = LayoutBackGroundColorType::NONE;
                } else if (type == "solid") {
                    s.backgroundType = LayoutBackGroundColorType::SOLID;
                } else {
                    return fail(who + ": background \"type\" must be \"none\" or \"solid\"");
                }
                if (!readColor(b, "color", s.backgroundColor, who) ||
                    !readByte(b, "opacity", s.backgroundOpacity, who) || !readPicture(b, "image", s, who) ||
                    !readScale9(b, s, who))
                    return false;
            }
            // Having no "background" is fine and returns true; one that is not an object has set
            // `error` and returns false.
            return error.empty();
        }
        case Kind::Image:
            return readPicture(o, "picture", s, who) && readScale9(o, s, who);
        case Kind::Button:
            if (!readPicture(o, "normal", s, who) || !readPicture(o, "pressed", s, who) ||
                !readPicture(o, "disabled", s, who) || !readScale9(o, s, who) ||
                !readBool(o, "pressedZoom", s.pressedZoom, who))
                return false;
            if (readObject(o, "title", who)) {
                const Value& t = o["title"];
                s.hasTitle = true;
                if (!readString(t, "text", s.titleText, who) || !readString(t, "font", s.titleFont, who) ||
                    !readFloat(t, "size", s.titleSize, who) || !readColor(t, "color", s.titleColor, who))
                    return false;
                // The test comes after reading, so the default of 20 goes through it as well. A
                // size of 500 passes; 0 and 500.5 do not.
                if (!(s.titleSize > 0.f && s.titleSize <= kMaxFontSize))
                    return fail(who + ": title \"size\" must be above 0 and at most " +
                                std::to_string(int(kMaxFontSize)));
                return true;
            }
            return error.empty();
        case Kind::Text: {
            std::optional<Size> area;
            if (!readString(o, "text", s.text, who) || !readString(o, "font", s.font, who) ||
                !readFloat(o, "fontSize", s.fontSize, who) || !readAlign(o, s, who) ||
                !readSize(o, "area", area, who))
                return false;
            if (!(s.fontSize > 0.f && s.fontSize <= kMaxFontSize))
                return fail(who + ": \"fontSize\" must be above 0 and at most " +
                            std::to_string(int(kMaxFontSize)));
            if (area) s.area = *area;
            return true;
        }
        case Kind::Atlas: {
            if (!readString(o, "text", s.text, who) || !readPicture(o, "picture", s, who) ||
                !readString(o, "startChar", s.startChar, who))
                return false;
            float glyph[2] = {0.f, 0.f};
            // "glyph" is required, unlike most fields. The HasMember test must stay first, because
            // readNumbers indexes the key without checking it. When readNumbers has failed, its
            // more exact message is the one kept.
            if (!o.HasMember("glyph") || !readNumbers(o, "glyph", glyph, 2, who) || glyph[0] < 1.f ||
                glyph[1] < 1.f || glyph[0] > kMaxGlyph || glyph[1] > kMaxGlyph)
                return fail(who + ": \"glyph\" must be an array of two sizes from 1 to " +
                            std::to_string(kMaxGlyph));
            // Fractions are cut off: [16.9, 24] gives 16 x 24. Both sides were checked to be at
            // least 1 before the cast, so neither can become 0.
            s.glyphWidth = int(glyph[0]);
            s.glyphHeight = int(glyph[1]);
            // size() counts bytes, so the character must be a single-byte one; a non-ASCII
            // character takes two or more bytes in UTF-8 and is refused, as is an empty string.
            if (s.startChar.size() != 1) return fail(who + ": \"startChar\" must be one character");
            return true;
        }
        case Kind::Slider:
            return readPicture(o, "bar", s, who) && readPicture(o, "progress", s, who) &&
                   readPicture(o, "thumb", s, who) && readPercent(o, s, who);
        case Kind::CheckBox:
            return readPicture(o, "background", s, who) && readPicture(o, "backgroundSelected", s, who) &&
                   readPicture(o, "backgroundDisabled", s, who) && readPicture(o, "cross", s, who) &&
                   readPicture(o, "crossDisabled", s, who) && readBool(o, "selected", s.selected, who);
        case Kind::Progress: {
            // Set before readPercent so that a bar without "percent" starts full; setting it later
            // would overwrite the file's value.
            s.percent = 100;
            std::string direction;
            if (!readPicture(o, "picture", s, who) || !readPercent(o, s, who) ||
                !readString(o, "direction", direction, who))
                return false;
            if (direction.empty() || direction == "leftToRight") {
                s.direction = ProgressBarDirection::LEFT_TO_RIGHT;
            } else if (direction == "rightToLeft") {
                s.direction = ProgressBarDirection::RIGHT_TO_LEFT;
            } else {
                return fail(who + ": \"direction\" must be \"leftToRight\" or \"rightToLeft\"");
            }
            return true;
        }
        }
        return true;
    }

    // Parses one widget object into `s`. An unknown kind sets `skipped` (the caller leaves it out).
    bool parseWidget(const Value& o, const std::string& where, int depth, LayoutWidgetSpec& s,
                     bool& skipped) {
        skipped = false;
        // The root has depth 0, so a widget 64 levels below it is still accepted and one 65 levels
        // below fails the whole file. This bound also limits the recursion of collectNames and
        // buildTree, which walk the same tree.
        if (depth > kMaxDepth) return fail("widgets are nested deeper than " + std::to_string(kMaxDepth));
        if (!o.IsObject()) return fail("the widget at " + where + " is not an object");
        // The name is read before anything else so that later messages can call the widget by it.
        if (!readString(o, "name", s.name, "widget at " + where)) return false;
        const std::string who = describe(s.name, where);
        std::string kind;
        if (!o.HasMember("kind")) return fail(who + " has no \"kind\"");
        if (!readString(o, "kind", kind, who)) return false;
        const std::optional<Kind> known = kindFromName(kind);
        if (!known) {
            // Returning here leaves out the widget with its whole subtree: its other fields and
            // its children are neither checked nor counted among the names animations may use.
            notes.push_back(who + " has unknown kind \"" + kind + "\"; left out");
            skipped = true;
            return true;
        }
        s.kind = *known;
        uint8_t opacity = 255;
        bool touch = false;
        const bool hasTouch = o.HasMember("touchEnabled");
        if (!readInt(o, "tag", s.tag, who) || !readVec2(o, "position", s.position, who) ||
            !readSize(o, "size", s.size, who) || !readScale(o, "scale", s.scale, who) ||
            !readFloat(o, "rotation", s.rotation, who) || !readBool(o, "visible", s.visible, who) ||
            !readBool(o, "enabled", s.enabled, who) || !readBool(o, "touchEnabled", touch, who) ||
            !readByte(o, "opacity", opacity, who) || !readColor(o, "color", s.color, who) ||
            !readInt(o, "z", s.z, who))
            return false;
        if (o.HasMember("anchor")) {
            Vec2 anchor;
            if (!readVec2(o, "anchor", anchor, who)) return false;
            s.anchor = anchor;
        }
        // readBool needs a plain bool, so the value goes through a local and is copied only if the
        // file has the field. Copying it always would turn touch off on widgets that say nothing
        // about it.
        if (hasTouch) s.touchEnabled = touch;
        s.opacity = opacity;
        if (!parseKindFields(o, s, who)) return false;
        if (!o.HasMember("children")) return true;
        const Value& children = o["children"];
        if (!children.IsArray()) return fail(who + ": \"children\" must be an array");
        // Each child is parsed into a local record and moved into the list only if it was not
        // skipped, so no half-filled entry remains. The index in the path is the place in the file
        // and therefore counts skipped children too.
        for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
            LayoutWidgetSpec child;
            bool childSkipped = false;
            if (!parseWidget(children[i], where + "/" + std::to_string(i), depth + 1, child, childSkipped))
                return false;
            if (!childSkipped) s.children.push_back(std::move(child));
        }
        return true;
    }

    // Walks the tree as kept, root included. Equal names fall together in the set and unnamed
    // widgets add nothing.
    void collectNames(const LayoutWidgetSpec& s) {
        if (!s.name.empty()) names_.insert(s.name);
        for (const LayoutWidgetSpec& child : s.children) collectNames(child);
    }

    // ----- animations -----

    bool parseKeyframe(const Value& o, const std::string& who, LayoutKeyframe& k) {
        if (!o.IsObject()) return fail(who + ": a key frame is not an object");
        if (!o.HasMember("frame") || !o["frame"].IsInt() || o["frame"].GetInt() < 0)
            return fail(who + ": a key frame needs a \"frame\" integer of 0 or more");
        k.frame = o["frame"].GetInt();
        // Each value is assigned only when its field is present, since an empty optional means
        // that this key frame does not touch the value. A frame with just "opacity" leaves
        // position, scale and the rest empty.
        if (o.HasMember("position")) {
            Vec2 p;
            if (!readVec2(o, "position", p, who)) return false;
            k.position = p;
        }
        if (o.HasMember("scale")) {
            Vec2 sc;
            if (!readScale(o, "scale", sc, who)) return false;
            k.scale = sc;
        }
        if (o.HasMember("rotation")) {
            float r = 0.f;
            if (!readFloat(o, "rotation", r, who)) return false;
            k.rotation = r;
        }
        if (o.HasMember("opacity")) {
            uint8_t a = 255;
            if (!readByte(o, "opacity", a, who)) return false;
            k.opacity = a;
        }
        if (o.HasMember("visible")) {
            bool v = true;
            if (!readBool(o, "visible", v, who)) return false;
            k.visible = v;
        }
        return true;
    }

    bool parseAnimations(const Value& list, LayoutFileData& out) {
        if (!list.IsArray()) return fail("\"animations\" must be an array");
        std::set<std::string> seen;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const Value& a = list[i];
            const std::string where = "animation " + std::to_string(i);
            if (!a.IsObject()) return fail(where + " is not an object");
            auto data = std::make_shared<LayoutAnimationData>();
            if (!readString(a, "name", data->name, where)) return false;
            if (data->name.empty()) return fail(where + " has no \"name\"");
            const std::string who = "animation \"" + data->name + "\"";
            // Names must be unique within a file, because a binding keeps its animations in a map
            // keyed by name and could hold only one of the two.
            if (!seen.insert(data->name).second)
                return fail("two animations are named \"" + data->name + "\"");
            if (!a.HasMember("timelines") || !a["timelines"].IsArray())
                return fail(who + " has no \"timelines\" array");
            const Value& timelines = a["timelines"];
            for (rapidjson::SizeType j = 0; j < timelines.Size(); ++j) {
                const Value& t = timelines[j];
                if (!t.IsObject()) return fail(who + ": a timeline is not an object");
                LayoutTimeline timeline;
                if (!readString(t, "widget", timeline.widgetName, who)) return false;
                if (timeline.widgetName.empty()) return fail(who + ": a timeline has no \"widget\"");
                if (!t.HasMember("frames") || !t["frames"].IsArray())
                    return fail(who + ": timeline of \"" + timeline.widgetName +
                                "\" has no \"frames\" array");
                const Value& frames = t["frames"];
                for (rapidjson::SizeType k = 0; k < frames.Size(); ++k) {
                    LayoutKeyframe key;
                    if (!parseKeyframe(frames[k], who, key)) return false;
                    timeline.keyframes.push_back(key);
                }
                // The file may list key frames in any order, but LayoutTimeline promises them
                // sorted. The stable sort keeps file order among equal frames: 30, 0, 30 becomes
                // 0, then the first 30, then the second.
                std::stable_sort(
                    timeline.keyframes.begin(), timeline.keyframes.end(),
                    [](const LayoutKeyframe& x, const LayoutKeyframe& y) { return x.frame < y.frame; });
                // The maximum runs over all timelines: with one ending at frame 30 and another at
                // frame 90, lastFrame is 90, which lasts 1.5 s at 60 frames per second. A timeline
                // without key frames does not change it.
                for (const LayoutKeyframe& key : timeline.keyframes)
                    data->lastFrame = std::max(data->lastFrame, key.frame);
                // An unknown widget only earns a note; the timeline is still stored and its key
                // frames still count towards lastFrame.
                if (!names_.count(timeline.widgetName))
                    notes.push_back(who + " animates \"" + timeline.widgetName +
                                    "\", which is not in the layout; that timeline does nothing");
                data->timelines.push_back(std::move(timeline));
            }
            out.animations.push_back(std::move(data));
        }
        return true;
    }

    std::set<std::string> names_;
    std::set<std::string> missing_;
};

// ----- building -----

std::string pictureOf(const LayoutWidgetSpec& s, const char* role) {
    // A role the file did not give yields an empty name, so makeWidget can pass every role to the
    // load calls without testing each one.
    auto it = s.pictures.find(role);
    return it == s.pictures.end() ? std::string() : it->second;
}

// Creates a widget with the settings of its kind; buildTree adds what all kinds share, such as
// position and opacity. The result may be null, because the text case passes on a label that could
// not be created.
Widget* makeWidget(const LayoutWidgetSpec& s) {
    // The file's size goes first: a picture that loads replaces it (unless nine-sliced), a missing one
    // leaves the designer's size for the placeholder.
    const Size fileSize = s.size.value_or(Size());
    switch (s.kind) {
    case Kind::Panel: {
        Layout* panel = Layout::create();
        panel->setSize(fileSize);
        panel->setBackGroundColorType(s.backgroundType);
        panel->setBackGroundColor(s.backgroundColor);
        panel->setBackGroundColorOpacity(s.backgroundOpacity);
        panel->setBackGroundImageScale9Enabled(s.scale9, s.capInsets);
        panel->setBackGroundImage(pictureOf(s, "image"));
        return panel;
    }
    case Kind::Image: {
        ImageView* image = ImageView::create();
        image->setSize(fileSize);
        image->setScale9Enabled(s.scale9);
        image->setCapInsets(s.capInsets);
        image->loadTexture(pictureOf(s, "picture"));
        // Set again after loading so that a nine-sliced picture ends with the designer's size
        // whatever loading did to it. Testing s.size, not fileSize, keeps a file without a size
        // from forcing the default one.
        if (s.scale9 && s.size) image->setSize(*s.size);
        return image;
    }
    case Kind::Button: {
        Button* button = Button::create();
        button->setSize(fileSize);
        button->setScale9Enabled(s.scale9);
        button->setCapInsets(s.capInsets);
        button->loadTextures(pictureOf(s, "normal"), pictureOf(s, "pressed"), pictureOf(s, "disabled"));
        if (s.scale9 && s.size) button->setSize(*s.size);
        button->setPressedActionEnabled(s.pressedZoom);
        if (s.hasTitle) {
            button->setTitleFontName(s.titleFont);
            button->setTitleFontSize(s.titleSize);
            button->setTitleColor(s.titleColor);
            button->setTitleText(s.titleText);
        }
        return button;
    }
    case Kind::Text: {
        TextLabel* label = TextLabel::create();
        if (!label) return nullptr;
        label->setFontName(s.font);
        label->setFontSize(s.fontSize);
        label->setTextHorizontalAlignment(s.align);
        // The file's "size" is not used for text; the box comes from "area" alone, and stays a
        // default Size when that is absent.
        label->setTextAreaSize(s.area);
        label->setText(s.text);
        return label;
    }
    case Kind::Atlas: {
        AtlasLabel* label = AtlasLabel::create();
        label->setProperty(s.text, pictureOf(s, "picture"), s.glyphWidth, s.glyphHeight, s.startChar);
        return label;
    }
    case Kind::Slider: {
        Slider* slider = Slider::create();
        slider->setSize(fileSize);
        slider->loadBarTexture(pictureOf(s, "bar"));
        slider->loadProgressBarTexture(pictureOf(s, "progress"));
        slider->loadThumbTexture(pictureOf(s, "thumb"));
        slider->setPercent(s.percent);
        return slider;
    }
    case Kind::CheckBox: {
        CheckBox* box = CheckBox::create();
        box->setSize(fileSize);
        box->loadTextures(pictureOf(s, "background"), pictureOf(s, "backgroundSelected"),
                          pictureOf(s, "backgroundDisabled"), pictureOf(s, "cross"),
                          pictureOf(s, "crossDisabled"));
        box->setSelectedState(s.selected);
        return box;
    }
    case Kind::Progress: {
        ProgressBar* bar = ProgressBar::create();
        bar->setSize(fileSize);
        bar->loadTexture(pictureOf(s, "picture"));
        bar->setDirection(s.direction);
        bar->setPercent(s.percent);
        return bar;
    }
    }
    return nullptr;
}

// Builds the widget, then its children, and attaches them in file order. When the widget itself
// cannot be made the result is null and its subtree is never built; a null child is simply left
// out while its siblings carry on.
Widget* buildTree(const LayoutWidgetSpec& s) {
    Widget* widget = makeWidget(s);
    if (!widget) return nullptr;
    widget->setName(s.name);
    widget->setTag(s.tag);
    if (s.anchor) widget->setAnchorPoint(*s.anchor);
    widget->setPosition(s.position);
    widget->setScale(s.scale.x, s.scale.y);
    widget->setRotation(s.rotation);
    widget->setVisible(s.visible);
    widget->setEnabled(s.enabled);
    if (s.touchEnabled) widget->setTouchEnabled(*s.touchEnabled);
    widget->setOpacity(s.opacity);
    widget->setColor(s.color);
    // Children get the same z once more through addChild below. The root is not added to a parent
    // here, so this call is the one that gives it its z.
    widget->setLocalZOrder(s.z);
    for (const LayoutWidgetSpec& childSpec : s.children)
        if (Widget* child = buildTree(childSpec)) widget->addChild(child, childSpec.z);
    return widget;
}

// Returns the parsed records, or null after logging one warning with the reason. The name is
// checked before the file system is asked about it, and parser notes are logged only after the
// whole document has passed.
std::shared_ptr<const LayoutFileData> loadFile(const std::string& path) {
    auto fail = [&path](const std::string& reason) {
        logWarning("layout \"%s\" not loaded: %s", path.c_str(), reason.c_str());
        return nullptr;
    };
    const FileUtils& files = FileUtils::getInstance();
    if (!FileUtils::isSafeRelativePath(path)) return fail("the name is not a safe relative path");
    if (!files.isFileExist(path)) return fail("file not found");
    bool ok = false;
    const std::string text = files.getStringFromFile(path, &ok);
    if (!ok) return fail("the file cannot be read");
    rapidjson::Document doc;
    // The iterative flag makes RapidJSON keep its nesting on a heap stack in place of recursion,
    // so deeply nested JSON cannot exhaust the call stack before parseWidget gets to apply
    // kMaxDepth.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError())
        return fail(std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                    " at byte " + std::to_string(doc.GetErrorOffset()) + ")");
    auto data = std::make_shared<LayoutFileData>();
    Parser parser;
    if (!parser.parseDocument(doc, *data)) return fail(parser.error);
    for (const std::string& note : parser.notes) logWarning("layout \"%s\": %s", path.c_str(), note.c_str());
    return data;
}

} // namespace

// The reader is created on the first call and lives until the program ends, so all callers share
// one cache.
LayoutReader& LayoutReader::getInstance() {
    static LayoutReader reader;
    return reader;
}

// Returns a new tree on each call, or null when the file does not load or its root cannot be made;
// nothing is bound in either case. The cache uses the path as given, but bindings use only the
// part after the last '/', so "A/x.json" and "B/x.json" are cached apart and share one binding.
Widget* LayoutReader::widgetFromJsonFile(const std::string& path) {
    std::shared_ptr<const LayoutFileData> data;
    auto cached = cache_.find(path);
    if (cached != cache_.end()) {
        data = cached->second;
    } else {
        data = loadFile(path);
        if (!data) return nullptr;
        // Only files that parsed are stored. A failed one is read again on the next request, so it
        // can load once its content is right, and it warns again each time it is not.
        cache_[path] = data;
    }
    Widget* root = buildTree(data->root);
    if (!root) return nullptr;
    root->setLayoutFile(path);
    // Called for every tree, even when the file has no animations. Building a file twice moves its
    // binding to the newer tree, so playing by name no longer reaches the older one.
    ActionManagerEx::getInstance().bindLayout(path, root, data->animations);
    return root;
}

// Makes the next request for each file read it from disk again, which is needed to pick up a
// changed layout. Animations already bound hold their own shared pointers to their records and are
// not affected.
void LayoutReader::purge() {
    cache_.clear();
}

} // namespace eng
