// Input: scripts (parsing and errors), per-frame edges, record-then-replay, screen to world.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/Camera.h"

namespace {

using Kind = bh::InputEvent::Kind;

// What a frame's input looked like, as one comparable line.
std::string snapshot(const bh::Input& in) {
    // Only the space key is tracked, as down, held and up. Touch positions are cut to whole
    // numbers below, so a touch at 200.25 prints as 200, while the pointer keeps three decimals.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%c%c%c %.3f,%.3f keys:%d%d%d", in.pointer_down() ? 'D' : '-',
                  in.pointer_held() ? 'H' : '-', in.pointer_up() ? 'U' : '-',
                  static_cast<double>(in.pointer_position().x), static_cast<double>(in.pointer_position().y),
                  in.key_down("space"), in.key_held("space"), in.key_up("space"));
    std::string line = buf;
    for (bh::Vec2 t : in.other_touches())
        line +=
            " touch " + std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y));
    return line;
}

std::vector<std::string> run_script(const std::vector<bh::InputEvent>& events, int frames) {
    bh::World w;
    bh::Input& in = bh::install_input(w);
    // The source goes in before the first step, so script frame 1 is the first step and out[n - 1]
    // holds frame n.
    in.set_source(std::make_unique<bh::ScriptInputSource>(events));
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        w.step();
        out.push_back(snapshot(in));
    }
    return out;
}

}  // namespace

TEST(InputScript, ParsesEventsCommentsAndKeyNamesWithSpaces) {
    // Eight lines give six events, because the comment line and the blank one yield none. Two
    // events may share a frame, as the two on frame 2 do, and they keep their order in the text.
    std::string text =
        "# a drag\n"
        "\n"
        "1 down 640 360\n"
        "2 move 600.5 380   # pulled back\n"
        "2 key Left Shift down\n"
        "3 touch 2 100 200.25\n"
        "4 lift 2 100 200.25\n"
        "9 up 0 720\n";
    auto parsed = bh::parse_input_script(text, "drag.txt");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& ev = *parsed;
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0], (bh::InputEvent{1, Kind::Down, {640, 360}, "", false}));
    EXPECT_EQ(ev[1], (bh::InputEvent{2, Kind::Move, {600.5f, 380}, "", false}));
    // The last word is the direction and all between it and "key" is the name, spaces included,
    // put in lower case. A key event's position stays zero.
    EXPECT_EQ(ev[2], (bh::InputEvent{2, Kind::Key, {}, "left shift", true}));
    // Touch and lift share one kind: the flag tells them apart, and the last field is the finger
    // number.
    EXPECT_EQ(ev[3], (bh::InputEvent{3, Kind::Touch, {100, 200.25f}, "", true, 2}));
    EXPECT_EQ(ev[4], (bh::InputEvent{4, Kind::Touch, {100, 200.25f}, "", false, 2}));
    EXPECT_EQ(ev[5], (bh::InputEvent{9, Kind::Up, {0, 720}, "", false}));
}

TEST(InputScript, MalformedLineNamesFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 1 2\nx down 1 2\n", "s.txt:2: \"x\" is not a frame number (1 or more)"},
        {"0 down 1 2\n", "s.txt:1: \"0\" is not a frame number (1 or more)"},
        {"# c\n3 jump 1 2\n",
         "s.txt:2: unknown event \"jump\" (expected down, move, up, key, touch or lift)"},
        {"3 touch 1 2\n", "s.txt:1: \"touch\" takes a finger number and two coordinates, x and y"},
        {"3 lift 0 1 2\n", "s.txt:1: finger \"0\" is not a number from 1 to 1000"},
        {"3 touch 2 1 y\n", "s.txt:1: y \"y\" is not a number"},
        {"3 down 1\n", "s.txt:1: \"down\" takes two coordinates, x and y"},
        {"3 move 1 2 3\n", "s.txt:1: \"move\" takes two coordinates, x and y"},
        {"3 up 1 two\n", "s.txt:1: y \"two\" is not a number"},
        {"3 key a sideways\n", "s.txt:1: a key event ends in down or up, not \"sideways\""},
        {"3 key down\n", "s.txt:1: \"key\" takes a key name and then down or up"},
        {"5 down 1 2\n4 up 1 2\n", "s.txt:2: frame 4 comes after frame 5"},
        {"5\n", "s.txt:1: an event (down, move, up, key, touch or lift) must follow the frame number"},
    };
    for (const Case& c : cases) {
        auto ev = bh::parse_input_script(c.text, "s.txt");
        EXPECT_FALSE(ev) << c.text;
        EXPECT_EQ(ev.error, c.error) << c.text;
    }
    EXPECT_EQ(bh::load_input_script("/nonexistent/in.txt").error,
              "the input script: cannot open /nonexistent/in.txt: No such file or directory");
}

TEST(Input, EdgesLastOneFrameAndHeldSpansTheDrag) {
    auto ev = bh::parse_input_script(
        "2 down 100 200\n"
        "4 move 110 200\n"
        "5 up 120 200\n"
        "6 key space down\n"
        "8 key space up\n"
        "9 down 1 1\n9 up 2 2\n",  // a tap within one frame
        "t");
    ASSERT_TRUE(ev) << ev.error;
    // One line for each of frames 1 to 9. Frame 3 has no event, yet the pointer stays held where
    // it was. The up on frame 5 clears held at once and leaves the position at 120,200 for the key
    // frames. The tap on frame 9 shows both edges without held, at the later of its two positions.
    std::vector<std::string> expected = {
        "--- 0.000,0.000 keys:000",     "DH- 100.000,200.000 keys:000", "-H- 100.000,200.000 keys:000",
        "-H- 110.000,200.000 keys:000", "--U 120.000,200.000 keys:000", "--- 120.000,200.000 keys:110",
        "--- 120.000,200.000 keys:010", "--- 120.000,200.000 keys:001", "D-U 2.000,2.000 keys:000",
    };
    EXPECT_EQ(run_script(*ev, 9), expected);
}

TEST(Input, EachHolderOfAKeyLetsGoOnlyOfItsOwnHold) {
    bh::World w;
    bh::Input& in = bh::install_input(w);
    in.set_source(std::make_unique<bh::ScriptInputSource>(
        *bh::parse_input_script("2 key space down\n5 key space up\n5 key space up\n", "t")));
    const int pad = 0, other = 0;  // two on-screen holders, told apart by address
    std::vector<std::string> seen;
    // Holders after each frame: none, keyboard, keyboard and pad, all three, pad and other, other,
    // none. The second keyboard up on frame 5 must not take away a hold that belongs to pad or
    // other, or the key would come up before frame 7.
    for (int frame = 1; frame <= 7; ++frame) {
        w.step();  // holders hold in the frame, after its input is read, as a button's update does
        if (frame == 3) in.hold_key("space", &pad, true);
        if (frame == 4) in.hold_key("space", &other, true);
        if (frame == 6) in.hold_key("space", &pad, false);
        if (frame == 6) in.hold_key("space", &pad, false);  // twice changes nothing
        if (frame == 7) in.hold_key("space", &other, false);
        seen.push_back(snapshot(in).substr(snapshot(in).find("keys:")));
    }
    // Down once when the keyboard takes it, up only when the last of the three lets go.
    const std::vector<std::string> expected = {"keys:000", "keys:110", "keys:010", "keys:010",
                                               "keys:010", "keys:010", "keys:001"};
    EXPECT_EQ(seen, expected);
}

namespace {
// SDL_Event is a union, so only the member that belongs to the type is filled: motion events have
// no button, and the two button events need the left one set.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which comes
// in window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}
}  // namespace

TEST(Input, RecordedWindowedRunReplaysFrameForFrame) {
    auto path = (std::filesystem::temp_directory_path() / "bowhold-input-record.txt").string();
    // A 1920x1200 window letterboxes the 16:9 screen into a band 60 pixels from the top.
    std::vector<std::vector<SDL_Event>> frames = {
        {},
        {mouse(SDL_MOUSEMOTION, 10, 10), mouse(SDL_MOUSEMOTION, 960, 600),
         mouse(SDL_MOUSEBUTTONDOWN, 960, 600)},
        {mouse(SDL_MOUSEMOTION, 333, 777)},
        {key(SDL_KEYDOWN, SDLK_SPACE), mouse(SDL_MOUSEBUTTONUP, 334, 778)},
        {finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
         finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)},  // the second finger is a touch of its own
        {finger(SDL_FINGERMOTION, 8, 0.8f, 0.9f),
         finger(SDL_FINGERMOTION, 9, 0.1f, 0.1f)},  // 9 never went down
        {finger(SDL_FINGERUP, 8, 0.8f, 0.9f)},
        {finger(SDL_FINGERUP, 7, 0.5f, 0.5f), key(SDL_KEYUP, SDLK_SPACE)},
    };
    std::vector<std::string> live;
    {
        bh::World w;
        bh::Input& in = bh::install_input(w);
        auto& sdl = in.set_source(std::make_unique<bh::SdlInputSource>());
        // The window size scales the finger fractions and the viewport maps window pixels to the
        // 1280x720 screen. The mouse at 960,600 becomes 960 * 1280 / 1920 = 640 and (600 - 60) *
        // 720 / 1080 = 360.
        sdl.set_window_size(1920, 1200);
        sdl.set_viewport(0, 60, 1920, 1080);
        // Recording begins before the first step, so the frame numbers in the file match those of
        // a replay in a new world.
        ASSERT_TRUE(in.start_recording(path));
        for (auto& events : frames) {
            // A frame's events are all handed over before the step that reads them; of several
            // moves in one frame the snapshot shows the last.
            for (auto& e : events) sdl.handle(e);
            w.step();
            live.push_back(snapshot(in));
        }
        // The recording is ended before the file is loaded below.
        in.stop_recording();
    }
    EXPECT_EQ(live[1], "DH- 640.000,360.000 keys:000");  // the window's centre is the screen's
    // Finger 7 at 0.25, 0.5 is window pixel 480,600 and so screen 320,360: it drives the pointer.
    // Finger 8 at 0.9, 0.9 is pixel 1728,1080, which gives 1152,680.
    EXPECT_EQ(live[4], "DH- 320.000,360.000 keys:010 touch 1152,680");
    EXPECT_EQ(live[5], "-H- 320.000,360.000 keys:010 touch 1024,680");
    EXPECT_EQ(live[6], "-H- 320.000,360.000 keys:010");
    auto ev = bh::load_input_script(path);
    ASSERT_TRUE(ev) << ev.error;
    // The replay has no window or viewport, so it can match only if the file holds positions
    // already mapped to the screen.
    EXPECT_EQ(run_script(*ev, static_cast<int>(frames.size())), live);
    std::filesystem::remove(path);
}

TEST(Input, RecordingToAnUnwritablePathIsAnErrorNamingIt) {
    bh::World w;
    EXPECT_EQ(bh::install_input(w).start_recording("/nonexistent/dir/rec.txt").error,
              "cannot write the input recording /nonexistent/dir/rec.txt");
}

TEST(Input, PointerToWorldThroughTheMainCamera) {
    bh::World w;
    bh::Input& in = bh::install_input(w);
    EXPECT_EQ(in.pointer_world(), (bh::Vec2{}));  // no camera yet
    auto& cam_obj = w.create_object("Main Camera");
    cam_obj.transform().set_position(bh::Vec3{2, 1, -10});
    cam_obj.add_component<bh::Camera>().orthographic_size = 5;
    struct Case {
        bh::Vec2 screen, world;
    };
    // The orthographic size is half the view's height, so the view reaches 5 units up and down and
    // 5 * 16 / 9 = 8.889 sideways from the camera at 2,1. Screen y grows downwards and world y
    // upwards, so the top left corner 0,0 has world y 1 + 5 = 6.
    const Case cases[] = {
        {{640, 360}, {2, 1}},
        {{0, 0}, {2 - 5 * 16.0f / 9, 6}},
        {{1280, 720}, {2 + 5 * 16.0f / 9, -4}},
    };
    for (const Case& c : cases) {
        // The event is applied directly, with no source and no step, so its frame number plays no
        // part here.
        in.apply({0, Kind::Move, c.screen, "", false});
        EXPECT_NEAR(in.pointer_world().x, c.world.x, 1e-4f);
        EXPECT_NEAR(in.pointer_world().y, c.world.y, 1e-4f);
    }
}
