#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace bh {

namespace {
std::mutex g_log_mutex;
std::function<void(std::string_view)> g_sink;
}  // namespace

void log_line(std::string_view line) {
    std::lock_guard lock(g_log_mutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "bowhold: %.*s\n", static_cast<int>(line.size()), line.data());
}

void set_log_sink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(g_log_mutex);
    g_sink = std::move(sink);
}

}  // namespace bh
