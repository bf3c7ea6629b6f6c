// Shared pieces of the fuzz targets: a private resource folder for loaders that read by resource name,
// and a silent log (a warning per input would drown the fuzzer's own output and slow it down).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fuzz {

/// A fresh folder made once per process and set as the resource root; its path.
inline const std::string& resourceRoot() {
    static const std::string root = [] {
        // Memory-backed where there is one: every input is written to a file, and a disk busy with a build
        // next door otherwise stalls a write past the one-second timeout.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "shootpop-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        if (!eng::FileUtils::getInstance().setResourceRoot(pattern)) std::abort();
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(resourceRoot(), ignored);
        });
        return true;
    }();
    (void)cleanup;
    return root;
}

/// Writes the fuzzer's bytes to the resource `relative` (folders made as needed).
inline void writeResource(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path full = std::filesystem::path(resourceRoot()) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Drops every log line, warnings included, unless SHOOTPOP_FUZZ_LOG is set (to see why an input
/// was refused while reproducing one). Also forgets which once-only warnings were given: their keys
/// come from the input (armature and movement names...), so a long run would keep millions of them, and
/// each input is judged on its own, as in the game's one run over its own files.
inline void quietLogs() {
    static const bool keep = std::getenv("SHOOTPOP_FUZZ_LOG") != nullptr;
    if (!keep) eng::setLogSink([](eng::LogLevel, const std::string&) {});
    eng::resetLogWarningOnce();
}

/// The fuzzer's bytes as text.
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
