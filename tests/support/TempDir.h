// A scratch folder for tests: made fresh under the system's temporary folder with a name no other run
// shares (suites of several checkouts may run at once), removed with everything in it when the object
// goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
public:
    /// A new folder named "shootpop-<tag>-XXXXXX"; path() is empty when it could not be made.
    explicit TempDir(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("shootpop-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The folder's path as text ("" when it could not be made).
    std::string str() const { return path_.string(); }
    /// Full path of `relative` under the folder (nothing is made).
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    /// Writes `text` to `relative` under the folder, making folders on the way; answers the file's path.
    std::string write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << text;
        return file(relative);
    }
    /// Copies a file (an absolute path) into the folder as `relative`, making folders on the way.
    void add(const std::string& from, const std::string& relative) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::filesystem::copy_file(from, path_ / relative, std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
