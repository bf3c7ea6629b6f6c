// The engine's log: levelled lines to standard error (debug lines only with --verbose).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Lines below this level are dropped (default Info).
void setLogLevel(LogLevel level);
/// The current level filter.
LogLevel getLogLevel();
/// Receives every line that passes the level filter (tests capture lines with it); null restores stderr.
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);

/// printf-style logging at a level; stderr lines read "[debug] text", "[info] text", "[warning] text" or
/// "[error] text" (one trailing newline in the format is dropped, the log adds its own).
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// printf-style logging at Debug level.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style logging at Info level.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style logging at Warning level.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style logging at Error level.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Reports a broken expectation the code goes on from, in the engine's assertion format:
/// "Assert failed: <message>" at Error level.
void logAssertFailed(const char* message);

/// Logs a warning only the first time `key` is seen (e.g. one warning per missing picture).
void logWarningOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Forgets every key seen by logWarningOnce (tests that each expect their own first warning).
void resetLogWarningOnce();

} // namespace eng
