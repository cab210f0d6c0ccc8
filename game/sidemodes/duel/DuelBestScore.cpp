/*
 * Keeps one best score as a line of decimal text. load() gives 0 both for a missing file and for
 * one it cannot read or parse, but remembers the second case in unreadable_. save() uses that flag
 * to move such a file aside before writing, so both calls belong on the same object, load() first.
 */
#include "game/sidemodes/duel/DuelBestScore.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/storage/Storage.h"

namespace {

bool parse_score(const std::vector<uint8_t>& bytes, int& out) {
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    // The number must fill the whole text: "12" passes, while "12a", "+5" and "-3" fail. out may
    // be changed even when the result is false.
    return !text.empty() && ec == std::errc{} && end == last && out >= 0;
}

}  // namespace

std::string DuelBestScore::path() {
    return bh::storage::persistent_data_path() + "/duel_best.txt";
}

int DuelBestScore::load(std::string& error) {
    const std::string file = path();
    if (!bh::storage::file_exists(file)) return 0;
    auto bytes = bh::storage::read_file(file);
    if (!bytes) {
        error = bytes.error;
        unreadable_ = true;
        return 0;
    }
    int score = 0;
    if (!parse_score(*bytes, score)) {
        error = file + ": line 1: expected the best score as one whole number from 0 up";
        unreadable_ = true;
        return 0;
    }
    return score;
}

bool DuelBestScore::save(int score, std::string& error) {
    const std::string file = path();
    if (auto made = bh::storage::create_directory(bh::storage::persistent_data_path()); !made) {
        error = made.error;
        return false;
    }
    if (unreadable_ && bh::storage::file_exists(file)) {
        if (auto moved = bh::storage::move_aside(file, ".unreadable"); !moved) {
            error = moved.error;
            return false;
        }
        // Cleared only once the move has worked; a failed move returns earlier and leaves the old
        // file in place.
        unreadable_ = false;
    }
    const std::string text = std::to_string(score) + "\n";
    auto written = bh::storage::replace_file_atomically(
        file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!written) error = written.error;
    return bool(written);
}
