// What the art tests of the shipped layouts share: the shipped resources as the root, a log capture,
// a layout loaded by name and its widgets looked up, and the table of widgets a screen relies on.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/LogCapture.h"
#include "Engine.h"
#include "armature/ArmatureDataManager.h"
#include "widget/Widgets.h"

namespace layoutart {

/// The kind a screen casts a widget to.
enum class Kind { Button, CheckBox, Image, Panel, Text, Atlas, Any };

/// A widget a screen looks up by name in a layout file, and the tag it acts on (-1: none).
struct Wanted {
    const char* file;
    const char* name;
    Kind kind;
    int tag;
};

inline bool isKind(eng::Widget* w, Kind kind) {
    switch (kind) {
    case Kind::Button:
        return dynamic_cast<eng::Button*>(w) != nullptr;
    case Kind::CheckBox:
        return dynamic_cast<eng::CheckBox*>(w) != nullptr;
    case Kind::Image:
        return dynamic_cast<eng::ImageView*>(w) != nullptr;
    case Kind::Panel:
        return dynamic_cast<eng::Layout*>(w) != nullptr;
    case Kind::Text:
        return dynamic_cast<eng::TextLabel*>(w) != nullptr;
    case Kind::Atlas:
        return dynamic_cast<eng::AtlasLabel*>(w) != nullptr;
    case Kind::Any:
        return true;
    }
    return false;
}

class LayoutArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(SHOOTPOP_SOURCE_RESOURCES));
        log_.emplace();
        eng::LayoutReader::getInstance().purge();
    }
    void TearDown() override {
        log_.reset();
        eng::AutoreleasePool::getInstance().clear();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance().clear();
        eng::ActionManagerEx::destroyInstance();
        eng::LayoutReader::getInstance().purge();
        eng::ArmatureDataManager::destroyInstance();
        eng::TextureCache::getInstance().removeAllTextures();
    }

    /// Loads a layout file as the one `find` searches; null when it does not load.
    eng::Widget* load(const char* file) {
        root_ = eng::LayoutReader::getInstance().widgetFromJsonFile(file);
        return root_.get();
    }
    /// A widget of the loaded layout, or null.
    eng::Widget* find(const std::string& name) const {
        return eng::Helper::seekWidgetByName(root_.get(), name);
    }
    /// The warnings and errors logged since the set-up, one a line.
    std::string warnings() const { return log_->joinedAtLeast(eng::LogLevel::Warning); }

    /// Each wanted widget is in its file, of its kind, with its tag; answers it (null after a failure).
    eng::Widget* expectWanted(const Wanted& w) {
        SCOPED_TRACE(std::string(w.file) + " " + w.name);
        if (!load(w.file)) {
            ADD_FAILURE() << "the layout does not load: " << warnings();
            return nullptr;
        }
        eng::Widget* widget = find(w.name);
        if (!widget) {
            ADD_FAILURE() << "no such widget";
            return nullptr;
        }
        EXPECT_TRUE(isKind(widget, w.kind)) << "not of the kind the screen casts it to";
        if (w.tag != -1) {
            EXPECT_EQ(widget->getTag(), w.tag);
        }
        return widget;
    }

    std::optional<testsupport::LogCapture> log_;
    eng::RefPtr<eng::Widget> root_;
};

} // namespace layoutart
