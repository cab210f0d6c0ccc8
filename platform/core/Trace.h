#pragma once
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

namespace bh {

class World;

/// Points as [[x, y], ...], for paths and sets of positions.
using TracePoints = std::vector<std::pair<double, double>>;

/// One value of a trace event: a whole number, a real number, a text, a truth value or points.
using TraceValue = std::variant<int64_t, double, std::string, bool, TracePoints>;

struct TraceField {
    std::string_view key;
    TraceValue value;
    TraceField(std::string_view k, int v) : key(k), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, uint64_t v) : key(k), value(static_cast<int64_t>(v)) {}
    /// size_t is unsigned long on wasm32, where it is none of the types above.
    TraceField(std::string_view k,
               std::same_as<unsigned long> auto v) requires(!std::is_same_v<unsigned long, uint64_t>)
        : key(k), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    TraceField(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    TraceField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    TraceField(std::string_view k, TracePoints v) : key(k), value(std::move(v)) {}
};

/// Game events as JSON Lines, one object a line: {"frame":N,"event":"...",...}. Written as they
/// happen and flushed at close, so two runs with the same seed and input give identical files.
/// Texts that are not valid UTF-8 (a path from the command line may be anything) are written with
/// the bad bytes replaced, so every line stays valid JSON.
class Trace {
  public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    /// Opens (replacing) the file; a failure names it when it cannot be written.
    Status open(const std::string& path);
    void close();
    /// Pushes what was written so far to the file, for readers while the run goes on.
    void flush();
    bool is_open() const { return file_ != nullptr; }
    /// Why writing stopped (a closed pipe, a full disk, a file-size limit), or empty. The first
    /// failure is logged once and closes the file: the run goes on without the rest of its trace.
    const std::string& write_error() const { return write_error_; }
    void set_frame(uint64_t frame) { frame_ = frame; }
    void event(std::string_view name, std::initializer_list<TraceField> fields = {});
    /// Also write an "objects" event with the live object count every frame.
    bool object_counts = false;
    /// Called with every event before it is written, also when no file is open: lets a tool read
    /// the run's events as they happen without a file in between.
    std::function<void(std::string_view name, std::initializer_list<TraceField> fields)> listener;
    /// True when events go anywhere: to a file or to the listener.
    bool wanted() const { return file_ != nullptr || static_cast<bool>(listener); }

    /// One event as the trace writes it, without the newline.
    static std::string line(uint64_t frame, std::string_view name, std::initializer_list<TraceField> fields);

  private:
    void write_failed(int err);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string write_error_;
    uint64_t frame_ = 0;
};

/// Writes an event to the world's trace, if the run has one.
void trace(World& world, std::string_view name, std::initializer_list<TraceField> fields = {});

}  // namespace bh
