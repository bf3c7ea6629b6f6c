#include "JsonLines.h"

#include <cmath>
#include <cstdio>

#include "base/Log.h"

namespace host {

bool appendJsonLine(const std::string& path, const std::string& line) {
    // Opened per line: calls are rare (a few per screen), and a line is on disk as soon as we return,
    // so a crash never leaves the log short of the call that caused it.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        eng::logWarningOnce("jsonl:" + path, "cannot write %s; its lines are dropped", path.c_str());
        return false;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) eng::logWarningOnce("jsonl:" + path, "cannot write %s; its lines are dropped", path.c_str());
    return ok;
}

void writeHostValue(JsonWriter& writer, const HostValue& value) {
    switch (value.type) {
    case HostValue::Type::Void:
        writer.Null();
        break;
    case HostValue::Type::Bool:
        writer.Bool(value.boolValue);
        break;
    case HostValue::Type::Int:
        writer.Int(value.intValue);
        break;
    case HostValue::Type::Float:
        // JSON has no NaN or infinity; a bad float from a caller must not break the line.
        if (std::isfinite(value.floatValue))
            writer.Double(static_cast<double>(value.floatValue));
        else
            writer.Null();
        break;
    case HostValue::Type::String:
        writer.String(value.stringValue.c_str(), static_cast<rapidjson::SizeType>(value.stringValue.size()));
        break;
    }
}

void writeHostValues(JsonWriter& writer, const std::vector<HostValue>& values) {
    writer.StartArray();
    for (const HostValue& v : values) writeHostValue(writer, v);
    writer.EndArray();
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

} // namespace host
