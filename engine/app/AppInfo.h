// What the program tells the engine about itself at start: its name, its data folder, its design screen.
#pragma once

#include <string>

#include "base/Types.h"

namespace eng {

/// The few facts about the program that the engine needs but must not decide itself. Set once at start,
/// before the director or the store is first used.
struct AppInfo {
    /// The program's name as people read it: the window title and messages that name the program
    /// ("another <name> is already using <dir>").
    std::string name = "program";
    /// The folder under the user's data home that holds the program's files; empty: there is no default
    /// data folder and one must be given.
    std::string dataFolderName;
    /// The design screen in design units: the director's frame and visible size until told otherwise,
    /// the shape of the suggested window and the box of a previewed layout that has no size of its own.
    /// Zero until the program says.
    Size designSize;
};

/// Tells the engine about the program (the director reads the design screen when it is created).
void setAppInfo(const AppInfo& info);
/// What the program said about itself, or the defaults above before it said anything.
const AppInfo& getAppInfo();

} // namespace eng
