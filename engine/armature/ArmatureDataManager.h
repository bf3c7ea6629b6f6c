// The process-wide register of skeletal animation export files and the armatures they define.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "armature/ArmatureData.h"

namespace eng {

/// Export files are registered by resource path; their armatures are then found by name. An armature
/// keeps the data it was made from alive, so removing a file never pulls data from under a live armature.
class ArmatureDataManager {
public:
    /// The process-wide manager, created on first use.
    static ArmatureDataManager* getInstance();
    /// Deletes the manager and everything registered (at process end, and between tests).
    static void destroyInstance();

    /// Reads and registers an export file by resource path, and loads its pictures into the texture cache.
    /// Returns true when the file's armatures are registered. A file that is missing, not JSON or not a
    /// valid export file registers nothing and logs one warning naming the file and the reason. A path
    /// is read once: registering it again (after success or failure) only returns the first answer.
    /// An armature name already registered by another file is replaced, with a warning.
    bool addArmatureFileInfo(const std::string& path);
    /// Forgets a file and the armatures it registered (live armatures keep their data).
    void removeArmatureFileInfo(const std::string& path);
    /// True when the file was registered successfully and not removed since.
    bool isFileRegistered(const std::string& path) const;
    /// The registered armature called `name`, or null.
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// The same, shared (what an armature holds on to).
    std::shared_ptr<const ArmatureData> findArmatureData(const std::string& name) const;
    /// Number of registered armatures.
    size_t getArmatureCount() const { return armatures_.size(); }
    /// Forgets every file and armature, and the files that failed.
    void clear();

private:
    ArmatureDataManager() = default;
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    // Path -> names of the armatures it registered.
    std::map<std::string, std::set<std::string>> files_;
    // Paths that failed, so a bad file costs one read and one warning.
    std::set<std::string> failed_;
};

} // namespace eng
