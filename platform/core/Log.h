#pragma once
#include <functional>
#include <string_view>

namespace bh {

/// Writes one line to the game's log (standard error unless a sink is set).
void log_line(std::string_view line);
/// Replaces where log lines go; tests capture them. An empty sink restores standard error.
void set_log_sink(std::function<void(std::string_view)> sink);

}  // namespace bh
