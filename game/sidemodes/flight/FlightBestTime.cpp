/*
 * Keeps one number in a one-line text file. Reading is strict and writing uses the same "best "
 * prefix that parse demands, so the two formats must change together. Failures come back through
 * the error string and are not thrown.
 */
#include "game/sidemodes/flight/FlightBestTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/storage/Storage.h"

namespace {

std::optional<float> parse(std::string_view text) {
    constexpr std::string_view kKey = "best ";
    if (!text.starts_with(kKey)) return std::nullopt;
    text.remove_prefix(kKey.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the rest of the text, so "best 12.5x" is refused. from_chars also
    // accepts "inf" and "nan", hence the finite test.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::string FlightBestTime::default_path() {
    return bh::storage::persistent_data_path() + "/flight_best.txt";
}

std::optional<float> FlightBestTime::load(const std::string& path, std::string& error) {
    error.clear();
    // A missing file leaves error empty, which tells a first run from a damaged file.
    if (!bh::storage::file_exists(path)) return std::nullopt;
    auto bytes = bh::storage::read_file(path);
    if (!bytes) {
        error = bytes.error;
        return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    if (auto best = parse(text)) return best;
    error = path + ": line 1: expected \"best <seconds>\"";
    auto moved = bh::storage::move_aside(path, ".bad");
    error += moved ? "; kept as " + *moved : "; " + moved.error;
    return std::nullopt;
}

bool FlightBestTime::store(const std::string& path, float seconds, std::string& error) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    // With no slash in the path, substr returns the whole path, so equality means there is no
    // folder to create.
    if (!folder.empty() && folder != path) {
        if (auto made = bh::storage::create_directory(folder); !made) {
            error = made.error;
            return false;
        }
    }
    char line[64];
    // Rounds to hundredths, so 12.346 is read back as 12.35. Even the largest float, 39 digits
    // before the point, fits the buffer.
    const int n = std::snprintf(line, sizeof line, "best %.2f\n", static_cast<double>(seconds));
    const std::string_view text(line, static_cast<size_t>(n));
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    auto written = bh::storage::replace_file_atomically(path, bytes);
    if (!written) error = written.error;
    return bool(written);
}
