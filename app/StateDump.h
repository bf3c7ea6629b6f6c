// The headless runner's state dump: the running game as JSON, as a test or a replay reads it.
#pragma once

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace app {

/// Writes the running game's state into an open JSON object: the scene and its open screens, the
/// visible size and resolution policy, in play the board and what the head-up display shows, and the
/// player store. Member names are fixed: scripts and tests read them.
void writeState(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w);

} // namespace app
