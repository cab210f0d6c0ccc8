/*
 * Checks the event trace as finished text: events sent through a world that holds a Trace service
 * come out one JSON object to a line, led by frame number and event name. The tests compare a
 * whole file after a short run, try a world without a trace and a path that cannot be opened, and
 * format one line directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Trace.h"
#include "platform/core/World.h"

namespace {
std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(Trace, WritesOneJsonObjectPerEventWithFrameAndExactNumbers) {
    auto path = std::filesystem::temp_directory_path() / "bowhold_trace_test.jsonl";
    {
        // The inner scope destroys the world, and the trace service with it, before the file is
        // read, so buffered lines have reached the disk.
        bh::World w;
        auto& t = w.set_service(std::make_shared<bh::Trace>());
        ASSERT_EQ(t.open(path.string()).error, "");
        w.scenes().add("GameScene", [](bh::World&) {});
        // Loading the scene writes a "scene" event by itself, at frame 0; the two steps after it
        // are why the later events carry frame 2.
        w.load_scene_now("GameScene");
        w.step();
        w.step();
        bh::trace(w, "damage", {{"id", 3}, {"amount", 60.60606060606061}, {"hp", 0.1}, {"text", "a\"b"}});
        bh::trace(w, "coin", {{"total", 30.0}, {"ok", true}});
    }
    EXPECT_EQ(read_all(path),
              "{\"frame\":0,\"event\":\"scene\",\"name\":\"GameScene\"}\n"
              "{\"frame\":2,\"event\":\"damage\",\"id\":3,\"amount\":60.60606060606061,\"hp\":0.1,\"text\":"
              "\"a\\\"b\"}\n"
              "{\"frame\":2,\"event\":\"coin\",\"total\":30.0,\"ok\":true}\n");
    std::filesystem::remove(path);
}

TEST(Trace, NothingHappensWithoutATraceAndUnwritablePathsAreReported) {
    bh::World w;
    bh::trace(w, "spawn", {{"id", 1}});  // no trace service: ignored
    bh::Trace t;
    auto opened = t.open("/nonexistent-dir/x/trace.jsonl");
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find("/nonexistent-dir/x/trace.jsonl"), std::string::npos);
}

TEST(Trace, TextThatIsNotUtf8IsWrittenReplacedSoTheLineStaysValidJson) {
    const std::string bad = "/tmp/caf\xe9/\xff\xfeplay";  // a Latin-1 folder name, and bytes no text has
    const std::string line = bh::Trace::line(4, "save", {{"path", bad}, {"ok", "caf\xc3\xa9"}});
    // Three invalid bytes give three U+FFFD characters (EF BF BD), one for each byte, while the
    // valid pair C3 A9 passes through unchanged.
    EXPECT_EQ(
        line,
        "{\"frame\":4,\"event\":\"save\",\"path\":\"/tmp/caf\xef\xbf\xbd/\xef\xbf\xbd\xef\xbf\xbdplay\","
        "\"ok\":\"caf\xc3\xa9\"}");
}
