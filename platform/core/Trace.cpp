#include "platform/core/Trace.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace bh {

Trace::~Trace() {
    close();
}

Status Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return fail(path + ": " + std::strerror(errno));
#ifdef __EMSCRIPTEN__
    std::setvbuf(file_, nullptr, _IOLBF, 0);  // the page reads its trace while the game runs
#endif
    return ok();
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::flush() {
    if (file_) std::fflush(file_);
}

std::string Trace::line(uint64_t frame, std::string_view name, std::initializer_list<TraceField> fields) {
    // Ordered, so each line keeps the order its fields were given in.
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["event"] = name;
    for (const TraceField& f : fields) std::visit([&](const auto& v) { j[std::string(f.key)] = v; }, f.value);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Trace::event(std::string_view name, std::initializer_list<TraceField> fields) {
    if (listener) listener(name, fields);
    if (!file_) return;
    std::string text = line(frame_, name, fields) + "\n";
    std::fwrite(text.data(), 1, text.size(), file_);
}

void trace(World& world, std::string_view name, std::initializer_list<TraceField> fields) {
    if (Trace* t = world.service<Trace>(); t && t->wanted()) {
        t->set_frame(world.time().frame_count());
        t->event(name, fields);
    }
}

}  // namespace bh
