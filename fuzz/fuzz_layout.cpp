// Widget layout files: read, parsed and built into a widget tree by the layout reader, then the tree's
// animations played for a few frames.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/Director.h"
#include "base/Ref.h"
#include "widget/LayoutAnimation.h"
#include "widget/LayoutReader.h"
#include "widget/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    fuzz::writeResource("UI/fuzz.json", data, size);
    eng::LayoutReader& reader = eng::LayoutReader::getInstance();
    reader.purge();
    if (eng::Widget* root = reader.widgetFromJsonFile("UI/fuzz.json")) {
        root->retain();
        for (int frame = 0; frame < 3; ++frame) eng::Director::getInstance()->step(1.f / 60.f);
        root->release();
    }
    eng::AutoreleasePool::getInstance().clear();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::getInstance().clear();
    eng::ActionManagerEx::destroyInstance();
    reader.purge();
    return 0;
}
