// Who the program is, as the engine is told at start: its name, its data folder and its design screen.
#pragma once

#include "BoardConstants.h"
#include "app/AppInfo.h"

namespace app {

/// Shoot Pop as the engine knows it: "Shoot Pop" in the window title and in messages that name the
/// program, "shootpop" as the folder under the user's data home, and the portrait design screen of
/// 720 x 1280 design units that every layout, position and headless frame is made for.
inline eng::AppInfo programInfo() {
    eng::AppInfo info;
    info.name = "Shoot Pop";
    info.dataFolderName = "shootpop";
    info.designSize = eng::Size(board::kDesignWidth, board::kDesignHeight);
    return info;
}

} // namespace app
