/*
 * Expands a printf-like pattern one character at a time, checking each conversion itself before
 * snprintf sees it, and assigns the text only once the whole pattern has passed.
 */
#include "NameFormat.h"

#include <cstdio>

bool formatIntPattern(const std::string& pattern, std::initializer_list<int> args, std::string& out) {
    out.clear();
    std::string result;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        // One conversion: flags, width, then d or i.
        size_t j = i + 1;
        while (j < pattern.size() && std::string("-+ 0#").find(pattern[j]) != std::string::npos) ++j;
        size_t widthStart = j;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
        if (j - widthStart > 2 || j >= pattern.size() || (pattern[j] != 'd' && pattern[j] != 'i') ||
            next == args.end())
            return false;
        char conversion[16];
        // Rebuilds the checked piece as a format of its own: for "a%02d", i is 1 and j is 4, so
        // the two characters "02" are copied and give "%02d"; 7 then prints as "07". An accepted i
        // also becomes d.
        std::snprintf(conversion, sizeof conversion, "%%%.*sd", int(j - i - 1), pattern.c_str() + i + 1);
        char piece[32];
        std::snprintf(piece, sizeof piece, conversion, *next++);
        result += piece;
        i = j;
    }
    if (result.size() > kNameBufferSize - 1) result.resize(kNameBufferSize - 1);
    out = result;
    return true;
}
