// XML property lists through pugixml: <dict>, <array>, <string>, <integer>, <real>, <true/>, <false/>.
#include "physics/PlistReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace eng::plist {

namespace {

// Deep files cannot blow the stack: shape files are four levels deep, so 64 is plenty.
constexpr int kMaxDepth = 64;

// Fills out from one element. False means the element is unusable, and the calling container
// leaves it out but carries on. Declared ahead because dictionaries and their values read each
// other recursively.
bool readValue(const pugi::xml_node& node, Value& out, int depth);

bool readDict(const pugi::xml_node& node, Value& out, int depth) {
    out.kind = Value::Kind::Dict;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            key = child.text().as_string();
            haveKey = true;
            continue;
        }
        // A value without a key in front of it has no name to be found by; it is dropped.
        if (!haveKey) continue;
        Value value;
        if (readValue(child, value, depth + 1)) out.entries.emplace_back(key, std::move(value));
        // A key serves one value, even an unreadable one; otherwise the next value would be filed
        // under the wrong name. For key a followed by integers 1 and 2, only 1 is stored.
        haveKey = false;
    }
    return true;
}

bool readValue(const pugi::xml_node& node, Value& out, int depth) {
    // The top dictionary has depth 0, so depth 64 is still read and 65 is dropped while its
    // parents stay.
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, out, depth);
    if (std::strcmp(name, "array") == 0) {
        out.kind = Value::Kind::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value item;
            // Unreadable items leave no gap: a string, a data element and a string give two items,
            // the second at index 1.
            if (readValue(child, item, depth + 1)) out.items.push_back(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
        std::strcmp(name, "real") == 0) {
        // The first letter is enough, as the name is already known to be one of three.
        out.kind = name[0] == 's'   ? Value::Kind::String
                   : name[0] == 'i' ? Value::Kind::Integer
                                    : Value::Kind::Real;
        out.text = node.text().as_string();
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.kind = Value::Kind::Bool;
        // Storing digits lets toNumber treat booleans like numbers.
        out.text.assign(1, name[0] == 't' ? '1' : '0');
        return true;
    }
    return false; // <data>, <date> and unknown elements: nothing a shape file uses
}

} // namespace

const Value* Value::find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    auto it =
        std::find_if(entries.rbegin(), entries.rend(), [&](const auto& entry) { return entry.first == key; });
    return it == entries.rend() ? nullptr : &it->second;
}

bool Value::toNumber(double& out) const {
    if (kind != Kind::Integer && kind != Kind::Real && kind != Kind::Bool) return false;
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '\0') return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // "12px" stops at the p and is refused, as is text where strtod converts nothing. "1e999" sets
    // ERANGE, and "inf" or "nan" parse but are not finite.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    // Written only on success, so a caller's default survives a failure.
    out = v;
    return true;
}

bool parse(const std::string& bytes, Value& root) {
    // Clears what an earlier parse left, so a failure below does not leave old entries behind.
    root = Value();
    if (bytes.empty()) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return false;
    pugi::xml_node top = doc.child("plist");
    // A document without a plist element may have the dictionary as its root; if plist is there,
    // only its own children are searched.
    pugi::xml_node dict = top ? top.child("dict") : doc.child("dict");
    if (!dict) return false;
    return readValue(dict, root, 0);
}

} // namespace eng::plist
