#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace bh {

/// Parses an input script: one event a line, `<frame> down <x> <y>`, `<frame> move <x> <y>`,
/// `<frame> up <x> <y>` or `<frame> key <name> down|up`; blank lines and `#` comments are skipped.
/// Frames start at 1 and never go back. The events when the whole text is good, else a failure
/// "<name>:<line>: <what is wrong>" for the first bad line.
Result<std::vector<InputEvent>> parse_input_script(std::string_view text, std::string_view name);
/// The largest script read: hours of recorded play, far from what would exhaust memory.
inline constexpr size_t kMaxInputScriptBytes = 16u << 20;
/// Reads and parses a script file; an unreadable or larger file is a failure naming it.
Result<std::vector<InputEvent>> load_input_script(const std::string& path);
/// The gameplay seed a recording names in its comment line `# seed N`, if its first lines have one.
std::optional<uint64_t> recorded_seed(const std::string& path);
/// One event as a script line (no newline); positions keep every bit, so a replay is exact.
std::string format_input_event(const InputEvent& e);

/// Plays back a parsed script, each event at the start of its frame.
class ScriptInputSource final : public InputSource {
  public:
    explicit ScriptInputSource(std::vector<InputEvent> events) : events_(std::move(events)) {}
    void poll(uint64_t frame, std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= events_.size(); }

  private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace bh
