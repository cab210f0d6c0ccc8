/*
 * Finds the data folder, reads and replaces files in it, sets old ones aside and locks the folder
 * against a second process. A save goes through replace_file_atomically(): a temporary file beside
 * the target is written and flushed, the old file may be kept as a backup, rename() swaps the new
 * one in, and the folder is flushed last. Backups and kept copies are hard links where possible;
 * otherwise they go through read_file() and the same replacement.
 */
#include "platform/storage/Storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/storage/BrowserStore.h"

namespace bh::storage {

namespace {

std::string& override_dir() {
    static std::string dir;
    return dir;
}

std::string reason(const std::string& what, const std::string& path, int err) {
    // The error number is a parameter because cleanup such as close() or unlink() may overwrite
    // errno before the message is built.
    return what + " " + path + ": " + std::strerror(err);
}

std::string folder_of(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and an empty path cannot be opened, so "." stands for the
    // current folder.
    return parent.empty() ? "." : parent.string();
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the data, so each call goes on from done: if 4 of 10 bytes
        // were taken, the next offers the last 6. EINTR means nothing was written, and the same
        // call is repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder's entries, not the file's data, so the folder needs an fsync of its
// own to make the new name last.
bool sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Inode numbers are unique only within one device, so both must match. If either file is
    // missing the answer is false, which lets a first backup go ahead.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

/// Makes `copy` a second name of the file at path (a hard link, or a copy where links fail),
/// replacing any earlier `copy` atomically.
Status keep_copy(const std::string& path, const std::string& copy) {
    // An interrupted save can leave the copy as a second name of the save already. rename() of
    // one name of a file over another does nothing, so say so rather than trust it.
    if (same_file(path, copy)) return ok();
    // link() refuses an existing target, so the link is made under a temporary name and then
    // renamed over the old copy. Any such name left by an interrupted run is unlinked first, or it
    // would block the link.
    std::string temp = copy + ".tmp-link";
    ::unlink(temp.c_str());
    if (::link(path.c_str(), temp.c_str()) != 0) {
        auto bytes = read_file(path);
        if (!bytes) return fail(bytes.error);
        return replace_file_atomically(copy, *bytes);
    }
    if (::rename(temp.c_str(), copy.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(reason("cannot rename the copy to", copy, err));
    }
    return ok();
}

}  // namespace

std::string persistent_data_path() {
    // The override is used as it stands, without an added "/bowhold". Next comes an absolute
    // XDG_DATA_HOME, then HOME, then the current folder: with neither variable set the result is
    // "./.local/share/bowhold".
    if (!override_dir().empty()) return override_dir();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/bowhold";  // relative values are invalid by the standard
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/bowhold";
}

// Trailing slashes go, but a lone "/" stays: "/tmp/a//" becomes "/tmp/a". An empty string removes
// the override, and persistent_data_path() reads the environment again.
void set_data_dir_override(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    override_dir() = std::move(dir);
}

const std::string& data_dir_override() {
    return override_dir();
}

bool directory_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status create_directory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder's presence decides, not ec, so one that already existed or that another process
    // has just made counts as success.
    if (directory_exists(path)) return ok();
    return fail("cannot create the folder " + path + ": " +
                (ec ? ec.message() : "a file of that name is in the way"));
}

Status prepare_writable_folder(const std::string& path) {
    if (auto made = create_directory(path); !made) return made;
    if (::access(path.c_str(), W_OK | X_OK) != 0) return fail(reason("cannot write in", path, errno));
    return ok();
}

Status check_writable_file(const std::string& path) {
    if (directory_exists(path)) return fail(path + " is a folder");
    const std::string folder = folder_of(path);
    if (!directory_exists(folder)) return fail("cannot write " + path + ": there is no folder " + folder);
    // The folder must be writable even if the file exists, because a save creates a temporary file
    // there and renames it over the old one.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(reason("cannot write in", folder, errno));
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return fail(reason("cannot write", path, errno));
    return ok();
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<std::vector<uint8_t>> read_file(const std::string& path, size_t max_bytes, ReadError* why) {
    auto failed = [&](ReadError kind, std::string message) {
        if (why) *why = kind;
        return fail(std::move(message));
    };
    if (why) *why = ReadError::none;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(ReadError::unreadable, reason("cannot open", path, errno));
    auto too_big = [&](uint64_t size) {
        ::close(fd);
        return failed(ReadError::too_large, "cannot read " + path + ": it is " + std::to_string(size) +
                                                " bytes, more than the " + std::to_string(max_bytes) +
                                                " allowed");
    };
    struct stat st {};
    // This turns away a large file before any of it is read. The loop checks again, since the file
    // may grow or report a size of 0; exactly max_bytes is still allowed.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) > max_bytes)
        return too_big(static_cast<uint64_t>(st.st_size));
    std::vector<uint8_t> out;
    uint8_t buffer[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return failed(ReadError::unreadable, reason("cannot read", path, err));
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > max_bytes)
            return too_big(out.size() + static_cast<size_t>(n));  // it grew
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

// Gives a reason only when something stands in the way of reading. A path that does not exist, or
// that is not a regular file, yields nullopt.
std::optional<std::string> cannot_open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt
                                                   : std::optional(reason("cannot look at", path, errno));
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging if a FIFO has taken the file's place since the
    // stat().
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return reason("cannot open", path, errno);
    ::close(fd);
    return std::nullopt;
}

Status replace_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                               const std::string& backup) {
    // mkstemp() fills in the six X's. The file lies beside the target because rename() works only
    // within one file system.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(reason("cannot create a temporary file beside", path, errno));
    auto give_up = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(reason(what, temp, err));
    };
    // mkstemp() creates the file readable by its owner alone, and the rename would carry that mode
    // over to the target.
    if (::fchmod(fd, 0644) != 0) return give_up("cannot set the permissions of");
    if (!write_all(fd, bytes)) return give_up("cannot write");
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an empty or partial file.
    if (::fsync(fd) != 0) return give_up("cannot flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(reason("cannot close", temp, err));
    }
    // The backup is made while path still names the old contents. As a hard link it keeps them
    // after the rename below gives path to the new file. A failed backup is only logged, so it
    // does not stop the save.
    if (!backup.empty() && file_exists(path)) {
        if (auto kept = keep_copy(path, backup); !kept) log_line("no backup made: " + kept.error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(reason("cannot rename the new file over", path, err));
    }
    // The new file is in place and will be read next time; only a power cut in the next moments
    // could still lose it, which is worth a line in the log but is not a failed save.
    if (!sync_folder(folder_of(path))) log_line(reason("cannot flush the folder of", path, errno));
    hand_over_to_lasting_storage();
    return ok();
}

// Must not run during a save of the same path, whose temporary file matches the pattern too.
std::vector<std::string> remove_leftovers(const std::string& path) {
    std::vector<std::string> removed;
    const std::string folder = folder_of(path);
    const std::string base = std::filesystem::path(path).filename().string();
    DIR* d = ::opendir(folder.c_str());
    if (!d) return removed;
    while (const dirent* e = ::readdir(d)) {
        // For the base "save.json", "save.json.bak.tmp-link" is removed but "save.json.bak" stays.
        // The search starts at base.size(), so a ".tmp-" inside the base name itself does not
        // count.
        std::string name = e->d_name;
        // <base>.tmp-XXXXXX, <base>.bak.tmp-link and <base>.bak.tmp-XXXXXX
        bool ours = name.rfind(base + ".", 0) == 0 && name.find(".tmp-", base.size()) != std::string::npos;
        if (ours && ::unlink((folder + "/" + name).c_str()) == 0) removed.push_back(folder + "/" + name);
    }
    ::closedir(d);
    return removed;
}

namespace {

/// Gives path a second name `<path><suffix>[.N]` that did not exist; with `keep`, path stays too.
Result<std::string> name_aside(const std::string& path, const std::string& suffix, bool keep) {
    // With the suffix ".old" the names tried are path.old, path.old.1 and so on up to
    // path.old.999.
    for (int n = 0; n < 1000; ++n) {
        std::string target = path + suffix + (n ? "." + std::to_string(n) : "");
        // link() refuses an existing target, so two runs can never pick the same name.
        if (::link(path.c_str(), target.c_str()) == 0) {
            // Unlinking after the link means the contents have a name at every moment, even if the
            // process dies in between.
            if (!keep) ::unlink(path.c_str());
            sync_folder(folder_of(path));
            return target;
        }
        if (errno == EEXIST) continue;
        // A file system without links can still hold a copy.
        if (keep && errno != ENOENT && !file_exists(target)) {
            auto bytes = read_file(path);
            if (!bytes) return fail(bytes.error);
            if (auto copied = replace_file_atomically(target, *bytes); !copied) return fail(copied.error);
            return target;
        }
        return fail(reason(keep ? "cannot keep a copy of" : "cannot move aside", path, errno));
    }
    return fail("cannot set aside " + path + ": too many earlier copies");
}

}  // namespace

Result<std::string> move_aside(const std::string& path, const std::string& suffix) {
    return name_aside(path, suffix, false);
}

Result<std::string> copy_aside(const std::string& path, const std::string& suffix) {
    return name_aside(path, suffix, true);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // The source is left with -1, so its destructor closes nothing and the lock keeps a single
        // owner.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

Result<FolderLock> FolderLock::take(const std::string& folder) {
    if (auto made = create_directory(folder); !made) return fail(made.error);
    const std::string file = folder + "/" + kFileName;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock after this process ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
    if (fd < 0) return fail(reason("cannot make the lock file", file, errno));
    // LOCK_NB makes a taken lock fail at once instead of waiting. The lock belongs to the open
    // descriptor, not to the file's existence, so a lock file left from an earlier run does not
    // block this one.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return fail("the data folder " + folder + " is in use by another Bowhold");
        return fail(reason("cannot lock", file, err));
    }
    return FolderLock(fd);
}

}  // namespace bh::storage
