#pragma once
// KeyValueStore: the game's persistent integer settings (sound on, ads consent, level progress), by
// string key, in one small text file in the user's data folder.
//
// The file is a header line ("playhouse-prefs 1 keys=N") and one "key=value" line per key, sorted by
// key; keys are escaped (\xHH for '\', '=' and any byte outside printable ASCII), so any string
// round-trips. The key count in the header catches a file cut short at a line end.
//
// Saving is atomic: the new content goes to "<name>.tmp" in the same folder, is flushed and synced,
// then renamed over the old file, so a crash mid-write leaves the old values. When the path is a link,
// the file it names is replaced and the link stays. A save that fails (a read-only folder) logs one
// error, and no more until a save works again.
//
// Loading a damaged file keeps every line that reads well (CRLF line ends read well): one warning
// names the file and the first fault, a copy of the damaged file is kept as "<name>.damaged" (then
// ".damaged.2", ...; the newest five are kept, never overwritten) and the good settings are written
// back at once. A file with nothing good in it is moved aside whole and reads as empty. Keys the game
// does not know are kept.
//
// A store with an empty path lives in memory only: Save writes nothing. The process-wide store, Game(),
// starts that way; the app points it at --prefs (or DefaultPath()) and loads it before use.
#include <initializer_list>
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
    /// Sets every pair at once: with auto-save on, one save holds them all, so a crash leaves either
    /// all of them on disk or none.
    void SetAll(std::initializer_list<std::pair<std::string_view, int>> values);
    void Delete(std::string_view key);
    void DeleteAll();
    /// Every key, sorted.
    std::vector<std::string> Keys() const;

    /// Replaces the values with the file's. A missing file reads as empty and is not an error; a damaged
    /// one keeps what reads well (see above). Returns false when the file was damaged or unreadable.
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

    /// The damaged copies beside the file, oldest first.
    std::vector<std::string> DamagedCopies() const;

  private:
    void Changed();
    /// Keeps a copy of a damaged file (`text`), logs the one warning and, when `kept` settings were
    /// read from it, writes them back.
    void SetAside(const std::string& text, const std::string& fault, size_t kept);
    /// The file a save replaces: the path, or what it links to.
    std::string WriteTarget() const;
    /// Writes `text` to `target` through a temporary file and a rename; on failure says why in
    /// lastSaveError_ (empty for the test seam's simulated crash).
    bool WriteAtomically(const std::string& target, const std::string& text);

    std::string path_;
    std::map<std::string, int, std::less<>> values_;
    bool autoSave_ = false;
    bool failBeforeRename_ = false;
    bool saveFailing_ = false;
    std::string lastSaveError_;
};

}  // namespace rt
