// The player's key-value store: typed values in an SQLite file, flushed as committed transactions.
#pragma once

#include <memory>
#include <string>

namespace eng {

/// Typed get with default, typed set, flush. Writes go into an open transaction; `flush` commits it,
/// so a crash loses at most what was written since the last flush. One process at a time may open a
/// data folder; a damaged store file is moved aside (with a warning) and a fresh store is started.
class KeyValueStore {
public:
    /// The process-wide store (opened by `open`); null before it is opened.
    static KeyValueStore* getInstance();
    /// Opens (creating the folder and file if needed) the store `<dataDir>/store.sqlite` and makes it the
    /// process-wide store, first flushing and closing any store already open. Holds an exclusive lock on
    /// `<dataDir>/store.lock` until closed. Returns false with `error` set when the folder cannot be used
    /// or another process holds it ("another Shoot Pop is already using <dataDir>").
    static bool open(const std::string& dataDir, std::string* error);
    /// Flushes and closes the process-wide store and releases its lock; getInstance() is null afterwards.
    static void close();
    /// The data folder: `$XDG_DATA_HOME/shootpop` when that variable is an absolute path, else
    /// `$HOME/.local/share/shootpop` (empty when no home folder is known).
    static std::string defaultDataDir();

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
    /// Commits everything written so far (durable on return, even across a power cut).
    void flush();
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
