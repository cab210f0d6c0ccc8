#pragma once
#include <functional>
#include <string_view>

namespace bh {

/// Writes one line to the game's log (standard error unless a sink is set), as
/// "bowhold: <line>", with any line breaks in it turned to spaces. Every error the game reports
/// goes through here, so each is one line.
void log_line(std::string_view line);
/// Replaces where log lines go; tests capture them. An empty sink restores standard error.
void set_log_sink(std::function<void(std::string_view)> sink);

}  // namespace bh
