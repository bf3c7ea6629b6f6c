// Resource lookup: which names are let through, whole-file reads, finding Resources/ from the program.
#include "platform/FileUtils.h"
#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "app/AppInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kFixtureRoot = std::string(SHOOTPOP_TEST_FIXTURES) + "/engine_platform/Resources";

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetLogWarningOnce();
        ASSERT_TRUE(files().setResourceRoot(kFixtureRoot));
    }
    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
};

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(FileUtilsPathSafety, AcceptsPlainRelativeNamesOnly) {
    struct Case {
        std::string name;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"a/b.png", true},
        {"Level/Level_1.json", true},
        {"a..b/c", true}, // dots inside a name are not a parent reference
        {"./a.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"..", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::FileUtils::isSafeRelativePath(c.name), c.safe) << "name: \"" << c.name << "\"";
    }
}

TEST_F(FileUtilsTest, FullPathOnlyForExistingRegularFiles) {
    EXPECT_EQ(files().fullPathForFilename("text/hello.txt"), kFixtureRoot + "/text/hello.txt");
    EXPECT_TRUE(files().isFileExist("text/hello.txt"));
    EXPECT_EQ(files().fullPathForFilename("text/missing.txt"), "");
    EXPECT_EQ(files().fullPathForFilename("text"), ""); // a folder is not a resource
    EXPECT_FALSE(files().isFileExist("text"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    bool ok = false;
    EXPECT_EQ(files().getStringFromFile("text/hello.txt", &ok), "Hello, bubbles!\n");
    EXPECT_TRUE(ok);

    std::vector<unsigned char> bytes = files().getDataFromFile("data/bytes.bin", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'A', 0, 'B', '\r', '\n', 0xff, 0}));

    ok = true;
    EXPECT_EQ(files().getStringFromFile("text/missing.txt", &ok), "");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(files().getDataFromFile("text", &ok).empty());
    EXPECT_FALSE(ok);

    // Longer than the blocks a file is read in, every byte value, and no whole number of blocks.
    testsupport::TempDir tmp("files-long");
    std::string longText;
    for (int i = 0; i < 200003; ++i) longText.push_back(char(i * 7 % 256));
    std::ofstream(tmp.path() / "long.bin", std::ios::binary) << longText;
    ASSERT_TRUE(files().setResourceRoot(tmp.path().string()));
    EXPECT_EQ(files().getStringFromFile("long.bin", &ok), longText);
    EXPECT_TRUE(ok);
    EXPECT_EQ(files().getDataFromFile("long.bin", &ok),
              std::vector<unsigned char>(longText.begin(), longText.end()));
}

TEST_F(FileUtilsTest, UnsafeNameIsRefusedWithOneWarningNamingIt) {
    testsupport::LogCapture log;
    // The fixture root has a parent, so "../Resources/text/hello.txt" would name a real file.
    const std::string escape = "../Resources/text/hello.txt";
    bool ok = true;
    EXPECT_EQ(files().getStringFromFile(escape, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(files().isFileExist(escape));
    EXPECT_EQ(files().fullPathForFilename(escape), "");
    const std::vector<std::string> warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(escape), std::string::npos) << warnings[0];
}

// Links are judged by where they lead: out of the resource folder is refused like "..", within it is fine,
// and a resource folder that is itself reached through a link still reads its own files.
TEST_F(FileUtilsTest, ALinkIsFollowedOnlyWhileItStaysInsideTheResourceFolder) {
    testsupport::LogCapture log;
    testsupport::TempDir tmp("files");
    const fs::path root = tmp.path() / "res";
    touch(root / "UI/inside.png");
    touch(tmp.path() / "secret/key.txt");
    fs::create_directories(root / "Level");
    fs::create_symlink(tmp.path() / "secret/key.txt", root / "UI/outside.png");
    fs::create_directory_symlink(tmp.path() / "secret", root / "Level/away");
    fs::create_symlink("inside.png", root / "UI/alias.png");
    fs::create_directory_symlink(root / "UI", root / "Level/ui");
    fs::create_directory_symlink(root, tmp.path() / "link-to-res");

    struct Case {
        const char* name;
        eng::ResourceLookup found;
    };
    const Case cases[] = {
        {"UI/outside.png", eng::ResourceLookup::Unsafe},     // a file link out of the folder
        {"Level/away/key.txt", eng::ResourceLookup::Unsafe}, // a folder link out of the folder
        {"UI/alias.png", eng::ResourceLookup::Found},        // a file link to a file inside
        {"Level/ui/inside.png", eng::ResourceLookup::Found}, // a folder link to a folder inside
        {"UI/none.png", eng::ResourceLookup::Missing},
        {"../secret/key.txt", eng::ResourceLookup::Unsafe},
    };
    for (const char* rootName : {"res", "link-to-res"}) {
        ASSERT_TRUE(files().setResourceRoot((tmp.path() / rootName).string()));
        for (const Case& c : cases) {
            std::string full;
            EXPECT_EQ(files().lookUp(c.name, &full), c.found) << rootName << ": " << c.name;
            bool ok = true;
            const std::string text = files().getStringFromFile(c.name, &ok);
            EXPECT_EQ(ok, c.found == eng::ResourceLookup::Found) << rootName << ": " << c.name;
            EXPECT_EQ(text, ok ? "x" : "") << rootName << ": " << c.name;
            EXPECT_EQ(files().isFileExist(c.name), ok) << rootName << ": " << c.name;
        }
    }
    // One warning per refused name, naming it.
    const std::vector<std::string> warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("UI/outside.png"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("outside the resource folder"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Level/away/key.txt"), std::string::npos) << warnings[1];
}

TEST_F(FileUtilsTest, SettingAMissingRootKeepsTheOldOne) {
    EXPECT_FALSE(files().setResourceRoot(kFixtureRoot + "/nowhere"));
    EXPECT_FALSE(files().setResourceRoot(kFixtureRoot + "/text/hello.txt"));
    EXPECT_EQ(files().getResourceRoot(), kFixtureRoot);
    EXPECT_TRUE(files().isFileExist("text/hello.txt"));
}

TEST_F(FileUtilsTest, DefaultRootIsTheNearestResourcesAboveTheProgram) {
    testsupport::TempDir tmp("files");
    const fs::path program = tmp.path() / "a/b/c/d/bin/shootpop";
    touch(program);

    // Four folders up is still searched.
    fs::create_directories(tmp.path() / "a/Resources");
    ASSERT_TRUE(files().findDefaultResourceRoot(program.string()));
    EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), tmp.path() / "a/Resources"))
        << files().getResourceRoot();

    // A nearer one wins, and the one next to the program nearest of all.
    fs::create_directories(tmp.path() / "a/b/c/Resources");
    ASSERT_TRUE(files().findDefaultResourceRoot(program.string()));
    EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), tmp.path() / "a/b/c/Resources"))
        << files().getResourceRoot();
    fs::create_directories(tmp.path() / "a/b/c/d/bin/Resources");
    ASSERT_TRUE(files().findDefaultResourceRoot(program.string()));
    EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), tmp.path() / "a/b/c/d/bin/Resources"))
        << files().getResourceRoot();
}

// An installed copy reads <prefix>/share/<data folder>/ from <prefix>/bin/, however the prefix moved,
// before any Resources/ above it; a Resources/ next to the program still comes first.
TEST_F(FileUtilsTest, AnInstalledProgramFindsItsShareFolderRelativeToItself) {
    const eng::AppInfo before = eng::getAppInfo();
    eng::AppInfo info = before;
    info.dataFolderName = "shootpop";
    eng::setAppInfo(info);
    testsupport::TempDir tmp("files");
    fs::create_directories(tmp.path() / "Resources");
    for (const char* prefix : {"usr", "moved/elsewhere"}) {
        const fs::path program = tmp.path() / prefix / "bin/shootpop";
        touch(program);
        fs::create_directories(tmp.path() / prefix / "share/shootpop");
        ASSERT_TRUE(files().findDefaultResourceRoot(program.string()));
        EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), tmp.path() / prefix / "share/shootpop"))
            << files().getResourceRoot();
    }
    fs::create_directories(tmp.path() / "usr/bin/Resources");
    ASSERT_TRUE(files().findDefaultResourceRoot((tmp.path() / "usr/bin/shootpop").string()));
    EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), tmp.path() / "usr/bin/Resources"));
    eng::setAppInfo(before);
}

TEST_F(FileUtilsTest, DefaultRootFallsBackToTheSourceTree) {
    testsupport::TempDir tmp("files");
    // Five folders up is beyond the search, so the source tree's Resources/ is used.
    const fs::path program = tmp.path() / "a/b/c/d/e/bin/shootpop";
    touch(program);
    fs::create_directories(tmp.path() / "a/Resources");
    ASSERT_TRUE(files().findDefaultResourceRoot(program.string()));
    EXPECT_TRUE(fs::equivalent(files().getResourceRoot(), SHOOTPOP_SOURCE_RESOURCES))
        << files().getResourceRoot();
}

} // namespace
