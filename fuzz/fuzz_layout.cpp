// Widget layout files: read, parsed and built into a widget tree by the layout reader, then the tree
// put on stage and drawn for a few frames while its animations run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "widget/LayoutAnimation.h"
#include "widget/LayoutReader.h"
#include "widget/Widget.h"

namespace {

// The animation names of a layout file, read the way the reader reads them.
std::vector<std::string> animationNames(const std::string& text) {
    std::vector<std::string> names;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return names;
    auto list = doc.FindMember("animations");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return names;
    for (const auto& a : list->value.GetArray()) {
        if (!a.IsObject()) continue;
        auto name = a.FindMember("name");
        if (name != a.MemberEnd() && name->value.IsString()) names.emplace_back(name->value.GetString());
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource("UI/fuzz.json", data, size);
    eng::LayoutReader& reader = eng::LayoutReader::getInstance();
    reader.purge();
    if (eng::Widget* root = reader.widgetFromJsonFile("UI/fuzz.json")) {
        // Every animation of the file, as a screen would start them.
        for (const std::string& name : animationNames(fuzz::text(data, size)))
            eng::ActionManagerEx::getInstance().playActionByName("fuzz.json", name);
        fuzz::playOnStage(root, 3);
    }
    fuzz::clearStage();
    eng::ActionManagerEx::destroyInstance();
    reader.purge();
    return 0;
}
