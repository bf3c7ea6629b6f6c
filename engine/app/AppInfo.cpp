/*
 * Keeps one shared AppInfo; references already handed out see later replacements.
 */
#include "app/AppInfo.h"

namespace eng {

namespace {
AppInfo& current() {
    // Constructed on first use.
    static AppInfo info;
    return info;
}
} // namespace

void setAppInfo(const AppInfo& info) {
    current() = info;
}

const AppInfo& getAppInfo() {
    return current();
}

} // namespace eng
