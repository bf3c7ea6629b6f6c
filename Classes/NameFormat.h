// File and animation names formatted from patterns that come from data files.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

/// Names are formatted into zeroed 64-byte buffers: a formatted name holds at most 63 characters.
constexpr size_t kNameBufferSize = 64;

/// Formats a pattern taken from a data file with integer arguments, as printf would with "%d"
/// conversions: each "%d" or "%i" (with optional flags "-+ 0#" and a width, e.g. "%02d") takes the next
/// argument, "%%" is a percent sign. The pattern is outside input, so any other conversion (or more
/// conversions than arguments) is refused instead of being handed to printf: returns false and leaves
/// `out` empty. The result is cut at 63 characters, like a 64-byte buffer.
bool formatIntPattern(const std::string& pattern, std::initializer_list<int> args, std::string& out);
