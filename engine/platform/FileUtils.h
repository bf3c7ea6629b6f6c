// Resource lookup: every game file is read by a relative name under one resource root.
#pragma once

#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    /// Sets the resource root (an existing folder). Returns false when it is not a folder.
    bool setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    /// Finds `Resources/` next to the running program, then in the source tree; true when found.
    bool findDefaultResourceRoot(const std::string& programPath);

    /// True when a relative name is acceptable: not empty, not absolute, no ".." part, no NUL.
    static bool isSafeRelativePath(const std::string& relative);
    /// Full path of a relative resource name; empty when the name is unsafe or the file is missing.
    std::string fullPathForFilename(const std::string& relative) const;
    /// True when the resource exists (and the name is safe).
    bool isFileExist(const std::string& relative) const;
    /// Whole file as bytes; empty (and `ok` false) when unsafe, missing or unreadable.
    std::string getStringFromFile(const std::string& relative, bool* ok = nullptr) const;
    std::vector<unsigned char> getDataFromFile(const std::string& relative, bool* ok = nullptr) const;

private:
    std::string root_;
};

} // namespace eng
