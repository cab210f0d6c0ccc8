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
    // One line whatever the text holds: a reason from the system or a path may carry line breaks.
    std::string flat(line);
    for (char& c : flat)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    std::lock_guard lock(g_log_mutex);
    if (g_sink) {
        g_sink(flat);
        return;
    }
    std::fprintf(stderr, "bowhold: %s\n", flat.c_str());
}

void set_log_sink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(g_log_mutex);
    g_sink = std::move(sink);
}

}  // namespace bh
