// Reads widget layout files (JSON) into widget trees, keeping each parsed file for later trees.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace eng {

class Widget;
struct LayoutFileData;

/// Builds widget trees from layout files (format: docs/formats.md, "Widget layout files"). A file is
/// read and parsed once; every call builds a fresh tree from the parsed copy and binds the file's
/// animations to that tree (see ActionManagerEx). Picture and font names in a file are relative to the
/// resource root.
class LayoutReader {
public:
    /// The process-wide reader.
    static LayoutReader& getInstance();

    /// A new, autoreleased widget tree from a layout file (relative resource name). A missing file, one
    /// that is not JSON or one of the wrong shape gives null and one warning naming the file and the
    /// reason (and is not cached). Widgets of unknown kinds are left out, and missing pictures show
    /// the placeholder, each with a warning.
    Widget* widgetFromJsonFile(const std::string& path);
    /// Drops every parsed file; the next call reads its file again. Trees already built are unaffected.
    void purge();
    /// True when the file's parsed copy is held.
    bool isCached(const std::string& path) const { return cache_.count(path) != 0; }
    /// Number of parsed files held.
    size_t getCachedCount() const { return cache_.size(); }

private:
    LayoutReader() = default;
    std::map<std::string, std::shared_ptr<const LayoutFileData>> cache_;
};

} // namespace eng
