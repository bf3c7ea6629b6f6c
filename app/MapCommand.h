// The script's `press level N`: where level N's button is on the level map, when it is on screen.
#pragma once

#include "base/Types.h"

namespace app {

/// The centre of level `level`'s button on the running level map, in design units; false when no map
/// is shown or the button is not inside the list's view (the script drags the list first).
bool levelButtonCentre(int level, eng::Vec2& centre);

} // namespace app
