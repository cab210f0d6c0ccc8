#include "platform/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/World.h"

namespace bh {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::flush() {
    if (file_) std::fflush(file_);
}

std::string Trace::json_string(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string Trace::json(const TraceValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return json_string(*s);
    if (auto* points = std::get_if<TracePoints>(&v)) {
        std::string out = "[";
        for (const auto& [x, y] : *points) {
            if (out.size() > 1) out += ",";
            out += "[" + json(x) + "," + json(y) + "]";
        }
        return out + "]";
    }
    double d = std::get<double>(v);
    if (!std::isfinite(d)) return "null";
    // Shortest text that reads back to the same double, so traces compare exactly.
    char buf[40];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::string out = buf;
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
    return out;
}

void Trace::event(std::string_view name, std::initializer_list<TraceField> fields) {
    if (listener) listener(name, fields);
    if (!file_) return;
    std::string line = "{\"frame\":" + std::to_string(frame_) + ",\"event\":" + json_string(name);
    for (const TraceField& f : fields) line += "," + json_string(f.key) + ":" + json(f.value);
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), file_);
}

void trace(World& world, std::string_view name, std::initializer_list<TraceField> fields) {
    if (Trace* t = world.service<Trace>(); t && t->wanted()) {
        t->set_frame(world.time().frame_count());
        t->event(name, fields);
    }
}

}  // namespace bh
