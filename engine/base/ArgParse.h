// Small readers of command-line values for the engine's tools (the preview programs).
#pragma once

#include <cstdlib>
#include <string>

namespace eng {

/// Reads a whole number above 0 of at most 9 digits ("12"); false for anything else.
inline bool parsePositiveArg(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out > 0;
}

/// Reads a size "WxH" of two such numbers.
inline bool parseSizeArg(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && parsePositiveArg(text.substr(0, x), w) &&
           parsePositiveArg(text.substr(x + 1), h);
}

} // namespace eng
