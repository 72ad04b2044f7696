#pragma once
// KeyValueStore: the game's persistent integer settings (sound on, ads consent, level progress), by
// string key, in one small text file in the user's data folder.
//
// The file is a header line ("playhouse-prefs 1 keys=N") and one "key=value" line per key, sorted by
// key; keys are escaped (\xHH for '\', '=' and any byte outside printable ASCII), so any string
// round-trips. The key count in the header catches a file cut short at a line end.
//
// Saving is atomic: the new content goes to "<name>.tmp" in the same folder, is flushed and synced,
// then renamed over the old file, so a crash mid-write leaves the old values. Loading a damaged or
// foreign file logs one error naming the file and the fault, moves it aside as "<name>.damaged" (never
// deleted) and reads as empty; the next save writes a fresh file. Keys the game does not know are kept.
//
// A store with an empty path lives in memory only: Save writes nothing. The process-wide store, Game(),
// starts that way; the app points it at --prefs (or DefaultPath()) and loads it before use.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class KeyValueStore {
public:
    /// A store backed by `path` (empty: memory only). Nothing is read until Load.
    explicit KeyValueStore(std::string path = {});

    /// The process-wide store the game uses. Reset to an empty, memory-only store by
    /// StaticsRegistry::ResetAll.
    static KeyValueStore& Game();
    /// The user's data folder (SDL's pref path for the studio and game) + "prefs.txt"; without it,
    /// $XDG_DATA_HOME/playhouse or ~/.local/share/playhouse.
    static std::string DefaultPath();

    bool Has(std::string_view key) const;
    int Get(std::string_view key, int defaultValue = 0) const;
    void Set(std::string_view key, int value);
    void Delete(std::string_view key);
    void DeleteAll();
    /// Every key, sorted.
    std::vector<std::string> Keys() const;

    /// Replaces the values with the file's. A missing file reads as empty and is not an error; a damaged
    /// one is logged, moved aside and reads as empty. Returns false when the file was damaged or unreadable.
    bool Load();
    /// Writes every value atomically. Logs and returns false when the file cannot be written.
    bool Save();
    /// When on, every Set and Delete that changes something saves at once.
    void SetAutoSave(bool on) { autoSave_ = on; }
    bool AutoSave() const { return autoSave_; }

    const std::string& Path() const { return path_; }
    /// Points the store at another file (values stay; call Load to read it).
    void SetPath(std::string path) { path_ = std::move(path); }

    /// Test seam: when set, Save stops after writing the temporary file and before the rename, as if the
    /// process had died there; it returns false and leaves the old file and the temporary one behind.
    void SaveFailsBeforeRenameForTest(bool fail) { failBeforeRename_ = fail; }

    /// The escaped form of a key as it appears in the file (exposed for tests and tools).
    static std::string EscapeKey(std::string_view key);

private:
    void Changed();
    /// Moves a damaged file aside and logs the one error line.
    void SetAside(const std::string& fault);

    std::string path_;
    std::map<std::string, int, std::less<>> values_;
    bool autoSave_ = false;
    bool failBeforeRename_ = false;
};

}  // namespace rt
