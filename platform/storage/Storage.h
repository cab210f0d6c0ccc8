#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Files in the game's private data folder. Every call reports failure as false plus a sentence in
/// `error` naming the path and the system's reason; nothing throws.
namespace bh::storage {

/// The folder the game keeps its data in: the override if one is set, else
/// $XDG_DATA_HOME/bowhold, else $HOME/.local/share/bowhold.
std::string persistent_data_path();
/// Makes persistent_data_path() return dir (the `--data-dir` option); an empty dir clears it.
void set_data_dir_override(std::string dir);

bool directory_exists(const std::string& path);
/// Creates the folder and any missing parents; true if it exists afterwards.
bool create_directory(const std::string& path, std::string& error);
bool file_exists(const std::string& path);

/// Reads a whole regular file.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string& error);

/// Replaces path with bytes so that a crash leaves either the old or the new file, never a mix:
/// a temporary file in the same folder is written and flushed, renamed over path, and the folder
/// is flushed. On failure the old file is untouched and the temporary file is removed.
bool replace_file_atomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

/// Makes `copy` a second name of the file at path (a hard link, or a copy where links fail),
/// replacing any earlier `copy` atomically.
bool keep_copy(const std::string& path, const std::string& copy, std::string& error);

/// Renames path to the first of `<path><suffix>`, `<path><suffix>.1`, ... that does not exist,
/// so nothing is ever overwritten; returns the new name in moved_to.
bool move_aside(const std::string& path, const std::string& suffix, std::string& moved_to, std::string& error);

}  // namespace bh::storage
