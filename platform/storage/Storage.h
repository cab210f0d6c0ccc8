#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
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

bool directory_exists(const std::string& path);
/// Creates the folder and any missing parents; fine if it exists afterwards.
Status create_directory(const std::string& path);
bool file_exists(const std::string& path);

/// Reads a whole regular file. A file larger than max_bytes is refused before anything is read,
/// so an absurd file costs no memory.
Result<std::vector<uint8_t>> read_file(const std::string& path,
                                       size_t max_bytes = std::numeric_limits<size_t>::max());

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

/// Renames path to the first of `<path><suffix>`, `<path><suffix>.1`, ... that does not exist,
/// so nothing is ever overwritten; yields the new name.
Result<std::string> move_aside(const std::string& path, const std::string& suffix);

}  // namespace bh::storage
