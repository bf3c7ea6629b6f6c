// Resource lookup under one root; relative names come from data files, so they are checked first.
#include "platform/FileUtils.h"

#include "app/AppInfo.h"

#include "base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#ifndef SHOOTPOP_SOURCE_RESOURCES
#define SHOOTPOP_SOURCE_RESOURCES ""
#endif

namespace fs = std::filesystem;

namespace eng {

namespace {

// How many folders above the program's own we look for Resources/ (build trees nest the program).
constexpr int kResourceSearchLevels = 4;

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A name from a data file may hold anything; show control bytes as \xNN so a log line stays one line.
std::string printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The folder of the running program: argv[0] when it names a path, else the kernel's record.
fs::path programDirectory(const std::string& programPath) {
    std::error_code ec;
    fs::path program;
    if (programPath.find('/') != std::string::npos) {
        program = fs::weakly_canonical(fs::absolute(programPath, ec), ec);
        if (ec) program = programPath;
    } else {
        // A bare name was found through PATH; only /proc knows where the file really is.
        program = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return {};
    }
    return program.parent_path();
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A block at a time: a character at a time costs more than the parsing in an unoptimised build.
    out.clear();
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) out.append(block, size_t(in.gcount()));
    return !in.bad();
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

bool FileUtils::setResourceRoot(const std::string& dir) {
    if (dir.empty() || !isDirectory(dir)) return false;
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (ec) return false;
    // Absolute so a later change of working folder does not move the resources.
    std::string root = abs.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const fs::path real = fs::canonical(root, ec);
    if (ec) return false;
    root_ = root;
    realRoot_ = real.string();
    return true;
}

bool FileUtils::findDefaultResourceRoot(const std::string& programPath) {
    fs::path dir = programDirectory(programPath);
    if (!dir.empty()) {
        if (setResourceRoot((dir / "Resources").string())) return true;
        // An installed copy: <prefix>/bin/<program> reads <prefix>/share/<data folder name>/, wherever
        // the prefix was moved.
        const std::string& name = getAppInfo().dataFolderName;
        if (!name.empty() && setResourceRoot((dir.parent_path() / "share" / name).string())) return true;
        for (int level = 0; level <= kResourceSearchLevels; ++level) {
            if (setResourceRoot((dir / "Resources").string())) return true;
            if (!dir.has_relative_path()) break; // reached "/"
            dir = dir.parent_path();
        }
    }
    return setResourceRoot(SHOOTPOP_SOURCE_RESOURCES);
}

bool FileUtils::isSafeRelativePath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\0') != std::string::npos) return false;
    if (relative.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

namespace {

// True when `path` lies below `root` (both real paths, without a trailing slash).
bool isInside(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

} // namespace

ResourceLookup FileUtils::lookUp(const std::string& relative, std::string* full) const {
    if (!isSafeRelativePath(relative)) {
        std::string shown = printable(relative);
        logWarningOnce("unsafe resource name:" + relative, "rejected unsafe resource name \"%s\"",
                       shown.c_str());
        return ResourceLookup::Unsafe;
    }
    // Without a root, root + "/" + name would be a path at the top of the file system.
    if (root_.empty()) return ResourceLookup::Missing;
    std::string path = root_ == "/" ? "/" + relative : root_ + "/" + relative;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return ResourceLookup::Missing;
    // A link inside the folder may point anywhere; what counts is where the file really is.
    const fs::path real = fs::canonical(path, ec);
    if (ec) return ResourceLookup::Missing;
    if (!isInside(real.string(), realRoot_)) {
        std::string shown = printable(relative);
        logWarningOnce("resource outside root:" + relative,
                       "rejected resource name \"%s\": a link leads outside the resource folder",
                       shown.c_str());
        return ResourceLookup::Unsafe;
    }
    if (full) *full = std::move(path);
    return ResourceLookup::Found;
}

std::string FileUtils::fullPathForFilename(const std::string& relative) const {
    std::string full;
    return lookUp(relative, &full) == ResourceLookup::Found ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& relative) const {
    return !fullPathForFilename(relative).empty();
}

std::string FileUtils::getStringFromFile(const std::string& relative, bool* ok) const {
    std::string data;
    std::string full = fullPathForFilename(relative);
    bool read = !full.empty() && readWholeFile(full, data);
    if (!read) data.clear();
    if (ok) *ok = read;
    return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& relative, bool* ok) const {
    bool read = false;
    std::string text = getStringFromFile(relative, &read);
    if (ok) *ok = read;
    return std::vector<unsigned char>(text.begin(), text.end());
}

} // namespace eng
