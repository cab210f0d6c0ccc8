/*
 * Keeps a single number in a small text file, strict when reading and careful when replacing.
 * load() passes the bytes to parse() and moves aside whatever that refuses; damaged_ remembers a
 * move that failed, so that store() on the same object tries it again before writing. Values are
 * rounded by kept() on their way to the file.
 */
#include "game/sidemodes/BestScoreFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/storage/Storage.h"

namespace {

constexpr const char* kAsideSuffix = ".unreadable";

// Empty when there is no folder to create: "best.txt" has none, and "/best.txt" lies in the root.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string{} : path.substr(0, slash);
}

}  // namespace

BestScoreFile::BestScoreFile(Format format, std::string path)
    : format_(std::move(format)), path_(std::move(path)) {}

std::string BestScoreFile::path() const {
    return path_.empty() ? bh::storage::persistent_data_path() + "/" + format_.file : path_;
}

std::optional<double> BestScoreFile::parse(std::string text) const {
    // One line ending is dropped, "\n" or "\r\n"; a second one makes the text invalid.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!text.starts_with(format_.prefix)) return std::nullopt;
    const char* first = text.data() + format_.prefix.size();
    const char* last = text.data() + text.size();
    // from_chars would read a minus sign for decimals, and the check below has no lower bound, so
    // signs are refused here.
    if (first == last || *first == '-' || *first == '+') return std::nullopt;
    double value = 0;
    std::from_chars_result read{};
    if (format_.decimals == 0) {
        uint64_t whole = 0;
        read = std::from_chars(first, last, whole);
        value = static_cast<double>(whole);
    } else {
        read = std::from_chars(first, last, value, std::chars_format::fixed);
    }
    // The whole rest must be the number: "7.25m" stops before the end and fails. NaN needs its own
    // test because it compares false with max.
    if (read.ec != std::errc{} || read.ptr != last || !std::isfinite(value) || value > format_.max)
        return std::nullopt;
    return value;
}

bh::Result<std::optional<double>> BestScoreFile::load() {
    const std::string file = path();
    if (!bh::storage::file_exists(file)) return std::optional<double>{};
    auto bytes = bh::storage::read_file(file, kMaxBytes);
    std::string error;
    if (bytes) {
        if (auto best = parse(std::string(bytes->begin(), bytes->end()))) return best;
        char what[160];
        std::snprintf(what, sizeof what, ": line 1: expected \"%s<number>\" from 0 to %.0f%s",
                      format_.prefix.c_str(), format_.max, format_.decimals == 0 ? ", a whole number" : "");
        error = file + what;
    } else {
        error = bytes.error;
    }
    // Set before the move and cleared only once it succeeds.
    damaged_ = true;
    auto moved = bh::storage::move_aside(file, kAsideSuffix);
    if (moved) {
        damaged_ = false;
        error += "; kept as " + *moved;
    } else {
        error += "; " + moved.error;
    }
    return bh::fail(error);
}

// With 2 decimals the scale is 100: 7.256 becomes 725.6, then 726, then 7.26.
double BestScoreFile::kept(double value) const {
    const double scale = std::pow(10.0, format_.decimals);
    return std::round(value * scale) / scale;
}

bh::Status BestScoreFile::store(double value) {
    const std::string file = path();
    if (const std::string folder = folder_of(file); !folder.empty())
        if (auto made = bh::storage::create_directory(folder); !made) return made;
    if (damaged_ && bh::storage::file_exists(file))
        if (auto moved = bh::storage::move_aside(file, kAsideSuffix); !moved) return bh::fail(moved.error);
    damaged_ = false;
    char line[96];
    const int n =
        std::snprintf(line, sizeof line, "%s%.*f\n", format_.prefix.c_str(), format_.decimals, kept(value));
    // snprintf returns the length it wanted, or a negative number on error, so the count is held
    // between 0 and 95.
    const std::vector<uint8_t> bytes(line,
                                     line + std::max(0, std::min(n, static_cast<int>(sizeof line) - 1)));
    return bh::storage::replace_file_atomically(file, bytes);
}
