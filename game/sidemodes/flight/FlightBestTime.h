#pragma once
#include <optional>
#include <string>

/// The longest flight so far, in a small file of its own in the data folder ("best <seconds>"),
/// replaced atomically so a crash never leaves half a number. The save file knows nothing of it.
class FlightBestTime {
  public:
    /// persistent data folder / flight_best.txt
    static std::string default_path();

    /// Reads the best time at `path`; none when there is no file yet. A file that is not one
    /// number of seconds is moved aside (so it is not overwritten) and `error` says what was
    /// wrong with it; the best then counts as none.
    static std::optional<float> load(const std::string& path, std::string& error);
    /// Writes `seconds` as the best time; false with a reason when it cannot be written.
    static bool store(const std::string& path, float seconds, std::string& error);
};
