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
    return !text.empty() && ec == std::errc{} && end == last && out >= 0;
}

}  // namespace

std::string DuelBestScore::path() {
    return bh::storage::persistent_data_path() + "/duel_best.txt";
}

int DuelBestScore::load(std::string& error) {
    const std::string file = path();
    if (!bh::storage::file_exists(file)) return 0;
    std::vector<uint8_t> bytes;
    if (!bh::storage::read_file(file, bytes, error)) {
        unreadable_ = true;
        return 0;
    }
    int score = 0;
    if (!parse_score(bytes, score)) {
        error = file + ": line 1: expected the best score as one whole number from 0 up";
        unreadable_ = true;
        return 0;
    }
    return score;
}

bool DuelBestScore::save(int score, std::string& error) {
    const std::string file = path();
    if (!bh::storage::create_directory(bh::storage::persistent_data_path(), error)) return false;
    if (unreadable_ && bh::storage::file_exists(file)) {
        std::string moved_to;
        if (!bh::storage::move_aside(file, ".unreadable", moved_to, error)) return false;
        unreadable_ = false;
    }
    const std::string text = std::to_string(score) + "\n";
    return bh::storage::replace_file_atomically(
        file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}
