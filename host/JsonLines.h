// Append-only JSON-lines files for the host and analytics logs (one JSON object per line).
#pragma once

#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Host.h"

namespace host {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// Appends `line` and a newline to the file at `path` (created when missing). A file that cannot be
/// written logs one warning naming it and returns false; the caller carries on.
bool appendJsonLine(const std::string& path, const std::string& line);

/// Writes one host value as JSON: null for Void (and for a float that is not finite), else a bool,
/// number or string.
void writeHostValue(JsonWriter& writer, const HostValue& value);

/// Writes host values as a JSON array.
void writeHostValues(JsonWriter& writer, const std::vector<HostValue>& values);

/// Joins a folder and a file name with one slash (the name alone when the folder is empty).
std::string joinPath(const std::string& dir, const std::string& name);

} // namespace host
