#pragma once
// AtomicFile: how the game replaces a file it keeps (the preferences, a room's saved arrangement) so
// that a crash or a power cut at any moment leaves either the old file or the new one, never half of
// one; and how a damaged file is put aside so that it is never read again but not lost either.
//
// A write goes to "<target>.tmp" in the same folder, is flushed and synced, renamed over the target,
// and the folder is synced so the rename itself survives a power cut. A damaged file is kept as
// "<name>.damaged", then ".damaged.2", ...: the newest five copies are kept and none is overwritten.
//
// Plain functions of the file system, safe to call from any thread (two threads must not write the
// same target at once; the callers see to that).
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class AtomicFile {
  public:
    /// Replaces `target` with `text` as described above, making its folder when needed. On failure
    /// returns false, leaves the old file as it was and says why in `error`.
    /// `stopBeforeRename` is a test seam: the write stops after the temporary file, as if the process
    /// had died there (false, and `error` empty).
    static bool Write(const std::string& target, std::string_view text, std::string& error,
                      bool stopBeforeRename = false);

    /// The damaged copies kept beside `path`, oldest first.
    static std::vector<std::string> DamagedCopies(const std::string& path);
    /// The name the next damaged copy of `path` takes (past the newest one kept).
    static std::string NextDamagedName(const std::string& path);
    /// Drops the oldest damaged copies of `path` beyond the few that are kept.
    static void PruneDamagedCopies(const std::string& path);
    /// Moves `path` itself aside as its next damaged copy. Returns the copy's name, or an empty string
    /// (with `error` set) when the file could not be moved.
    static std::string MoveAside(const std::string& path, std::string& error);

    /// The text of errno, for messages.
    static std::string ErrnoText();
};

}  // namespace rt
