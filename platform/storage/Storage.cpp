#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace bh::storage {

namespace {

std::string& override_dir() {
    static std::string dir;
    return dir;
}

std::string reason(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

std::string folder_of(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string persistent_data_path() {
    if (!override_dir().empty()) return override_dir();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/bowhold";  // relative values are invalid by the standard
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/bowhold";
}

void set_data_dir_override(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    override_dir() = std::move(dir);
}

bool directory_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool create_directory(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (directory_exists(path)) return true;
    error = "cannot create the folder " + path + ": " + (ec ? ec.message() : "a file of that name is in the way");
    return false;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = reason("cannot open", path, errno);
        return false;
    }
    out.clear();
    uint8_t buffer[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool replace_file_atomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = reason("cannot create a temporary file beside", path, errno);
        return false;
    }
    auto give_up = [&](const char* what) {
        error = reason(what, temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd, 0644) != 0) return give_up("cannot set the permissions of");
    if (!write_all(fd, bytes)) return give_up("cannot write");
    if (::fsync(fd) != 0) return give_up("cannot flush");
    if (::close(fd) != 0) {
        error = reason("cannot close", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = reason("cannot rename the new file over", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!sync_folder(folder_of(path))) {
        error = reason("cannot flush the folder of", path, errno);
        return false;  // the new file is in place but may not survive a power cut
    }
    return true;
}

bool keep_copy(const std::string& path, const std::string& copy, std::string& error) {
    std::string temp = copy + ".tmp-link";
    ::unlink(temp.c_str());
    if (::link(path.c_str(), temp.c_str()) != 0) {
        std::vector<uint8_t> bytes;
        return read_file(path, bytes, error) && replace_file_atomically(copy, bytes, error);
    }
    if (::rename(temp.c_str(), copy.c_str()) != 0) {
        error = reason("cannot rename the copy to", copy, errno);
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder_of(copy));
    return true;
}

bool move_aside(const std::string& path, const std::string& suffix, std::string& moved_to, std::string& error) {
    for (int n = 0; n < 1000; ++n) {
        std::string target = path + suffix + (n ? "." + std::to_string(n) : "");
        // link() refuses an existing target, so two runs can never pick the same name.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            sync_folder(folder_of(path));
            moved_to = target;
            return true;
        }
        if (errno != EEXIST) {
            error = reason("cannot move aside", path, errno);
            return false;
        }
    }
    error = "cannot move aside " + path + ": too many earlier copies";
    return false;
}

}  // namespace bh::storage
