/*
 * Turns game events into JSON lines and hands them to a listener, a file or both. The free
 * function looks up the world's trace, stamps the current frame on it and passes the event on. The
 * file handle steers the rest: opening sets it, closing or the first failed write clears it, and
 * from then on events reach only the listener.
 */
#include "platform/core/Trace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

Trace::~Trace() {
    close();
}

Status Trace::open(const std::string& path) {
    close();
    // Cleared after the close above, which may itself record an error about the previous file.
    write_error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return fail(path + ": " + std::strerror(errno));
    path_ = path;
    struct stat st {};
    // A reader at the other end of a pipe sees each event as it happens, not a block at a time.
    if (::fstat(::fileno(file_), &st) == 0 && !S_ISREG(st.st_mode)) std::setvbuf(file_, nullptr, _IOLBF, 0);
#ifdef __EMSCRIPTEN__
    std::setvbuf(file_, nullptr, _IOLBF, 0);  // the page reads its trace while the game runs
#endif
    return ok();
}

void Trace::write_failed(int err) {
    write_error_ = "cannot write " + path_ + ": " + std::strerror(err);
    log_line("--trace: " + write_error_ + "; the trace is incomplete, the run goes on");
    // With the handle gone, later events skip the file, so a failure is logged once and not for
    // every event.
    std::FILE* f = std::exchange(file_, nullptr);
    std::fclose(f);
}

void Trace::close() {
    if (!file_) return;
    std::FILE* f = std::exchange(file_, nullptr);
    // Zeroed so that a stale code from an earlier call is not reported; if the close fails without
    // setting one, EIO stands in.
    errno = 0;
    if (std::fclose(f) != 0) {
        file_ = nullptr;
        write_error_ = "cannot write " + path_ + ": " + std::strerror(errno ? errno : EIO);
        log_line("--trace: " + write_error_ + "; the trace is incomplete");
    }
}

void Trace::flush() {
    if (file_ && std::fflush(file_) != 0) write_failed(errno);
}

std::string Trace::line(uint64_t frame, std::string_view name, std::initializer_list<TraceField> fields) {
    // Ordered, so each line keeps the order its fields were given in.
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["event"] = name;
    for (const TraceField& f : fields) std::visit([&](const auto& v) { j[std::string(f.key)] = v; }, f.value);
    // Indent -1 keeps the whole object on one line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Trace::event(std::string_view name, std::initializer_list<TraceField> fields) {
    if (listener) listener(name, fields);
    if (!file_) return;
    std::string text = line(frame_, name, fields) + "\n";
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_))
        write_failed(errno ? errno : EIO);
}

void trace(World& world, std::string_view name, std::initializer_list<TraceField> fields) {
    if (Trace* t = world.service<Trace>(); t && t->wanted()) {
        t->set_frame(world.time().frame_count());
        t->event(name, fields);
    }
}

}  // namespace bh
