// Shared set-up of the data tests: a temporary resource folder and store, the silent audio back end,
// the recording host, and fresh singletons for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "../support/TempDir.h"
#include "BubbleData.h"
#include "DownData.h"
#include "FakeHost.h"
#include "GlobalData.h"
#include "HCSVFile.h"
#include "Host.h"
#include "LevelMapData.h"
#include "MobClickCpp.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UpData.h"
#include "UserData.h"
#include "audio/AudioEngine.h"
#include "platform/FileUtils.h"
#include "store/KeyValueStore.h"

namespace datatest {

/// A fresh scratch folder of this area, removed at the end of the scope.
class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("data") {}
};

/// Writes `content` to `root`/`relative`, creating folders as needed.
inline void writeFile(const std::string& root, const std::string& relative, const std::string& content) {
    const std::filesystem::path full = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
}

/// Deletes every data singleton so the next use starts from scratch.
inline void destroyDataSingletons() {
    GlobalData::destroyInstance();
    SoundControl::destroyInstance();
    UserData::destroyInstance();
    UiConfig::destroyInstance();
    BubbleData::destroyInstance();
    DownData::destroyInstance();
    UpData::destroyInstance();
    LevelMapData::destroyInstance();
    HCSVFile::destroyInstance();
}

/// Every test gets its own resource folder and player store, a silent audio back end whose calls it
/// can read, a recording host, a stepped clock and captured warnings.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyDataSingletons();
        ASSERT_FALSE(resources_.path().empty());
        ASSERT_TRUE(eng::FileUtils::getInstance().setResourceRoot(resources_.str()));
        std::string error;
        ASSERT_TRUE(eng::KeyValueStore::open(storeDir_.str(), &error)) << error;
        auto backend = std::make_unique<eng::SilentAudioBackend>();
        audio_ = backend.get();
        eng::AudioEngine::getInstance().setBackend(std::move(backend));
        host::setHost(&host_);
        umeng::MobClickCpp::reset();
        umeng::MobClickCpp::setRecordSink([this](const std::string& line) { analytics_.push_back(line); });
        SoundControl::setClock([this] { return clock_; });
        log_.emplace();
    }

    void TearDown() override {
        destroyDataSingletons();
        OpJni::setRewardHandlers({});
        SoundControl::setClock(nullptr);
        log_.reset();
        host::setHost(nullptr);
        umeng::MobClickCpp::reset();
        eng::KeyValueStore::close();
        eng::AudioEngine::getInstance().setBackend(nullptr);
    }

    /// Writes a resource file of this test.
    void resource(const std::string& relative, const std::string& content) {
        writeFile(resources_.str(), relative, content);
    }
    eng::KeyValueStore& store() { return *eng::KeyValueStore::getInstance(); }

    /// Audio calls named `name` ("playEffect", "stopAllEffects", ...), oldest first, as their paths.
    std::vector<std::string> audioCalls(const std::string& name) const {
        std::vector<std::string> paths;
        for (const eng::AudioCall& call : audio_->calls()) {
            if (call.name == name) paths.push_back(call.path);
        }
        return paths;
    }
    /// Host calls of `method`, oldest first.
    std::vector<host::HostCall> hostCalls(const std::string& method) const {
        std::vector<host::HostCall> calls;
        for (const host::HostCall& call : host_.getCalls()) {
            if (call.methodName == method) calls.push_back(call);
        }
        return calls;
    }
    /// True when some captured warning contains `text`.
    bool warned(const std::string& text) const { return log_->warned(text); }

    TempDir resources_;
    TempDir storeDir_;
    eng::SilentAudioBackend* audio_ = nullptr;
    host::FakeHost host_;
    std::vector<std::string> analytics_;
    /// The log lines of the test, from the end of SetUp to TearDown.
    std::optional<testsupport::LogCapture> log_;
    int32_t clock_ = 100000;
};

} // namespace datatest
