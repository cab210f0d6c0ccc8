#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

/// Files in the game's private data folder. Every call reports failure as a sentence naming the
/// path and the system's reason; nothing throws.
namespace bh::storage {

/// The folder the game keeps its data in: the override if one is set, else
/// $XDG_DATA_HOME/bowhold, else $HOME/.local/share/bowhold.
std::string persistent_data_path();
/// Makes persistent_data_path() return dir (the `--data-dir` option); an empty dir clears it.
void set_data_dir_override(std::string dir);
/// The folder set by set_data_dir_override, or empty.
const std::string& data_dir_override();
/// Creates the folder if needed and checks that the game may write in it, so a folder that cannot
/// hold a save is refused before anything is played into it.
Status prepare_writable_folder(const std::string& path);

/// Checks, creating nothing, that a file could be written at path later: it is not a folder, its
/// folder exists and may be written in, and an existing file may be replaced.
Status check_writable_file(const std::string& path);

bool directory_exists(const std::string& path);
/// Creates the folder and any missing parents; fine if it exists afterwards.
Status create_directory(const std::string& path);
bool file_exists(const std::string& path);

/// Why read_file gave nothing: the file could not be opened or read at all (permissions, an I/O
/// error), or it was larger than allowed. Only the second says anything about what it holds.
enum class ReadError { none, unreadable, too_large };

/// Reads a whole regular file. A file larger than max_bytes is refused before anything is read,
/// so an absurd file costs no memory.
Result<std::vector<uint8_t>> read_file(const std::string& path,
                                       size_t max_bytes = std::numeric_limits<size_t>::max(),
                                       ReadError* why = nullptr);

/// Null when path does not exist or can be opened for reading; else the reason it cannot.
std::optional<std::string> cannot_open(const std::string& path);

/// Replaces path with bytes so that a crash leaves either the old or the new file, never a mix:
/// a temporary file in the same folder is written and flushed, renamed over path, and the folder
/// is flushed. On failure the old file is untouched and the temporary file is removed.
///
/// With a `backup` name, the file being replaced becomes the backup, but only once the new bytes
/// are safely on disk, so the two always hold two good generations. A backup that cannot be made
/// is logged and does not stop the save; nor does a folder that cannot be flushed once the new
/// file is in place.
Status replace_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                               const std::string& backup = {});

/// Removes what an interrupted replace_file_atomically left beside path (its temporary files and
/// those of its backup); returns the names removed.
std::vector<std::string> remove_leftovers(const std::string& path);

/// Makes `<path><suffix>` (or `.1`, ... as move_aside) a second name of path, or a copy where
/// links fail, and leaves path where it is; yields the new name.
Result<std::string> copy_aside(const std::string& path, const std::string& suffix);

/// Renames path to the first of `<path><suffix>`, `<path><suffix>.1`, ... that does not exist,
/// so nothing is ever overwritten; yields the new name.
Result<std::string> move_aside(const std::string& path, const std::string& suffix);

/// An advisory lock (flock) on a lock file in a folder, held until the object goes. Two game runs on
/// one data folder would remove each other's temporary files and overwrite each other's saves.
class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    /// Takes the lock on `folder` (made if missing) without waiting. Fails with a sentence naming
    /// the folder when another process holds it, or when no lock file can be made there.
    static Result<FolderLock> take(const std::string& folder);
    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "bowhold.lock";

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace bh::storage
