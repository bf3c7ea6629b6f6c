/*
 * Puts one level into memory in two stages. readLevel reads and judges a file into local objects;
 * checkLevel stops there and hands back the verdict, while InitLveleData goes on to move the
 * records into the singleton. Because the level's members are touched only after the verdict, a
 * refused file cannot leave a level half replaced.
 */
#include "LevelData.h"

#include <cstdio>
#include <utility>

#include "Engine.h"
#include "LevelFile.h"

namespace {

LevelData* gLevelData = nullptr;

// Reads the file of `level` by the level-file rules into `file`; `path` gets its name. Answers the
// reason the level cannot be played, "" when it can.
std::string readLevel(int level, std::string& path, LevelFile& file) {
    char name[64] = {0};
    std::snprintf(name, sizeof name, LevelData::kFilePattern, level);
    path = name;
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    // Asked before the file is opened, so an unsafe path gets its own reason instead of "cannot be
    // read".
    if (files.lookUp(path) == eng::ResourceLookup::Unsafe)
        return path + ": refused as unsafe: it leads outside the resource folder";
    bool ok = false;
    const std::string text = files.getStringFromFile(path, &ok);
    if (!ok) return path + ": cannot be read";
    file = LevelFile::read(text);
    return file.refusal(path);
}

template <class Record> std::vector<Record> records(std::vector<LevelEntry<Record>>& entries) {
    std::vector<Record> out;
    out.reserve(entries.size());
    // Moves each record out, which leaves `entries` with emptied ones; callers must not read them
    // again.
    for (LevelEntry<Record>& e : entries) out.push_back(std::move(e.record));
    return out;
}

} // namespace

LevelData* LevelData::getInstance() {
    if (!gLevelData) gLevelData = new LevelData;
    return gLevelData;
}

void LevelData::destroyInstance() {
    delete gLevelData;
    gLevelData = nullptr;
}

std::string LevelData::checkLevel(int level) {
    std::string path;
    LevelFile file;
    return readLevel(level, path, file);
}

bool LevelData::InitLveleData(int level) {
    std::string path;
    LevelFile file;
    loadError_ = readLevel(level, path, file);
    // A refused file changes nothing: the previous level stays as it was.
    if (!loadError_.empty()) {
        eng::logError("%s; level refused", loadError_.c_str());
        return false;
    }
    // Only skipped entries are worth a warning here; issues with another effect pass in silence.
    for (const LevelIssue& issue : file.issues) {
        if (issue.effect == LevelIssueEffect::EntrySkipped)
            eng::logWarning("%s; entry skipped", issue.line(path).c_str());
    }
    // Assignment, not appending: nothing of the previous level's lists remains.
    chances = records(file.chances);
    bubbles = records(file.bubbles);
    subs = records(file.subs);
    tiles = records(file.tiles);
    star1 = file.star1;
    star2 = file.star2;
    star3 = file.star3;
    levelType = file.levelType;
    levelNumber = file.levelNumber;
    levelKey = file.levelKey;
    ballNumber = file.ballNumber;
    return true;
}
