/*
 * Tests the save manager with a real World and real files in a temporary folder: starting,
 * quitting and pausing, then damaged, oversized, interrupted and failing saves, and at the end
 * graphs spoilt in memory. Loading happens while start_game() runs, so a test puts its files in
 * place before that call and reads results from the record, the folder and the captured log. The
 * data folder and the log sink are global settings, which SetUp redirects and TearDown puts back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nrbf/Reader.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

/// A fresh data folder, stage table 0..9 and defeat events on 2, 2 and 5.
struct SaveFixture : ::testing::Test {
    fs::path dir;
    // Log lines in the order they were written; some tests index into it, so the order of messages
    // counts as behaviour.
    std::vector<std::string> log;
    std::unique_ptr<bh::World> world;

    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("bowhold-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        bh::storage::set_data_dir_override(dir.string());
        // The sink captures `this`, so it has to be taken out again before the fixture is
        // destroyed.
        bh::set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        // The world goes first, while the folder and the sink are still redirected, so whatever
        // its destruction writes or logs stays within the test.
        world.reset();
        bh::set_log_sink({});
        bh::storage::set_data_dir_override("");
        fs::remove_all(dir);
    }
    // Builds the tables, adds the manager and runs one step. A test that starts the game a second
    // time resets `world` beforehand, because the assignment here would construct the new world
    // while the old one and its manager still exist. References from an earlier call are dead
    // after that.
    Savedatamanager& start_game() {
        world = std::make_unique<bh::World>();
        auto stages = std::make_shared<stage_Table>();
        for (int i = 0; i < 10; ++i) {
            stage_Table::Param row;
            row.stageNum = i;
            stages->param.push_back(row);
        }
        auto events = std::make_shared<stageDefeatEvent_Table>();
        // The repeated 2 checks that two events on the same stage give one entry in the record.
        for (int s : {2, 2, 5}) {
            stageDefeatEvent_Table::Param row;
            row.stageNum = s;
            events->param.push_back(row);
        }
        // The tables are filled before the manager is added, since it completes the record's stage
        // and event lists from them.
        auto& tables = world->create_object("tables").add_component<ERDTable_Manager>();
        tables.stageTable = stages;
        tables.stagedefeatevent_table = events;
        auto& m = world->create_object("save").add_component<Savedatamanager>();
        world->step();
        return m;
    }
    void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
        fs::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before the test goes on. An existing file is replaced.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> read(const fs::path& p) {
        auto b = bh::storage::read_file(p.string());
        // A file that is missing or unreadable comes back as an empty vector, so a comparison with
        // expected bytes fails and nothing crashes.
        return b ? *b : std::vector<uint8_t>{};
    }
    /// The coins of the record a file holds; -1 when it holds none.
    double coin_in(const fs::path& p) {
        Savedatamanager::Shapes shapes;
        auto u = Savedatamanager::decode(read(p), shapes);
        return u ? (*u)->coin() : -1;
    }
};

}  // namespace

TEST_F(SaveFixture, FirstRunThenQuitWritesTheRecordWithEveryStageAndOneEntryPerEventStage) {
    auto& m = start_game();
    auto& u = *m.Userdata;
    ASSERT_EQ(u.UserStageList.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(u.UserStageList[static_cast<size_t>(i)]->stageNum, i);
    ASSERT_EQ(u.UserEventList.size(), 2u);
    EXPECT_EQ(u.UserEventList[0]->stageNum, 2);
    EXPECT_EQ(u.UserEventList[1]->stageNum, 5);
    EXPECT_EQ(u.currentBowList(), std::vector<int32_t>{0});
    world->application_quit();

    auto bytes = read(dir / "savefolder/SaveData.dat");
    // Read with the general reader first, so the layout of the file is checked apart from the
    // manager's own decode.
    auto r = bh::nrbf::read(bytes);
    ASSERT_TRUE(r) << r.error.describe();
    const auto& g = *r.graph;
    EXPECT_EQ(g.root_object()->layout->name, "UserDataClass");
    EXPECT_EQ(g.root_object()->layout->members.size(), 12u);
    // Lists: bows (one Add: capacity 4, version 1), 10 stages (capacity 16), 2 events (capacity 4).
    EXPECT_EQ(g.find(3)->values[2], bh::nrbf::Value::int32(1));
    EXPECT_EQ(g.find(6)->values.size(), 4u);
    EXPECT_EQ(g.find(7)->values.size(), 16u);
    EXPECT_EQ(g.find(8)->values.size(), 4u);
    EXPECT_EQ(bytes.back(), 0x0b);

    Savedatamanager::Shapes shapes;
    auto back = Savedatamanager::decode(bytes, shapes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ((*back)->UserStageList.size(), 10u);
    // decode also reports the capacity found in the file, 16 here although the list holds 10
    // entries.
    EXPECT_EQ(shapes.stages.capacity, 16);
}

TEST_F(SaveFixture, LoadedRecordKeepsItsEntriesAndGetsMissingStagesAppended) {
    UserDataClass u;
    u.currentBowList() = {0, 3};
    u.selectedBowNum = 3;
    // Saved out of order on purpose, 4 before 1, so sorting would be noticed. The missing stages
    // follow in table order: 4, 1, 0, 2, 3, 5 and so on up to 9, which puts stage 0 at index 2 and
    // stage 9 at index 9.
    for (int s : {4, 1}) {
        auto e = std::make_shared<Userdata_PerStage>();
        e->stageNum = s;
        e->defeatCount = 7;
        u.UserStageList.push_back(e);
    }
    Savedatamanager::Shapes shapes;
    write(dir / "savefolder/SaveData.dat", Savedatamanager::encode(u, shapes));
    auto& m = start_game();
    ASSERT_EQ(m.Userdata->UserStageList.size(), 10u);
    EXPECT_EQ(m.Userdata->UserStageList[0]->stageNum, 4);
    EXPECT_EQ(m.Userdata->UserStageList[0]->defeatCount, 7);
    EXPECT_EQ(m.Userdata->UserStageList[1]->stageNum, 1);
    EXPECT_EQ(m.Userdata->UserStageList[2]->stageNum, 0);
    EXPECT_EQ(m.Userdata->UserStageList[9]->stageNum, 9);
    EXPECT_EQ(m.Userdata->currentBowList(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(m.Userdata->Get_selectedBowNum(), 3);
}

TEST_F(SaveFixture, PauseAndResumeEachWriteAndKeepTheBackup) {
    start_game();
    auto path = dir / "savefolder/SaveData.dat";
    world->application_pause(true);
    ASSERT_TRUE(fs::exists(path));
    // With the file gone, its return after the resume proves that resuming writes as well.
    fs::remove(path);
    world->application_pause(false);
    EXPECT_TRUE(fs::exists(path));
    // The save on disk still has 0 coins at this point. The next write moves that generation to
    // the backup and puts 55 in the save.
    Savedatamanager::instance->Userdata->coin(55);
    world->application_pause(true);
    Savedatamanager::Shapes shapes;
    auto backup = Savedatamanager::decode(read(path.string() + ".bak"), shapes);
    ASSERT_TRUE(backup) << backup.error;
    EXPECT_EQ((*backup)->coin(), 0);
    auto saved = Savedatamanager::decode(read(path), shapes);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ((*saved)->coin(), 55);
}

TEST_F(SaveFixture, UnreadableSaveIsMovedAsideAndTheBackupLoaded) {
    UserDataClass good;
    good.Coin = 77;
    good.currentBowList().push_back(0);
    Savedatamanager::Shapes shapes;
    auto bytes = Savedatamanager::encode(good, shapes);
    auto path = dir / "savefolder/SaveData.dat";
    write(path.string() + ".bak", bytes);
    // Cut after 60 bytes, so the reader meets the end of the data in the middle of the record.
    std::vector<uint8_t> corrupt(bytes.begin(), bytes.begin() + 60);
    write(path, corrupt);
    auto& m = start_game();
    EXPECT_EQ(m.Userdata->coin(), 77);
    EXPECT_EQ(read(path.string() + ".unreadable"), corrupt);
    // The three messages are expected in this order: the file cannot be read, it is moved aside,
    // the backup is loaded.
    ASSERT_GE(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("cannot be read"), std::string::npos);
    EXPECT_NE(log[1].find("moved the unreadable file"), std::string::npos);
    EXPECT_NE(log[2].find("loaded the backup"), std::string::npos) << log[2];
    // The player is told too, with where the old file is.
    EXPECT_EQ(m.load_notices(),
              (std::vector<std::string>{"The save could not be read: the backup was loaded.",
                                        "The old file is kept as " + path.string() + ".unreadable"}));

    // No good backup either: a first-run record, and a second bad file does not overwrite the first.
    world.reset();
    fs::remove(path.string() + ".bak");
    // The first bad file already has the plain name, so this one has to get a number at the end.
    write(path, {1, 2, 3});
    auto& again = start_game();
    EXPECT_EQ(again.Userdata->coin(), 0);
    EXPECT_EQ(read(path.string() + ".unreadable"), corrupt);
    EXPECT_EQ(read(path.string() + ".unreadable.1"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(again.load_notices(),
              (std::vector<std::string>{"The save could not be read: a new game has started.",
                                        "The old file is kept as " + path.string() + ".unreadable.1"}));
    // A record that loads as it is says nothing.
    world.reset();
    EXPECT_TRUE(start_game().load_notices().empty());
}

TEST_F(SaveFixture, CountdownDropsAtOnceThenOncePerSecondAndStopsAtZero) {
    UserDataClass u;
    u.left_rewardad_time = 3;
    Savedatamanager::Shapes shapes;
    write(dir / "savefolder/SaveData.dat", Savedatamanager::encode(u, shapes));
    auto& m = start_game();
    // Counting starts after the first step, which has already taken the time from 3 to 2, so that
    // drop is not among the raises.
    int raises = 0;
    struct Counter {
        int* n;
        void hit() { ++*n; }
    } counter{&raises};
    m.Userdata->left_rewardad_timechange_Event().add(&counter, &Counter::hit);
    EXPECT_EQ(m.Userdata->Get_left_rewardad_time(), 2);
    for (int f = 0; f < 50; ++f) world->step();  // 1 s at 0.02 s a frame
    EXPECT_EQ(m.Userdata->Get_left_rewardad_time(), 1);
    for (int f = 0; f < 50; ++f) world->step();
    EXPECT_EQ(m.Userdata->Get_left_rewardad_time(), 0);
    // Four more seconds at zero: the value must not go negative and the event must not fire.
    for (int f = 0; f < 200; ++f) world->step();
    EXPECT_EQ(m.Userdata->Get_left_rewardad_time(), 0);
    // One raise for 2 to 1 and one for 1 to 0.
    EXPECT_EQ(raises, 2);
}

TEST_F(SaveFixture, AFailedWriteKeepsTheOldFileAndLogsWhy) {
    auto& m = start_game();
    world->application_pause(true);
    auto path = dir / "savefolder/SaveData.dat";
    m.Userdata->coin(8);
    world->application_pause(true);  // two generations now: 0 coins in the backup, 8 in the save
    ASSERT_EQ(coin_in(path), 8);
    ASSERT_EQ(coin_in(path.string() + ".bak"), 0);
    EXPECT_EQ(m.last_save_error(), "");

    // A full disk, as the kernel reports it to any user, root included: writes past the limit fail.
    m.Userdata->coin(9);
    struct rlimit old_limit {};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
    // one again afterwards.
    struct rlimit tiny = old_limit;
    tiny.rlim_cur = 16;
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the game can report, the "File too large" looked for
    // below.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    log.clear();
    // The limit applies to the whole process, so it surrounds this single save and is lifted
    // before the checks, which may have output of their own to write.
    world->application_pause(true);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(coin_in(path), 8);
    EXPECT_EQ(coin_in(path.string() + ".bak"), 0)
        << "the backup is rotated only once the new file is on disk";
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("previous file is kept"), std::string::npos) << log.back();
    EXPECT_NE(m.last_save_error().find("File too large"), std::string::npos) << m.last_save_error();
    // The failed attempt must clean up its temporary file as well.
    for (const auto& e : fs::directory_iterator(dir / "savefolder"))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << "left behind: " << e.path();
    // The record still holds 9 coins, so this save brings the file to 9, the value that has to
    // survive the next failure.
    world->application_pause(true);
    EXPECT_EQ(m.last_save_error(), "") << "a save that works again clears the failure";

    // A folder the game may not write to; root ignores folder permissions, so only a user sees this.
    if (::geteuid() == 0) return;
    m.Userdata->coin(10);
    // Without write permission on the folder no new file can be created in it, though the existing
    // ones can still be read.
    fs::permissions(dir / "savefolder", fs::perms::owner_read | fs::perms::owner_exec);
    log.clear();
    world->application_pause(true);
    // Put back before the checks, because an ASSERT that failed would leave the test with a folder
    // that TearDown could not empty.
    fs::permissions(dir / "savefolder", fs::perms::owner_all);
    EXPECT_EQ(coin_in(path), 9);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("previous file is kept"), std::string::npos);
}

TEST_F(SaveFixture, DumpPrintsEveryFieldOrTheReadersErrorWithItsOffset) {
    const char* bin = std::getenv("BOWHOLD_BIN");
    if (!bin) GTEST_SKIP() << "BOWHOLD_BIN is set by ctest";
    UserDataClass u;
    u.currentBowList() = {0, 3};
    u.Coin = 42;
    Savedatamanager::Shapes shapes;
    auto bytes = Savedatamanager::encode(u, shapes);
    write(dir / "savefolder/SaveData.dat", bytes);
    write(dir / "cut.dat", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    // Runs the program through the shell with its error output joined to its normal output, so a
    // message is caught either way. `rc` receives the status from pclose, which is zero when the
    // program succeeded.
    auto run = [&](const std::string& args, int& rc) {
        std::string out;
        FILE* p = ::popen(
            (std::string(bin) + " --data-dir " + dir.string() + " save dump " + args + " 2>&1").c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        rc = ::pclose(p);
        return out;
    };
    int rc = -1;
    // Without a path the command dumps the save in the data folder; the second run below names the
    // cut file instead.
    std::string json = run("", rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(json.find("\"CurrentBowList\": [\n    0,\n    3\n  ]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Coin\": 42"), std::string::npos);
    std::string bad = run((dir / "cut.dat").string(), rc);
    EXPECT_NE(rc, 0);
    EXPECT_NE(bad.find("byte "), std::string::npos) << bad;
}

TEST_F(SaveFixture, ASecondManagerDestroysItselfWithoutLoadingOrCounting) {
    auto& first = start_game();
    first.Userdata->Set_left_rewardad_time(10);
    // Its state is checked before the world steps again, since a manager that removes itself may
    // be gone after that and the reference with it.
    auto& second = world->create_object("save again").add_component<Savedatamanager>();
    EXPECT_EQ(Savedatamanager::instance.get(), &first);
    EXPECT_FALSE(second.Userdata);
    for (int f = 0; f < 50; ++f) world->step();
    // Fifty frames are one second, which takes one from 10. A second countdown would have left 8.
    EXPECT_EQ(first.Userdata->Get_left_rewardad_time(), 9);  // one countdown, not two
}

TEST_F(SaveFixture, ASaveTooLargeToBeRealIsMovedAsideUnreadAndTheGameStarts) {
    auto path = dir / "savefolder/SaveData.dat";
    // The empty file gives resize_file something to stretch.
    write(path, {});
    fs::resize_file(path, uintmax_t{3} << 30);  // sparse: 3 GiB that cost no disk
    auto& m = start_game();
    EXPECT_EQ(m.Userdata->coin(), 0);
    EXPECT_EQ(m.Userdata->UserStageList.size(), 10u);
    // The full size under the new name shows that the file was moved whole and not cut down.
    EXPECT_EQ(fs::file_size(path.string() + ".unreadable"), uintmax_t{3} << 30);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("more than the 4194304 allowed"), std::string::npos) << log[0];
}

TEST_F(SaveFixture, TheSaveReaderAllowsFarLessThanTheGeneralOne) {
    UserDataClass u;
    // Capacity doubles from 4 until the entries fit: 65536 is too small for 70000, so the array is
    // written with 131072 places, the length named in the error below.
    u.currentBowList().assign(70000, 0);  // one array longer than any save needs
    Savedatamanager::Shapes shapes;
    auto bytes = Savedatamanager::encode(u, shapes);
    // Staying under the size limit and being accepted by the general reader rule out two other
    // grounds for refusal, which leaves the array length.
    ASSERT_LT(bytes.size(), Savedatamanager::kMaxFileBytes);
    auto general = bh::nrbf::read(bytes);
    ASSERT_TRUE(general) << general.error.describe();
    auto decoded = Savedatamanager::decode(bytes, shapes);
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error.find("an array claims the length 131072"), std::string::npos) << decoded.error;
}

TEST_F(SaveFixture, WhatAnInterruptedSaveLeftIsRemovedAtTheNextStart) {
    UserDataClass u;
    u.Coin = 5;
    Savedatamanager::Shapes shapes;
    auto path = dir / "savefolder/SaveData.dat";
    write(path, Savedatamanager::encode(u, shapes));
    // These are a temporary file of the save, the temporary link used for the backup and a
    // temporary file of the backup.
    const std::vector<std::string> leftovers = {"SaveData.dat.tmp-Ab3dE9", "SaveData.dat.bak.tmp-link",
                                                "SaveData.dat.bak.tmp-x1y2z3"};
    for (const auto& name : leftovers) write(dir / "savefolder" / name, {1, 2});
    write(dir / "savefolder/notes.tmp-keep", {3});  // not ours: stays
    auto& m = start_game();
    EXPECT_EQ(m.Userdata->coin(), 5);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / "savefolder" / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "savefolder/notes.tmp-keep"));
    // Matching at position 0 counts only lines that begin with this text, and the count of 3 shows
    // that notes.tmp-keep was not reported as removed.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("save: removed ") == 0; }),
              3)
        << ::testing::PrintToString(log);
}

TEST_F(SaveFixture, ABackupThatIsAlreadyASecondNameOfTheSaveBecomesThePreviousGeneration) {
    UserDataClass u;
    u.Coin = 5;
    Savedatamanager::Shapes shapes;
    auto path = dir / "savefolder/SaveData.dat";
    write(path, Savedatamanager::encode(u, shapes));
    fs::create_hard_link(path,
                         path.string() + ".bak");  // as a save cut off between its two renames leaves it
    auto& m = start_game();
    // Both names now lead to the same data with 5 coins. Overwriting it in place would change the
    // backup too, so the save has to become a new file: 6 under its own name, 5 left in the
    // backup.
    m.Userdata->coin(6);
    world->application_pause(true);
    EXPECT_EQ(coin_in(path), 6);
    EXPECT_EQ(coin_in(path.string() + ".bak"), 5);
    EXPECT_FALSE(fs::exists(path.string() + ".bak.tmp-link"));
    // A count of one means that the save no longer shares its data with another name.
    EXPECT_EQ(fs::hard_link_count(path), 1u);
}

namespace {

using bh::nrbf::Graph;
using bh::nrbf::Object;
using bh::nrbf::Value;

/// The value of an object's member, to spoil in place.
Value& member(Graph& g, int32_t id, const char* name) {
    // The returned reference points into the object's values, so assigning to it changes the
    // graph. It must not be kept across a change to the number of those values.
    Object& o = g.objects.at(id);
    return o.values.at(static_cast<size_t>(o.layout->find(name)));
}

/// Gives an object a layout of its own, without the member called `name`.
void drop_member(Graph& g, int32_t id, const char* name) {
    Object& o = g.objects.at(id);
    // Objects of one class can share a layout, and copies of a graph share it too. Erasing from
    // the shared one would spoil other objects and the good graph that later cases start from, so
    // a copy is changed and given to this object alone.
    auto layout = std::make_shared<bh::nrbf::ClassLayout>(*o.layout);
    const auto at = static_cast<ptrdiff_t>(layout->find(name));
    layout->members.erase(layout->members.begin() + at);
    // Names and values are matched by index, so both lose the same position; otherwise the members
    // after it would read their neighbour's value.
    o.values.erase(o.values.begin() + at);
    o.layout = layout;
}

/// The id of the n-th element of a record's list member.
int32_t element_of(Graph& g, const char* list, size_t n) {
    // Follows three references: from the root to the list object, from its `_items` to the array,
    // and from the array's n-th place to the element. For "UserStageList" and 1 that is the id of
    // the second stage.
    const int32_t array = member(g, member(g, g.root, list).ref_id(), "_items").ref_id();
    return g.objects.at(array).values.at(n).ref_id();
}

}  // namespace

// A file that reads as a graph but not as our record is refused, saying what is wrong and where.
TEST(SaveGraph, AGraphThatIsNotOurRecordIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they work on the
        // graph they are given.
        void (*spoil)(Graph&);
        const char* error;
    };
    const Case cases[] = {
        {"another class at the root",
         [](Graph& g) {
             // The layout is copied before it is renamed, for the same reason as in drop_member:
             // the good graph still uses the original.
             auto layout = std::make_shared<bh::nrbf::ClassLayout>(*g.root_object()->layout);
             layout->name = "PlayerRecord";
             g.objects.at(g.root).layout = layout;
         },
         "the root object is not a UserDataClass"},
        {"a member missing", [](Graph& g) { drop_member(g, g.root, "Coin"); },
         "UserDataClass has no member Coin"},
        {"a member of another type", [](Graph& g) { member(g, g.root, "Coin") = Value::int32(5); },
         "member Coin has the wrong type"},
        {"no stage list", [](Graph& g) { drop_member(g, g.root, "UserStageList"); },
         "UserDataClass has no member UserStageList"},
        {"a bow that is no Int32",
         [](Graph& g) {
             const int32_t list = member(g, g.root, "CurrentBowList").ref_id();
             g.objects.at(member(g, list, "_items").ref_id()).values[0] = Value::float64(1);
         },
         "CurrentBowList holds a value that is not an Int32"},
        {"a string for the stage list",
         [](Graph& g) {
             Object text;
             text.kind = bh::nrbf::ObjectKind::String;
             member(g, g.root, "UserStageList") = Value::ref(g.add(text));
         },
         "member UserStageList is not a list object"},
        {"a stage for the stage list",
         [](Graph& g) { member(g, g.root, "UserStageList") = Value::ref(element_of(g, "UserStageList", 0)); },
         "member UserStageList lacks the list members _items and _size (Int32)"},
        {"a list longer than its array",
         [](Graph& g) { member(g, member(g, g.root, "UserEventList").ref_id(), "_size") = Value::int32(99); },
         "member UserEventList has _size 99 outside its array of 4"},
        {"bows for the stage list",
         [](Graph& g) { member(g, g.root, "UserStageList") = member(g, g.root, "CurrentBowList"); },
         "UserStageList holds something other than a Userdata_PerStage"},
        {"a stage without its defeat count",
         [](Graph& g) { drop_member(g, element_of(g, "UserStageList", 1), "defeatCount"); },
         "Userdata_PerStage has no member defeatCount"},
        {"stages for the event list",
         [](Graph& g) { member(g, g.root, "UserEventList") = member(g, g.root, "UserStageList"); },
         "UserEventList holds something other than a Userdata_DefeatEventData"},
        {"an event whose flag is a number",
         [](Graph& g) { member(g, element_of(g, "UserEventList", 0), "is_activated") = Value::int32(1); },
         "member is_activated has the wrong type"},
    };
    // Small, but with something in each list to spoil: two bows, two stages and one event. The
    // single event sits in an array of capacity 4, which is the 4 in the message about `_size` 99.
    UserDataClass record;
    record.currentBowList() = {0, 3};
    for (int stage : {0, 1}) {
        record.UserStageList.push_back(std::make_shared<Userdata_PerStage>());
        record.UserStageList.back()->stageNum = stage;
    }
    record.UserEventList.push_back(std::make_shared<Userdata_DefeatEventData>());
    Savedatamanager::Shapes shapes;
    const Graph good = Savedatamanager::to_graph(record, shapes);
    Savedatamanager::Shapes read_shapes;
    // The starting graph has to be accepted, or the refusals below would say nothing about the
    // spoilt member.
    ASSERT_TRUE(Savedatamanager::from_graph(good, read_shapes)) << "the unspoilt graph must read";
    for (const Case& c : cases) {
        // Each case spoils its own copy, so a change does not carry over into the next.
        Graph g = good;
        c.spoil(g);
        Savedatamanager::Shapes seen;
        const auto read = Savedatamanager::from_graph(g, seen);
        EXPECT_FALSE(read) << c.what;
        // The message is compared in full, so a graph refused for a different reason than the
        // intended one also fails.
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}
