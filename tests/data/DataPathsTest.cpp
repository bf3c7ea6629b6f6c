// Paths written in data files stay inside the resource folder: for every kind of file that names a
// picture, a font, a sound or an animation file, an absolute name and a name that climbs out with ".."
// are refused (one warning naming the file) and the file outside is never read, though it exists.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>

#include "DataTestSupport.h"
#include "armature/ArmatureDataManager.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "widget/ImageView.h"
#include "widget/LayoutReader.h"
#include "widget/Widget.h"

namespace {

using datatest::DataTest;

class DataPathsTest : public DataTest {
public:
    void write(const std::string& relative, const std::string& content) { resource(relative, content); }

protected:
    void TearDown() override {
        eng::LayoutReader::getInstance().purge();
        eng::ArmatureDataManager::destroyInstance();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::AutoreleasePool::getInstance().clear();
        DataTest::TearDown();
    }

    // A real file next to the resource folder (in the store's scratch folder), so a loader that did not
    // refuse the name would find something to read.
    std::string outsideFile(const std::string& name) {
        datatest::writeFile(storeDir_.str(), name, "not for the game");
        return (storeDir_.path() / name).string();
    }
    // The same file named from inside the resource folder by climbing out of it; `depth` folders down.
    std::string climbingName(const std::string& name, int depth = 0) const {
        std::string up = "../";
        for (int i = 0; i < depth; ++i) up += "../";
        return up + storeDir_.path().filename().string() + "/" + name;
    }
    static std::string shipped(const std::string& relative) {
        std::ifstream in(std::string(SHOOTPOP_SOURCE_RESOURCES) + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // True when a warning refused a resource name that mentions `name`.
    bool refused(const std::string& name) const {
        for (const std::string& line : log_->warnings())
            if (line.find("rejected unsafe resource name") != std::string::npos &&
                line.find(name) != std::string::npos)
                return true;
        return false;
    }
};

struct PathCase {
    const char* kind;
    // Writes the data file naming `path` (from the resource root, or from the file's folder where the
    // format says so) and loads it the way the game does.
    std::function<void(DataPathsTest&, const std::string& path)> load;
    // Folders between the root and the file the path is relative to.
    int depth;
    // Where the format reads names relative to the file's own folder, an absolute name is taken as a
    // name inside that folder (never the file outside): the folder it is looked up in, else "".
    const char* absoluteInside = "";
};

TEST_F(DataPathsTest, APathFromADataFileThatLeavesTheResourceFolderIsRefused) {
    const PathCase cases[] = {
        {"layout picture",
         [](DataPathsTest& t, const std::string& path) {
             t.write("UI/escape.json",
                     R"({"root": {"kind": "panel", "name": "r", "children": [{"kind": "image", "name": "p", )"
                     R"("picture": ")" +
                         path + R"("}]}})");
             (void)eng::LayoutReader::getInstance().widgetFromJsonFile("UI/escape.json");
         },
         0},
        {"layout font",
         [](DataPathsTest& t, const std::string& path) {
             t.write("UI/escape.json",
                     R"({"root": {"kind": "panel", "name": "r", "children": [{"kind": "text", "name": "t", )"
                     R"("text": "A", "fontSize": 20, "font": ")" +
                         path + R"("}]}})");
             (void)eng::LayoutReader::getInstance().widgetFromJsonFile("UI/escape.json");
         },
         0},
        {"animation file picture",
         [](DataPathsTest& t, const std::string& path) {
             t.write(
                 "Anim/escape.ExportJson",
                 R"({"frameRate": 60, "armatures": [{"name": "a", "bones": [{"name": "b", "displays": [")" +
                     path + R"("]}]}], "animations": []})");
             (void)eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("Anim/escape.ExportJson");
         },
         1, "Anim"},
        {"sound file",
         [](DataPathsTest& t, const std::string& path) {
             t.write(SoundControl::kFileName, R"({"soundUrl": [{"name": "btn", "path": ")" + path +
                                                  R"("}, {"name": "pop", "path": "sound/pop.wav"}]})");
             // The device back end is the one that opens sound files (the silent one only records).
             setenv("SDL_AUDIODRIVER", "dummy", 0);
             std::unique_ptr<eng::AudioBackend> mixer = eng::AudioEngine::createMixerBackend();
             ASSERT_NE(mixer, nullptr);
             eng::AudioEngine::getInstance().setBackend(std::move(mixer));
             SoundControl::sharedSoundControl()->playEffect("btn");
             SoundControl::destroyInstance();
             eng::AudioEngine::getInstance().setBackend(nullptr);
         },
         0},
        {"bubble table animation file",
         [](DataPathsTest& t, const std::string& path) {
             t.write(
                 BubbleData::kFileName,
                 "key,color,armature,n,e4,e5,e6,e7,bodyMode,armatureFile,variantCount,kind,unused,scoreTag\n"
                 "red,1,hong,,,,,,0," +
                     path + ",0,0,,normal\n");
             BubbleData* table = BubbleData::SharedBubbleDate();
             table->initData();
             ASSERT_EQ(table->GetBubbleDate().size(), 1u);
             // The play scene registers every row's animation file as it loads.
             (void)eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(
                 table->GetBubbleDate()[0].armatureFile);
         },
         0},
        {"UI/ui_cfg.json booster picture",
         [](DataPathsTest& t, const std::string& path) {
             const std::string config = shipped("UI/ui_cfg.json");
             ASSERT_FALSE(config.empty());
             t.write("UI/ui_cfg.json", std::regex_replace(config, std::regex(R"("picpath"\s*:\s*"[^"]*")"),
                                                          "\"picpath\": \"" + path + "\"",
                                                          std::regex_constants::format_first_only));
             UiConfig* ui = UiConfig::getInstance();
             ui->InitUiConfig("UI/ui_cfg.json");
             ASSERT_FALSE(ui->skillitems.empty());
             ASSERT_EQ(ui->skillitems[0].param[0].picpath, path);
             // The start dialog and the play screen show it on their booster slots.
             eng::ImageView::create()->loadTexture(ui->skillitems[0].param[0].picpath);
         },
         0},
    };
    const std::string outside = outsideFile("escape.dat");
    for (const PathCase& c : cases) {
        for (const std::string& path : {outside, climbingName("escape.dat", c.depth)}) {
            SCOPED_TRACE(std::string(c.kind) + ": " + path);
            eng::resetLogWarningOnce();
            log_.reset();
            log_.emplace();
            c.load(*this, path);
            const std::string warnings = log_->joinedAtLeast(eng::LogLevel::Warning);
            if (path == outside && *c.absoluteInside)
                EXPECT_NE(warnings.find(std::string("\"") + c.absoluteInside + "/" + path + "\" not found"),
                          std::string::npos)
                    << warnings;
            else
                EXPECT_TRUE(refused("escape.dat")) << warnings;
            datatest::destroyDataSingletons();
            eng::LayoutReader::getInstance().purge();
            eng::ArmatureDataManager::destroyInstance();
        }
    }
}

} // namespace
