/*
 * Turns a compiled message catalogue into a map from message to translation, refusing the whole
 * file at the first entry that breaks a rule. Reading loads the file and hands its bytes to the
 * parser, which settles the byte order from the magic number, checks the header, then walks two
 * parallel tables of originals and translations. Each number passes through one bounds-checked
 * reader, and kept strings are copied out, so a finished catalogue does not depend on the buffer.
 */
#include "platform/text/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

namespace bh {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
// Catalogues are small; a file far beyond this is not one of ours.
constexpr size_t kMaxBytes = 16u << 20;

uint32_t swap32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

class Words {
  public:
    Words(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}
    bool at(uint64_t offset, uint32_t& out) const {
        if (offset + 4 > bytes_.size()) return false;
        uint32_t v = 0;
        // Works from the highest byte down, so the bytes de 12 04 95 give 0x950412de whatever the
        // host's own byte order.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes_[offset + i]);
        out = swapped_ ? swap32(v) : v;
        return true;
    }

  private:
    std::string_view bytes_;
    bool swapped_;
};

}  // namespace

std::string placeholders(std::string_view text) {
    std::set<std::string> found;
    // The search resumes just after the opening brace, not the closing one, so `{a{0}}` still
    // yields `{0}`.
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        size_t end = text.find('}', i);
        if (end == std::string_view::npos) break;
        std::string_view inside = text.substr(i + 1, end - i - 1);
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos)
            found.insert(std::string(text.substr(i, end - i + 1)));
    }
    // The set sorts as text, `{10}` before `{2}`; that is enough for comparing two texts, whatever
    // order each uses them in.
    std::string out;
    for (const std::string& p : found) out += p;
    return out;
}

Result<Catalogue> Catalogue::parse(std::string_view bytes, const std::string& where) {
    uint32_t magic = 0;
    if (!Words(bytes, false).at(0, magic) || (magic != kMagic && magic != kMagicSwapped))
        return fail(where + ": not a message catalogue (no .mo magic number)");
    const Words w(bytes, magic == kMagicSwapped);
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!w.at(4, revision) || !w.at(8, count) || !w.at(12, originals) || !w.at(16, translations))
        return fail(where + ": the catalogue's header is cut short");
    // Only the upper 16 bits, the major revision, must be zero: 1 passes, 65536 is refused.
    if ((revision >> 16) != 0)
        return fail(where + ": catalogue revision " + std::to_string(revision) + " is unknown");
    // Read a string from a table of (length, offset) pairs, checking it lies inside the file.
    auto string_at = [&](uint32_t table, uint32_t i, std::string_view& out) {
        uint32_t length = 0, offset = 0;
        // Widened before multiplying, so a huge table offset or index cannot wrap round to a place
        // inside the file.
        const uint64_t entry = uint64_t(table) + uint64_t(i) * 8;
        if (!w.at(entry, length) || !w.at(entry + 4, offset)) return false;
        // In a 100-byte file, offset 90 with length 9 passes, but length 10 is refused.
        if (uint64_t(offset) + length >= bytes.size()) return false;  // the NUL after it too
        out = bytes.substr(offset, length);
        return true;
    };
    Catalogue c;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id, text;
        if (!string_at(originals, i, id) || !string_at(translations, i, text))
            return fail(where + ": message " + std::to_string(i + 1) + " lies outside the file");
        if (id.empty()) continue;  // the header entry
        // A plural entry holds its forms separated by NULs; without a NUL, find gives npos and the
        // whole string stays.
        id = id.substr(0, id.find('\0'));
        text = text.substr(0, text.find('\0'));
        // Left out of the map, so find gives null and tr falls back to the id.
        if (text.empty()) continue;
        if (placeholders(id) != placeholders(text))
            return fail(where + ": the translation of \"" + std::string(id) +
                        "\" does not keep its placeholders " +
                        (placeholders(id).empty() ? "(none)" : placeholders(id)));
        // emplace keeps the first translation when an id occurs twice.
        c.messages_.emplace(std::string(id), std::string(text));
    }
    return c;
}

Result<Catalogue> Catalogue::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file.string() + ": cannot be read");
    std::string bytes;
    // One byte over the limit, so a file that is too large shows itself without its size being
    // asked for.
    bytes.resize(kMaxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxBytes) return fail(file.string() + ": too large for a message catalogue");
    return parse(bytes, file.string());
}

// The pointer leads into the map, so it holds only while this catalogue keeps its entries.
const std::string* Catalogue::find(std::string_view id) const {
    auto it = messages_.find(std::string(id));
    return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace bh
