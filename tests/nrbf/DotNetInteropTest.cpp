/*
 * Checks that save files pass in both directions between Savedatamanager and .NET's serializer,
 * run through Mono. A C# mirror program reads our file and prints it, or writes files of its own
 * with the expected text beside them; describe makes the same text here, so records are compared
 * as strings. One test compares whole files byte by byte, and the last sends unsound values
 * through a real load and save. The fixture skips the tests where Mono is missing and gives each
 * process a folder that is removed afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/Savedatamanager.h"
#include "nrbf/NrbfTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nrbf/Reader.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

using nrbf_test::run;

// Repeated calls are cheap, since an exe that already exists is not compiled again. The path is
// empty if compiling failed, which SetUp checks before a test puts it into a command.
fs::path mirror() {
    return nrbf_test::compiled("Bowhold");
}

// C# prints booleans with a capital letter, and the texts must match exactly.
std::string b(bool v) {
    return v ? "True" : "False";
}
// The shortest form of a double needs at most 24 characters, so the buffer cannot run out and the
// error code is not looked at. The shorter of plain and scientific notation is chosen: 12.5 and
// 9001 stay as they are, but 100000 would become 1e+05.
std::string num(double v) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;  // shortest text that reads back exactly
    return std::string(buf, end);
}

/// The same text the mirror program prints for a record.
std::string describe(const UserDataClass& u) {
    std::ostringstream o;
    o << "is_BgmSoundoff=" << b(u.is_BgmSoundoff) << "\nis_EffectSoundoff=" << b(u.is_EffectSoundoff)
      << "\nleft_rewardad_time=" << u.left_rewardad_time << "\nCurrentBowList=";
    // A missing list prints null and an empty one prints nothing, so the two can be told apart.
    if (!u.CurrentBowList)
        o << "null";
    else
        for (size_t i = 0; i < u.CurrentBowList->size(); ++i) o << (i ? "," : "") << (*u.CurrentBowList)[i];
    o << "\nselectedBowNum=" << u.selectedBowNum << "\nSTRLv=" << u.STRLv << "\nSTRExp=" << num(u.STRExp)
      << "\ncastleLv=" << u.castleLv << "\nCoin=" << num(u.Coin) << "\nstageNum=" << u.stageNum
      << "\nUserStageList=";
    // Each entry ends with a semicolon, where bows have commas between them: six stages print as
    // 0:10;1:9; and so on.
    for (auto& e : u.UserStageList) o << e->stageNum << ":" << e->defeatCount << ";";
    o << "\nUserEventList=";
    for (auto& e : u.UserEventList) o << e->stageNum << ":" << b(e->is_activated) << ";";
    o << "\n";
    return o.str();
}

struct Interop : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!nrbf_test::mono_available()) GTEST_SKIP() << "mcs and mono are not installed; run scripts/setup";
        ASSERT_FALSE(mirror().empty()) << "the C# mirror program did not compile";
        dir = fs::temp_directory_path() / ("bowhold-interop-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped or failed, and then dir was never set.
        if (!dir.empty()) fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(Interop, DotNetReadsEveryFieldOfOurFile) {
    UserDataClass u;
    u.is_EffectSoundoff = true;
    // The values are picked to expose mistakes: a negative time, bows out of order, and below a
    // double, 0.1, that has no exact binary form.
    u.left_rewardad_time = -4;
    u.currentBowList() = {0, 4, 1};
    u.selectedBowNum = 4;
    u.STRLv = 12;
    u.STRExp = 0.1;
    u.castleLv = 5;
    u.Coin = 123456789;
    u.stageNum = 8;
    for (int i = 0; i < 6; ++i) {
        auto s = std::make_shared<Userdata_PerStage>();
        s->stageNum = i;
        s->defeatCount = 10 - i;
        u.UserStageList.push_back(s);
    }
    for (int i : {2, 5}) {
        auto e = std::make_shared<Userdata_DefeatEventData>();
        e->stageNum = i;
        e->is_activated = i == 5;
        u.UserEventList.push_back(e);
    }
    for (int32_t capacity : {0, 300}) {  // grown as .NET grows it, and far above the count
        SCOPED_TRACE(capacity);
        Savedatamanager::Shapes shapes;
        // A .NET list with six entries has grown from 4 to 8 slots, while 300 leaves 294 of them
        // empty. Spare slots are not content, so the printed text must be the same for both.
        shapes.stages.capacity = capacity;
        auto bytes = Savedatamanager::encode(u, shapes);
        fs::path file = dir / "ours.dat";
        ASSERT_EQ(bh::storage::replace_file_atomically(file.string(), bytes).error, "");
        // Error output is merged in, so an exception in the mirror shows up in the failed
        // comparison.
        EXPECT_EQ(run("mono " + mirror().string() + " read " + file.string() + " 2>&1"), describe(u));
    }
}

TEST_F(Interop, FilesDotNetWritesLoadWithEveryField) {
    run("mono " + mirror().string() + " write " + dir.string() + " 2>&1");
    int files = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto bytes = nrbf_test::load(entry.path().string());
        // The object given to decode here is later given to encode, so the rewrite uses the shapes
        // that belong to this file. The rewritten file is decoded with a fresh one.
        Savedatamanager::Shapes shapes;
        auto u = Savedatamanager::decode(bytes, shapes);
        ASSERT_TRUE(u) << u.error;
        auto expected = nrbf_test::load(fs::path(entry.path()).replace_extension(".txt").string());
        EXPECT_EQ(describe(**u), std::string(expected.begin(), expected.end()));
        // Our rewrite of what .NET wrote reads back the same.
        Savedatamanager::Shapes again;
        auto back = Savedatamanager::decode(Savedatamanager::encode(**u, shapes), again);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(describe(**back), describe(**u));
    }
    // Without the count, a mirror that wrote nothing would pass. It has to follow the number of
    // .dat files the mirror writes.
    EXPECT_EQ(files, 7);
}

TEST_F(Interop, OurFileOfARecordIsTheFileDotNetWritesForIt) {
    run("mono " + mirror().string() + " write " + dir.string() + " 2>&1");
    const auto dotnet_bytes = nrbf_test::load((dir / "0_0_0.dat").string());
    ASSERT_FALSE(dotnet_bytes.empty());
    // The mirror's record with no stage or event entries, in lists of the same capacities.
    UserDataClass u;
    // These values repeat the ones the mirror puts in this record, so a change must be made on
    // both sides or the byte comparison fails.
    u.is_BgmSoundoff = true;
    u.left_rewardad_time = 123;
    u.currentBowList() = {0, 2, 5};
    u.selectedBowNum = 2;
    u.STRLv = 7;
    u.STRExp = 12.5;
    u.castleLv = 3;
    u.Coin = 9001;
    u.stageNum = 0;
    Savedatamanager::Shapes shapes;
    // Spare slots are stored in the file, so three bows need the mirror's nine slots for the bytes
    // to agree.
    shapes.bows.capacity = 9;
    const auto ours = Savedatamanager::encode(u, shapes);

    // Both files are parsed before the bytes are compared, so that a difference in field names,
    // order or types is reported as such and not merely as unequal bytes.
    auto theirs_graph = bh::nrbf::read(dotnet_bytes);
    auto ours_graph = bh::nrbf::read(ours);
    ASSERT_TRUE(theirs_graph && ours_graph);
    const bh::nrbf::ClassLayout& root = *ours_graph.graph->root_object()->layout;
    std::vector<std::string> names;
    for (const auto& m : root.members) names.push_back(m.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"is_BgmSoundoff", "is_EffectSoundoff", "left_rewardad_time",
                                        "CurrentBowList", "selectedBowNum", "STRLv", "STRExp", "castleLv",
                                        "Coin", "stageNum", "UserStageList", "UserEventList"}));
    EXPECT_EQ(root, *theirs_graph.graph->root_object()->layout) << "names, order and declared types";
    EXPECT_EQ(ours, dotnet_bytes) << "the whole file, byte for byte";
}

TEST_F(Interop, ValuesNoRecordMayHoldAreMadeSoundAndTheOriginalKeptWhileASoundFileStaysByteForByte) {
    run("mono " + mirror().string() + " write " + dir.string() + " 2>&1");
    run("mono " + mirror().string() + " write-unsound " + dir.string() + " 2>&1");
    // Everything after the file name is what the manager must hold after loading, not what the
    // file contains. An unsound field is reset by itself: nan_coins expects 0 coins but keeps 12.5
    // EXP. With empty_bows the selection has to change too, since bow 2 is no longer owned, so bow
    // 0 is both owned and selected.
    struct Case {
        const char* file;
        double coin, exp;
        std::vector<int32_t> bows;
        int32_t selected;
    };
    // The mirror's record 3_4_1 owns bows 0, 2 and 5, has bow 2 selected, 9001 coins and 12.5 EXP.
    const Case cases[] = {{"3_4_1", 9001, 12.5, {0, 2, 5}, 2},
                          {"nan_coins", 0, 12.5, {0, 2, 5}, 2},
                          {"inf_exp", 9001, 0, {0, 2, 5}, 2},
                          {"empty_bows", 9001, 12.5, {0}, 0},
                          {"duplicate_bows", 9001, 12.5, {0, 2, 5}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A data folder for each case keeps an original saved by one from being found by the next.
        const fs::path data = dir / c.file;
        const fs::path save = data / "savefolder/SaveData.dat";
        fs::create_directories(save.parent_path());
        const auto original = nrbf_test::load((dir / (std::string(c.file) + ".dat")).string());
        ASSERT_FALSE(original.empty());
        {
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before the manager loads it.
            std::ofstream(save, std::ios::binary)
                .write(reinterpret_cast<const char*>(original.data()),
                       static_cast<std::streamsize>(original.size()));
        }
        // Has to come before the component is added, because the save is loaded by the time
        // add_component returns.
        bh::storage::set_data_dir_override(data.string());
        std::vector<std::string> log;
        bh::set_log_sink([&log](std::string_view l) { log.emplace_back(l); });
        {
            bh::World world;
            auto& m = world.create_object("save").add_component<Savedatamanager>();
            ASSERT_TRUE(m.Userdata);
            EXPECT_EQ(m.Userdata->coin(), c.coin);
            EXPECT_EQ(m.Userdata->Get_STRExp(), c.exp);
            EXPECT_EQ(m.Userdata->currentBowList(), c.bows);
            EXPECT_EQ(m.Userdata->Get_selectedBowNum(), c.selected);
            // Quitting writes the save, so the checks on the files must follow it.
            world.application_quit();
            EXPECT_EQ(m.last_save_error(), "");
            const bool sound = std::string(c.file) == "3_4_1";
            const fs::path kept = save.string() + ".unsound";
            if (sound) {
                EXPECT_EQ(nrbf_test::load(save.string()), original)
                    << "a sound record is written back unchanged";
                EXPECT_FALSE(fs::exists(kept));
                EXPECT_TRUE(m.load_notices().empty());
            } else {
                EXPECT_EQ(nrbf_test::load(kept.string()), original) << "the original is kept as it was";
                EXPECT_EQ(m.load_notices(), (std::vector<std::string>{
                                                "The save held values that cannot be right: they were reset.",
                                                "The original is kept as " + kept.string()}));
                EXPECT_NE(nrbf_test::load(save.string()), original);
                EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
                    return l.find("kept the original as") != std::string::npos;
                })) << ::testing::PrintToString(log);
            }
        }
        // The sink refers to the local log, so it is taken out before log goes away, and after the
        // world that may write to it has been destroyed.
        bh::set_log_sink({});
        bh::storage::set_data_dir_override("");
        // What was written reads in .NET again, with the sound values.
        if (std::string(c.file) != "3_4_1") {
            EXPECT_NE(run("mono " + mirror().string() + " read " + save.string() + " 2>&1")
                          .find("Coin=" + num(c.coin)),
                      std::string::npos);
        }
    }
}
