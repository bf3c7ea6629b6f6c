/*
 * Registers animation export files by path and the armatures they define by name, reading a path
 * once until it is removed or everything is cleared. Three containers must stay in step:
 * armatures_ owns the shared data, files_ lists the names each path currently holds, and failed_
 * remembers paths that gave nothing. Adding a file parses it, takes over names held by other files
 * and loads pictures; removing it uses the name list to undo the registration.
 */
#include "armature/ArmatureDataManager.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"

namespace eng {

namespace {

ArmatureDataManager* gInstance = nullptr;

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!gInstance) gInstance = new ArmatureDataManager;
    return gInstance;
}

void ArmatureDataManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (files_.count(path)) return true;
    if (failed_.count(path)) return false;

    bool ok = false;
    const std::string text = FileUtils::getInstance().getStringFromFile(path, &ok);
    std::string error;
    std::vector<std::shared_ptr<ArmatureData>> armatures;
    if (!ok) {
        error = "missing or unreadable";
    } else {
        const size_t slash = path.find_last_of('/');
        // The folder keeps its slash: "anim/hero.json" gives "anim/", and a path with no slash
        // gives an empty folder.
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        armatures = parseArmatureFile(text, path, folder, error);
    }
    if (armatures.empty()) {
        logWarning("animation file \"%s\" not registered: %s", path.c_str(), error.c_str());
        failed_.insert(path);
        return false;
    }

    std::set<std::string>& names = files_[path];
    for (auto& arm : armatures) {
        auto existing = armatures_.find(arm->name);
        if (existing != armatures_.end()) {
            logWarning("animation file \"%s\": armature \"%s\" replaces the one from \"%s\"", path.c_str(),
                       arm->name.c_str(), existing->second->file.c_str());
            // The earlier holder gives up the name, so removing that file later cannot erase the
            // armature registered here. If the holder is this same path, the insert below puts the
            // name back.
            files_[existing->second->file].erase(arm->name);
        }
        // Decoding pictures now keeps the first frame of an animation free of file reads.
        for (const BoneData& bone : arm->bones)
            for (const DisplayData& display : bone.displays)
                if (!display.image.empty()) TextureCache::getInstance().addImage(display.image);
        // The move on the next line empties arm, so its name is read first.
        names.insert(arm->name);
        armatures_[arm->name] = std::move(arm);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    // Forgetting the failure makes the next addArmatureFileInfo read the path again, which is how
    // a repaired file gets a second try.
    failed_.erase(path);
    auto file = files_.find(path);
    if (file == files_.end()) return;
    for (const std::string& name : file->second) armatures_.erase(name);
    files_.erase(file);
}

bool ArmatureDataManager::isFileRegistered(const std::string& path) const {
    return files_.count(path) != 0;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::findArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
    failed_.clear();
}

} // namespace eng
