// The pause holds every screen: a run paused mid-action plays on after Resume exactly as a run that
// never paused, only later by the paused frames; and a press held or let go under the veil shoots,
// throws and steers nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandLine.h"

namespace fs = std::filesystem;
using testing_support::count_of;
using testing_support::run_app;
using testing_support::slurp;

namespace {

fs::path scratch(const std::string& name) {
    return testing_support::scratch_in("bowhold_pause_test", name);
}

/// One line of an input script, with its frame apart.
struct ScriptLine {
    long frame;
    std::string rest;  // everything after the frame number
};

std::vector<ScriptLine> parse(const std::string& text) {
    std::vector<ScriptLine> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        out.push_back({std::stol(line.substr(0, space)), line.substr(space)});
    }
    return out;
}

std::string write(const std::vector<ScriptLine>& lines) {
    std::string out;
    for (const ScriptLine& l : lines) out += std::to_string(l.frame) + l.rest + "\n";
    return out;
}

/// Frames on which nothing is held and no event happens nearby: a pause there changes only when
/// things happen, never what.
std::set<long> quiet_frames(const std::vector<ScriptLine>& lines, long last) {
    std::map<long, bool> busy;
    bool pointer = false;
    std::set<std::string> keys;
    long at = 1;
    auto mark_until = [&](long to) {
        for (; at < to; ++at) busy[at] = busy[at] || pointer || !keys.empty();
    };
    for (const ScriptLine& l : lines) {
        mark_until(l.frame);
        for (long f = l.frame - 2; f <= l.frame + 2; ++f) busy[f] = true;
        std::istringstream words(l.rest);
        std::string kind, name, updown;
        words >> kind;
        if (kind == "down") pointer = true;
        if (kind == "up") pointer = false;
        if (kind == "key") {
            words >> name >> updown;
            if (updown == "down")
                keys.insert(name);
            else
                keys.erase(name);
        }
    }
    mark_until(last + 1);
    std::set<long> quiet;
    for (long f = 2; f <= last; ++f)
        if (!busy[f]) quiet.insert(f);
    return quiet;
}

/// `lines` with Esc at `from` and again `frames` later; every event from `from` on comes later by
/// the paused frames.
std::vector<ScriptLine> paused(std::vector<ScriptLine> lines, long from, long frames) {
    std::vector<ScriptLine> out;
    bool added = false;
    auto add_pause = [&] {
        out.push_back({from, " key escape down"});
        out.push_back({from, " key escape up"});
        out.push_back({from + frames, " key escape down"});
        out.push_back({from + frames, " key escape up"});
        added = true;
    };
    for (ScriptLine& l : lines) {
        if (l.frame >= from && !added) add_pause();
        if (l.frame >= from) l.frame += frames;
        out.push_back(l);
    }
    if (!added) add_pause();
    return out;
}

/// A trace's events without the saves a pause and a resume make, each frame brought back by the
/// paused frames for events from `resume` on; events under the veil are kept as they are.
std::vector<std::string> unshifted(const std::string& trace, long resume, long frames) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"save\"") != std::string::npos) continue;
        const std::string head = "{\"frame\":";
        const size_t comma = line.find(',');
        long frame = std::stol(line.substr(head.size(), comma - head.size()));
        if (frame >= resume) frame -= frames;
        out.push_back(head + std::to_string(frame) + line.substr(comma));
    }
    return out;
}

/// Events of a trace on frames in [from, to).
int events_between(const std::string& trace, long from, long to) {
    int n = 0;
    for (const std::string& line : unshifted(trace, 1L << 40, 0)) {
        const long frame = std::stol(line.substr(9));
        n += frame >= from && frame < to;
    }
    return n;
}

struct Played {
    int rc;
    std::string trace;
};

Played play(const std::string& name, const std::string& scene, const std::string& script, long frames) {
    const fs::path dir = scratch(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << script;
    Played r;
    r.rc = run_app({"--headless", "--seed", "7", "--scene", scene, "--data-dir", (dir / "data").string(),
                    "--input", (dir / "input.txt").string(), "--frames", std::to_string(frames), "--trace",
                    (dir / "trace.jsonl").string()});
    r.trace = slurp((dir / "trace.jsonl").string());
    return r;
}

/// What the bot does on a screen, as an input script.
std::string bot_script(const std::string& scene, long frames) {
    const fs::path dir = scratch("bot_" + scene);
    fs::remove_all(dir);
    EXPECT_EQ(run_app({"--headless", "--seed", "7", "--scene", scene, "--autoplay", "--data-dir",
                       (dir / "data").string(), "--frames", std::to_string(frames), "--record",
                       (dir / "bot.txt").string()}),
              0);
    return slurp((dir / "bot.txt").string());
}

struct Screen {
    const char* scene;
    /// The pause begins at the first quiet frame after the first of these events.
    const char* mid_action;
    long frames;
};

class PauseHolds : public testing::TestWithParam<Screen> {};

// The bot's own input plays the screen; the same input with a pause of 400 frames in the middle of
// the action (monsters due, a ball or an arrow in flight, missiles on their way) gives the same
// events, 400 frames later, and none while the veil is up.
TEST_P(PauseHolds, APauseMidActionOnlyDelaysWhatFollows) {
    const Screen s = GetParam();
    constexpr long kPaused = 400;
    const std::vector<ScriptLine> plain = parse(bot_script(s.scene, s.frames));
    ASSERT_FALSE(plain.empty());
    const Played unpaused = play("plain", s.scene, write(plain), s.frames);
    ASSERT_EQ(unpaused.rc, 0);

    const size_t first = unpaused.trace.find(std::string("\"event\":\"") + s.mid_action + "\"");
    ASSERT_NE(first, std::string::npos) << s.mid_action;
    const long action = std::stol(unpaused.trace.substr(unpaused.trace.rfind("{\"frame\":", first) + 9));
    const std::set<long> quiet = quiet_frames(plain, s.frames - 200);
    const auto from = quiet.lower_bound(action + 3);
    ASSERT_NE(from, quiet.end());
    ASSERT_GT(events_between(unpaused.trace, *from, *from + 60), 0) << "the pause must come mid-action";

    const Played held = play("paused", s.scene, write(paused(plain, *from, kPaused)), s.frames + kPaused);
    ASSERT_EQ(held.rc, 0);
    EXPECT_EQ(events_between(held.trace, *from + 1, *from + kPaused), 0) << "nothing happens under the veil";
    EXPECT_EQ(unshifted(held.trace, *from + kPaused, kPaused), unshifted(unpaused.trace, 1L << 40, 0));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PauseHolds,
                         testing::Values(Screen{"GameScene", "spawn", 1500},
                                         Screen{"BasketballScene", "throw", 900},
                                         Screen{"BowDuelScene", "duel_shot", 900},
                                         Screen{"FlightScene", "missile", 900}),
                         [](const auto& info) { return std::string(info.param.scene); });

/// A drag on each screen that pauses while the finger is down: let go under the veil, or held past
/// Resume and let go after it.
struct HeldCase {
    const char* scene;
    const char* before;  // lines that bring the screen to where a drag shoots or throws
    long press;          // the drag's press; it pulls back for 15 frames
    const char* shot;    // the event a shot or throw makes
};

TEST(PauseHolds, ADragHeldWhenThePauseBeginsShootsNothing) {
    const HeldCase cases[] = {
        {"GameScene", "5 down 640 360\n6 up 640 360\n", 100, "\"clip\":\"fire_"},
        {"BasketballScene", "30 down 896 432\n31 up 896 432\n", 60, "\"event\":\"throw\""},
        {"BowDuelScene", "", 60, "\"event\":\"duel_shot\""},
    };
    for (const HeldCase& c : cases) {
        auto drag = [&c](long release, const std::string& pause) {
            std::ostringstream s;
            s << c.before << c.press << " down 700 300\n";
            for (long f = 1; f <= 15; ++f)
                s << c.press + f << " move " << 700 - 10 * f << ' ' << 300 + 10 * f << "\n";
            s << pause << release << " up 550 450\n";
            return s.str();
        };
        const long p = c.press + 20;
        auto esc = [](long f) {
            return std::to_string(f) + " key escape down\n" + std::to_string(f) + " key escape up\n";
        };
        // Never paused: the drag shoots, so the cases below show the pause at work.
        EXPECT_EQ(count_of(play("shot", c.scene, drag(p + 5, ""), 400).trace, c.shot), 1) << c.scene;
        // Let go under the veil, then Resume.
        const std::string under = drag(p + 50, esc(p)) + esc(p + 100);
        EXPECT_EQ(count_of(play("under", c.scene, under, 500).trace, c.shot), 0) << c.scene;
        // Still held at Resume, let go after it.
        const std::string across = drag(p + 150, esc(p) + esc(p + 100));
        EXPECT_EQ(count_of(play("across", c.scene, across, 500).trace, c.shot), 0) << c.scene;
    }
}

// A key held when the game pauses steers the plane no more once it plays on, until it is pressed again.
TEST(PauseHolds, AKeyHeldAcrossThePauseSteersNothingUntilPressedAgain) {
    const std::string script =
        "5 key d down\n"
        "20 key escape down\n20 key escape up\n"
        "120 key escape down\n120 key escape up\n"
        "200 key d up\n"
        "250 key d down\n260 key d up\n";
    const std::string trace = play("key", "FlightScene", script, 300).trace;
    std::vector<std::pair<long, bool>> d_changes;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"flight_keys\"") != std::string::npos)
            d_changes.emplace_back(std::stol(line.substr(9)), line.find("\"d\":true") != std::string::npos);
    // The d at 5 also starts the flight, whose plane takes its first step (seeing d) in the next frame.
    const std::vector<std::pair<long, bool>> expected{{6, true}, {120, false}, {250, true}, {260, false}};
    EXPECT_EQ(d_changes, expected);
}

}  // namespace
