// A small reader for XML property lists: the value tree of a plist file, nothing more.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng::plist {

struct Entry;

/// One property-list value. Dictionaries keep their keys in file order; a key given twice keeps both
/// entries and lookups answer the later one, as a plist dictionary would.
struct Value {
    enum class Kind { Dict, Array, String, Integer, Real, Bool };
    Kind kind = Kind::Dict;
    std::string text;           // String: the text; Integer, Real: the number as written; Bool: "1" or "0"
    std::vector<Entry> entries; // Dict
    std::vector<Value> items;   // Array

    /// The dictionary entry of that key (the last one), or null when this is no dictionary or lacks it.
    const Value* find(const std::string& key) const;
    /// True for Integer, Real and Bool values that hold a finite number; writes it to `out`.
    bool toNumber(double& out) const;
};

/// One key of a dictionary with its value. A struct of its own rather than a std::pair: a pair of a
/// type still being defined is refused by some standard libraries (clang with libstdc++ 12).
struct Entry {
    std::string first;
    Value second;

    Entry(std::string key, Value value) : first(std::move(key)), second(std::move(value)) {}
};

/// Parses the bytes of an XML property list. Answers false (and leaves `root` empty) when the bytes are
/// not XML or the plist holds no top-level dictionary.
bool parse(const std::string& bytes, Value& root);

} // namespace eng::plist
