// Resource lookup: every game file is read by a relative name under one resource root.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// What looking up a relative resource name found.
enum class ResourceLookup {
    Found,   // a regular file inside the resource folder
    Missing, // no regular file of that name (or no root set)
    Unsafe,  // refused: the name is unsafe, or a symbolic link on its way leads outside the folder
};

class FileUtils {
public:
    /// The process-wide file utilities (no root until one is set).
    static FileUtils& getInstance();

    /// Sets the resource root (an existing folder, kept as an absolute path). Returns false when it is not
    /// a folder, leaving the root unchanged.
    bool setResourceRoot(const std::string& dir);
    /// The resource root as an absolute path; empty until one is set.
    const std::string& getResourceRoot() const { return root_; }
    /// Finds the resources of the running program, in this order: `Resources/` next to it; the
    /// installed layout's `../share/<data folder name>/` (AppInfo); `Resources/` up to four folders
    /// above it (a build tree); the source tree's `Resources/`. True when found (and made the root).
    bool findDefaultResourceRoot(const std::string& programPath);

    /// True when a relative name is acceptable: not empty, not absolute, no ".." part, no backslash, no NUL.
    static bool isSafeRelativePath(const std::string& relative);
    /// Looks up a relative resource name; `full` gets its full path when found. A name whose real path
    /// (every symbolic link resolved) lies outside the resource folder's real path is refused like a ".."
    /// name: links that stay inside the folder are fine. One warning names each refused name.
    ResourceLookup lookUp(const std::string& relative, std::string* full = nullptr) const;
    /// Full path of a relative resource name; empty when the name is refused (see lookUp), no root is
    /// set, or no regular file of that name exists.
    std::string fullPathForFilename(const std::string& relative) const;
    /// True when the resource exists (and the name is safe).
    bool isFileExist(const std::string& relative) const;
    /// Whole file as bytes; empty (and `ok` false) when unsafe, missing or unreadable.
    std::string getStringFromFile(const std::string& relative, bool* ok = nullptr) const;
    /// Whole file as a byte vector; empty (and `ok` false) when unsafe, missing or unreadable.
    std::vector<unsigned char> getDataFromFile(const std::string& relative, bool* ok = nullptr) const;

private:
    std::string root_;
    std::string realRoot_; // root_ with every symbolic link resolved, to judge where links lead
};

} // namespace eng
