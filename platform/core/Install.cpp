#include "platform/core/Install.h"

#include <system_error>

namespace bh {

namespace {

std::filesystem::path find_share_dir() {
#ifdef __EMSCRIPTEN__
    return "/share";  // where the page's data is preloaded
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::path("share");  // nothing better to go on: the current folder
    return (exe.parent_path().parent_path() / "share").lexically_normal();
#endif
}

}  // namespace

const std::filesystem::path& share_dir() {
    static const std::filesystem::path dir = find_share_dir();
    return dir;
}

std::filesystem::path content_dir() {
    return share_dir() / "bowhold";
}

}  // namespace bh
