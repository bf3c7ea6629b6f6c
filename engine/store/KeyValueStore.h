// The player's key-value store: typed values in an SQLite file, flushed as committed transactions.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

/// Typed get with default, typed set, flush. Writes go into an open transaction; `flush` commits it,
/// so a crash loses at most what was written since the last flush. One process at a time may open a
/// data folder; a damaged store file is moved aside (with a warning) and a fresh store is started.
///
/// A flush that cannot commit (another program locks the file, the disk is full or read-only) keeps
/// every change in memory, where the getters still see it, and the next flush tries again; the save
/// state handler hears when saving starts to fail and when it works again. A read that fails stops
/// all writing to the file for the rest of the run, so nothing read wrongly can overwrite what it holds.
class KeyValueStore {
public:
    /// Told `true` when saving starts to fail and `false` when a later flush has saved everything.
    using SaveStateHandler = std::function<void(bool failing)>;
    /// How long, in milliseconds, a store waits for another program's lock on its file by default.
    static constexpr int kDefaultBusyTimeoutMs = 3000;

    /// The process-wide store (opened by `open`); null before it is opened.
    static KeyValueStore* getInstance();
    /// Opens (creating the folder and file if needed) the store `<dataDir>/store.sqlite` and makes it the
    /// process-wide store, first flushing and closing any store already open. Holds an exclusive lock on
    /// `<dataDir>/store.lock` until closed. Returns false with `error` set when the folder cannot be used
    /// or another process holds it ("another <name> is already using <dataDir>", the name from AppInfo).
    static bool open(const std::string& dataDir, std::string* error);
    /// Flushes and closes the process-wide store and releases its lock; getInstance() is null afterwards.
    /// False when changes could not be saved (they are lost; the log says why). A store that failed a
    /// read for damage is moved aside here, so the next start begins a fresh one.
    static bool close();
    /// How long, in milliseconds, stores opened from now on wait for a lock held by another program
    /// (a backup tool, an indexer, `sqlite3`) before the operation counts as failed; 0 or less restores
    /// kDefaultBusyTimeoutMs.
    static void setBusyTimeout(int milliseconds);
    /// The data folder, named by AppInfo's data folder name: `$XDG_DATA_HOME/<folder>` when that variable
    /// is an absolute path, else `$HOME/.local/share/<folder>` (empty when no home folder is known or no
    /// folder name was given).
    static std::string defaultDataDir();
    /// The store's file in the data folder `dataDir` (what `open` opens there).
    static std::string fileIn(const std::string& dataDir);

    /// The value under `key` as a bool (numbers: non-zero; text: "true", "false" or a number), else the
    /// default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /// The value under `key` as an int (fractions truncate toward zero, out of range clamps; text must be a
    /// number), else the default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// The value under `key` as a float (text must be a number), else the default.
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    /// The value under `key` as a double (text must be a number), else the default.
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    /// The value under `key` as text (bools "true"/"false", numbers in shortest round-trip form), else the
    /// default.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    /// Stores a bool under `key` (in the open transaction; durable after flush).
    void setBoolForKey(const std::string& key, bool value);
    /// Stores an int under `key` (in the open transaction; durable after flush).
    void setIntegerForKey(const std::string& key, int value);
    /// Stores a float under `key` (in the open transaction; durable after flush).
    void setFloatForKey(const std::string& key, float value);
    /// Stores a double under `key` (in the open transaction; durable after flush).
    void setDoubleForKey(const std::string& key, double value);
    /// Stores text (any bytes) under `key` (in the open transaction; durable after flush).
    void setStringForKey(const std::string& key, const std::string& value);
    /// True when the key has a value.
    bool hasKey(const std::string& key);
    /// Commits everything written so far (durable on return, even across a power cut) and returns true.
    /// When the commit fails the changes stay in memory, false is returned and the next flush tries
    /// again; while saving fails, flushes do not wait for locks, so the game never stalls on them.
    bool flush();
    /// True while changes are held in memory because saving fails (from the first failed flush, or
    /// failed read, until a flush saves everything).
    bool isSaveFailing() const;
    /// Sets the handler told about changes of the save state (null: nobody is told).
    void setSaveStateHandler(SaveStateHandler handler);
    /// The folder this store was opened in.
    const std::string& getDataDir() const;

    /// Commits what is pending and closes the file.
    ~KeyValueStore();

private:
    KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
