/*
 * Reads and writes the text form of input events, one event to a line, and plays a parsed list
 * back frame by frame. parse_input_script cuts the text into lines and has parse_line fill an
 * event from each; the first problem ends the parse with the script's name and line number.
 * format_input_event goes the other way and serves the recorder in Input. ScriptInputSource::poll
 * walks the list forward only, so it depends on the frame order that the parser enforces.
 */
#include "platform/input/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Excerpt.h"
#include "platform/storage/Storage.h"

namespace bh {

namespace {

// Splits at any run of whitespace, so no word is empty and the carriage return of a Windows line
// ending vanishes.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be digits: "12x" stops early and fails the end check, a sign is refused, and
// a number too big for 64 bits sets ec. Finger numbers are read with this as well.
bool parse_frame(const std::string& s, uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && out >= 1;
}

bool parse_coordinate(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The end check refuses trailing text such as "1.5x"; isfinite refuses "inf", "nan" and
    // numbers too large for a float, which strtof turns into infinity.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold beyond ASCII.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Parses one non-empty line; returns what is wrong with it, or "".
std::string parse_line(const std::vector<std::string>& w, InputEvent& e) {
    // w[0] exists because the caller skips lines without words. On a problem e may be half filled,
    // and the caller drops it.
    if (!parse_frame(w[0], e.frame)) return quoted_excerpt(w[0]) + " is not a frame number (1 or more)";
    if (w.size() < 2) return "an event (down, move, up, key, touch or lift) must follow the frame number";
    const std::string& kind = w[1];
    if (kind == "down" || kind == "move" || kind == "up") {
        e.kind = kind == "down"   ? InputEvent::Kind::Down
                 : kind == "move" ? InputEvent::Kind::Move
                                  : InputEvent::Kind::Up;
        if (w.size() != 4) return "\"" + kind + "\" takes two coordinates, x and y";
        if (!parse_coordinate(w[2], e.position.x)) return "x " + quoted_excerpt(w[2]) + " is not a number";
        if (!parse_coordinate(w[3], e.position.y)) return "y " + quoted_excerpt(w[3]) + " is not a number";
        return {};
    }
    if (kind == "key") {
        e.kind = InputEvent::Kind::Key;
        // Names may hold spaces ("left shift"): everything between "key" and the last word.
        if (w.size() < 4) return "\"key\" takes a key name and then down or up";
        const std::string& state = w.back();
        if (state != "down" && state != "up")
            return "a key event ends in down or up, not " + quoted_excerpt(state);
        e.key_down = state == "down";
        e.key = lower(w[2]);
        // For "5 key Left Shift down" w has five words: the name starts as "left", i = 3 adds "
        // shift", and the loop stops before the closing "down".
        for (size_t i = 3; i + 1 < w.size(); ++i) e.key += " " + lower(w[i]);
        return {};
    }
    if (kind == "touch" || kind == "lift") {
        // Another finger than the pointer: "touch FINGER X Y" while held, "lift FINGER X Y".
        e.kind = InputEvent::Kind::Touch;
        e.key_down = kind == "touch";
        if (w.size() != 5) return "\"" + kind + "\" takes a finger number and two coordinates, x and y";
        uint64_t finger = 0;
        // The upper limit also guarantees that the cast to int below cannot overflow.
        if (!parse_frame(w[2], finger) || finger > 1000)
            return "finger " + quoted_excerpt(w[2]) + " is not a number from 1 to 1000";
        e.finger = static_cast<int>(finger);
        if (!parse_coordinate(w[3], e.position.x)) return "x " + quoted_excerpt(w[3]) + " is not a number";
        if (!parse_coordinate(w[4], e.position.y)) return "y " + quoted_excerpt(w[4]) + " is not a number";
        return {};
    }
    return "unknown event " + quoted_excerpt(kind) + " (expected down, move, up, key, touch or lift)";
}

// The longest results, such as -1.17549435e-38, have 15 characters, well within the buffer.
std::string format_coordinate(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // 9 digits give the float back exactly
    return buf;
}

}  // namespace

Result<std::vector<InputEvent>> parse_input_script(std::string_view text, std::string_view name) {
    std::vector<InputEvent> events;
    size_t line_no = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is read like the others, and a newline at the very end
        // adds no extra line.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        // A "#" starts a comment anywhere in the line. Lines left without words are skipped but
        // already counted, so reported line numbers match the file.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words = split_words(line);
        if (words.empty()) continue;
        InputEvent e;
        std::string problem = parse_line(words, e);
        // Equal frames are fine, as one frame may have several events: 7, 7, 9 passes, while 9
        // followed by 7 is refused.
        if (problem.empty() && !events.empty() && e.frame < events.back().frame)
            problem = "frame " + std::to_string(e.frame) + " comes after frame " +
                      std::to_string(events.back().frame);
        if (!problem.empty()) return fail(std::string(name) + ":" + std::to_string(line_no) + ": " + problem);
        events.push_back(std::move(e));
    }
    return events;
}

Result<std::vector<InputEvent>> load_input_script(const std::string& path) {
    auto bytes = storage::read_file(path, kMaxInputScriptBytes);
    if (!bytes) return fail("the input script: " + bytes.error);
    // The view only borrows the bytes, which live until the return; the events hold their own
    // copies of the key names.
    return parse_input_script(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                              path);
}

std::optional<uint64_t> recorded_seed(const std::string& path) {
    // The recorder writes it second; a few lines are plenty and a huge file is not read for it,
    // nor a huge first line.
    std::ifstream file(path, std::ios::binary);
    std::string head(1024, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read: a short file gives fewer bytes, and one that did not open gives
    // none, so the search below finds nothing.
    head.resize(static_cast<size_t>(file.gcount()));
    std::istringstream in(head);
    std::string line;
    // A line of 200 characters or more ends the search. Four shorter lines with their newlines
    // take at most 800 of the 1024 bytes, so a seed is never read from a line cut off by the
    // buffer's end.
    for (int n = 0; n < 4 && std::getline(in, line) && line.size() < 200; ++n) {
        const std::vector<std::string> w = split_words(line);
        uint64_t seed = 0;
        if (w.size() == 3 && w[0] == "#" && w[1] == "seed") {
            auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), seed);
            if (ec == std::errc{} && end == w[2].data() + w[2].size()) return seed;
        }
    }
    return std::nullopt;
}

// Gives lines such as "12 key left shift down", "12 down 640 360" or "12 lift 2 640 360", which
// parse_line reads back. A key has no position, so it returns early.
std::string format_input_event(const InputEvent& e) {
    std::string frame = std::to_string(e.frame);
    switch (e.kind) {
        case InputEvent::Kind::Key:
            return frame + " key " + e.key + (e.key_down ? " down" : " up");
        case InputEvent::Kind::Down:
            frame += " down ";
            break;
        case InputEvent::Kind::Move:
            frame += " move ";
            break;
        case InputEvent::Kind::Up:
            frame += " up ";
            break;
        case InputEvent::Kind::Touch:
            frame += (e.key_down ? " touch " : " lift ") + std::to_string(e.finger) + " ";
            break;
    }
    return frame + format_coordinate(e.position.x) + " " + format_coordinate(e.position.y);
}

// Appends to out without clearing it, and never steps back, so frames must be asked for in rising
// order. With events on frames 3, 3 and 5, poll(3) hands out two, poll(4) none, and poll(6) drops
// the last one unplayed.
void ScriptInputSource::poll(uint64_t frame, std::vector<InputEvent>& out) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already gone
    while (next_ < events_.size() && events_[next_].frame == frame) out.push_back(events_[next_++]);
}

}  // namespace bh
