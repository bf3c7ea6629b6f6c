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
    /// Opens (creating if needed) the store in `dataDir` and makes it the process-wide store.
    /// Returns false with `error` set when the folder cannot be used or another instance holds it.
    static bool open(const std::string& dataDir, std::string* error);
    /// Flushes and closes the process-wide store.
    static void close();
    /// The data folder: `$XDG_DATA_HOME/shootpop`, else `~/.local/share/shootpop`.
    static std::string defaultDataDir();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// True when the key has a value.
    bool hasKey(const std::string& key);
    /// Commits everything written so far (durable on return).
    void flush();
    const std::string& getDataDir() const;

    ~KeyValueStore();

private:
    KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
