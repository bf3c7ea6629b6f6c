// A scratch copy of the shipped resources for play-scene tests: the game's own layouts, pictures and
// configuration, with a folder of fixture levels in place of the shipped ones and the configuration
// edited by the test area. Made once per test program and kept for its life.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "TempDir.h"

namespace testsupport {

/// Edits the copied "UI/ui_cfg.json" in place.
using ConfigEdit = std::function<void(rapidjson::Document& config)>;

/// Copies the shipped resources into `dir`, replaces "Level/" by the fixture folder `levels` (a path
/// under the test fixtures), applies `edit` to the configuration; answers the copy's root, "" on failure.
inline std::string makeResourceCopy(const TempDir& dir, const std::string& levels, const ConfigEdit& edit) {
    namespace fs = std::filesystem;
    if (dir.path().empty()) return "";
    const fs::path fixtures = SHOOTPOP_TEST_FIXTURES;
    fs::copy(fixtures / ".." / ".." / "Resources", dir.path(), fs::copy_options::recursive);
    fs::remove_all(dir.path() / "Level");
    fs::copy(fixtures / levels, dir.path() / "Level", fs::copy_options::recursive);
    if (edit) {
        const fs::path config = dir.path() / "UI" / "ui_cfg.json";
        std::ifstream in(config);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        if (!doc.IsObject()) return "";
        edit(doc);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        doc.Accept(writer);
        std::ofstream(config, std::ios::trunc) << out.GetString();
    }
    return dir.path().string();
}

/// Drops every tutorial of the configuration (a tutorial holds the screen until its steps are done).
inline void dropTutorials(rapidjson::Document& config) {
    if (config.HasMember("guid_param")) config["guid_param"].SetArray();
}

} // namespace testsupport
