// One simulated run: a headless world played by the bot, watched frame by frame and through the
// game's own events, summed up per stage for the balance tables' designers.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "app/GameWorld.h"
#include "app/bots/BotChoice.h"
#include "app/sim/Simulator.h"
#include "content/Content.h"
#include "content/Tables.h"
#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "game/data/stage_Table.h"
#include "game/screens/UI_Manager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// Prints up to ten significant digits without trailing zeros, so 7.5 stays "7.5" and 40.0 becomes
// "40"; from 1e10 up, the exponent form appears.
std::string csv_number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Returns the first field with this key, or null. The pointer leads into the caller's list, so it
// must not be kept after the event call returns.
const bh::TraceValue* field(std::initializer_list<bh::TraceField> fields, std::string_view key) {
    for (const bh::TraceField& f : fields)
        if (f.key == key) return &f.value;
    return nullptr;
}

// Takes an integer or a floating value alike. A missing key or a text value gives 0, so a spawn
// without "hp" still counts as a monster but adds no HP.
double number(std::initializer_list<bh::TraceField> fields, std::string_view key) {
    const bh::TraceValue* v = field(fields, key);
    if (!v) return 0;
    if (auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(v)) return *d;
    return 0;
}

// A missing key or a value that is not text gives an empty string, so comparisons in on_event
// simply fail.
std::string text(std::initializer_list<bh::TraceField> fields, std::string_view key) {
    const bh::TraceValue* v = field(fields, key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string{};
}

// Words are parted by spaces because the list ends up in one CSV cell, where a comma would start a
// new column: "STR column bow3:from1".
void append_word(std::string& list, const std::string& word) {
    if (!list.empty()) list += ' ';
    list += word;
}

/// The column's HP at level 1: a win that cost more than this was saved by bought column levels.
constexpr int kFirstColumnHp = 10;

// A level with no row in the upgrade table is priced at 0.
double upgrade_price(int32_t level) {
    const Per_AbilityLv::Param* row = UI_Manager::upgrade_row(level);
    return row ? row->upgradeCoin : 0;
}

/// Watches a run and keeps its per-stage figures.
class StageRecorder {
  public:
    // Keeps references, so the world and the bot must both outlive the recorder.
    StageRecorder(bh::World& world, const AutoplaySource& bot) : world_(world), bot_(bot) {}

    void on_event(std::string_view name, std::initializer_list<bh::TraceField> fields);
    void after_frame();
    /// Why the run should stop now, or empty to play on.
    std::string end(const SimSettings& settings) const;
    std::vector<StageRow> rows() const;
    double seconds() const { return seconds_now(); }

  private:
    StageRow& row(int stage);
    int next_stage() const;
    void begin_battle(const GameManager& gm, const UserDataClass& rec);
    enum class Outcome { won, lost, unfinished };
    void end_battle(const GameManager& gm, const UserDataClass& rec, Outcome outcome);

  public:
    /// Writes the battle under way as the stage's unfinished attempt.
    void give_up_battle();
    bool in_battle() const { return in_battle_; }

  private:
    /// Game time in seconds; the float step read as the decimal it stands for, so lengths print
    /// as 7.54 rather than 7.539999831.
    double seconds_now() const {
        // With a step of 0.02f, rounding to six decimals turns 0.0199999996 into 0.02, and 377
        // frames give 7.54. Multiplying the frame count, rather than adding up steps, keeps
        // rounding errors from piling up over a long run.
        const double step = std::round(static_cast<double>(world_.time().fixed_delta_time()) * 1e6) / 1e6;
        return static_cast<double>(world_.time().frame_count()) * step;
    }

    bh::World& world_;
    const AutoplaySource& bot_;
    std::map<int, StageRow> rows_;
    SCENE_STATE last_state_ = SCENE_STATE::TAPTOSTART;
    // -1 until the first reading, so the purse the run starts with is not booked as earned.
    double last_coins_ = -1;
    // Refreshed in after_frame, so when a purchase event arrives during a step this is still the
    // bow held at the end of the frame before.
    int held_bow_ = 0;
    // Battles won in the whole run, compared with the stage goal in end().
    int won_ = 0;
    bool at_last_stage_ = false;
    // The battle under way.
    bool in_battle_ = false;
    // Keeps its value after the battle ends, so experience and coins paid out later still go to
    // the stage that earned them; -1 until the first battle.
    int battle_stage_ = -1;
    double battle_start_ = 0;
    // The bot's shot counter runs on through the whole run, so a battle's shots are the difference
    // from this starting value.
    int shots_at_start_ = 0, hits_ = 0, kills_ = 0, spawns_ = 0;
    double spawn_hp_ = 0;
    int battle_str_ = 0;
    double battle_damage_ = 0;
};

// Finds or opens the stage's row. after_frame calls this before it moves last_coins_ on, so a row
// opened by a change starts with the purse before it: going from 100 to 130 gives a start of 100
// and 30 earned. The max turns the -1 of an unread purse into 0.
StageRow& StageRecorder::row(int stage) {
    auto [it, fresh] = rows_.try_emplace(stage);
    if (fresh) {
        it->second.stage = stage;
        it->second.coins_start = std::max(0.0, last_coins_);
    }
    return it->second;
}

// Purchases, gifts and ads are booked on the stage the save stands at, the one to be fought next;
// without a record that is stage 0.
int StageRecorder::next_stage() const {
    const UserDataClass* rec = game_common::record();
    return rec ? rec->Get_stageNum() : 0;
}

// Runs inside world.step(), before after_frame sees the same frame. in_battle_ therefore still
// holds the state of the frame before, and a hit or kill in the very frame that ends a battle is
// counted in it.
void StageRecorder::on_event(std::string_view name, std::initializer_list<bh::TraceField> fields) {
    if (name == "damage")
        hits_ += in_battle_ ? 1 : 0;
    else if (name == "kill")
        kills_ += in_battle_ ? 1 : 0;
    else if (name == "spawn" && in_battle_) {
        ++spawns_;
        spawn_hp_ += number(fields, "hp");
    } else if (name == "exp_tick" && battle_stage_ >= 0) {
        // Tested against battle_stage_ and not in_battle_, because experience may still be ticking
        // in once the battle is over.
        row(battle_stage_).exp_paid += number(fields, "amount");
    } else if (name == "level_bought") {
        append_word(row(next_stage()).bought, text(fields, "kind") == "castle" ? "column" : "STR");
    } else if (name == "bow_bought") {
        // With the bow it replaced: a bought bow should be the stronger one.
        append_word(row(next_stage()).bought,
                    "bow" + csv_number(number(fields, "bowNum")) + ":from" + std::to_string(held_bow_));
    } else if (name == "gift_accepted") {
        append_word(row(next_stage()).gifts, "bow" + csv_number(number(fields, "bowNum")));
    } else if (name == "ad" && text(fields, "what") == "rewarded") {
        ++row(next_stage()).ads;
    }
}

// Resets the battle's counters on each attempt, then fills the stage's strength and price columns
// on the first one.
void StageRecorder::begin_battle(const GameManager& gm, const UserDataClass& rec) {
    in_battle_ = true;
    battle_stage_ = rec.Get_stageNum();
    battle_start_ = seconds_now();
    shots_at_start_ = bot_.shots();
    hits_ = kills_ = spawns_ = 0;
    spawn_hp_ = 0;
    battle_str_ = rec.Get_STRlV();
    battle_damage_ = gm.get_currentdamage();
    StageRow& r = row(battle_stage_);
    // attempts goes up in end_battle, so it is still 0 during the first try. Retries leave here,
    // and the row keeps showing the player as he first met the stage, whatever he bought after a
    // defeat.
    if (r.attempts > 0) return;
    r.str_level = rec.Get_STRlV();
    r.bow = rec.Get_selectedBowNum();
    r.damage = gm.get_currentdamage();
    r.str_price = upgrade_price(rec.Get_STRlV());
    r.column_price = upgrade_price(rec.Get_CastlelV());
}

// Adds the finished attempt to its stage's row: times, shots, hits and kills are summed over
// attempts, while the win_ columns and the column's level and HP are overwritten.
void StageRecorder::end_battle(const GameManager& gm, const UserDataClass& rec, Outcome outcome) {
    in_battle_ = false;
    const bool won = outcome == Outcome::won;
    StageRow& r = row(battle_stage_);
    // Must come before the attempts count is raised, as it marks the first try. Spawns of 10, 20
    // and 30 HP give 3 monsters and a mean of 20.
    if (r.attempts == 0) {
        r.monsters = spawns_;
        r.monster_hp = spawns_ > 0 ? spawn_hp_ / spawns_ : 0;
    }
    ++r.attempts;
    const double length = seconds_now() - battle_start_;
    const int shots = bot_.shots() - shots_at_start_;
    r.seconds += length;
    if (won) {
        ++r.wins;
        ++won_;
        // From the latest win; strength and damage are those noted when that battle began.
        r.win_seconds = length;
        r.win_str_level = battle_str_;
        r.win_damage = battle_damage_;
        r.win_shots = shots;
        r.win_kills = kills_;
    } else if (outcome == Outcome::lost) {
        ++r.defeats;
    } else {
        r.unfinished = 1;
    }
    r.shots += shots;
    r.hits += hits_;
    r.kills += kills_;
    r.column_level = rec.Get_CastlelV();
    // With no column to read, the row keeps the HP figures of an earlier attempt.
    if (gm.columnScript) {
        r.column_hp = gm.columnScript->TotalHp;
        // A last blow can take the HP below zero. Clamped, a column of 14 HP standing at -3 has
        // lost 14, not 17.
        r.column_hp_left = std::max(0, gm.columnScript->CurrentHp);
        const int lost = r.column_hp - r.column_hp_left;
        r.column_hit_battles += lost > 0 ? 1 : 0;
        r.column_hp_lost += lost;
        // A win that cost 11 of 14 HP is a save, since a column of 10 would have fallen; a win
        // that cost 9 is not.
        r.column_saves += won && lost >= kFirstColumnHp ? 1 : 0;
    }
    r.play_seconds = seconds_now();
}

// Compares the purse and the scene state with the frame before. Coins come first, so that money
// arriving in the frame a new battle begins still goes to the stage fought before it.
void StageRecorder::after_frame() {
    UserDataClass* rec = game_common::record();
    if (!rec) return;
    const double coins = rec->coin();
    // Gains go to the stage last fought and losses to the stage up next. Just the net change of a
    // frame is seen: 50 earned and 30 spent within one frame is booked as 20 earned.
    if (last_coins_ >= 0 && coins > last_coins_)
        row(battle_stage_ >= 0 ? battle_stage_ : next_stage()).coins_earned += coins - last_coins_;
    if (last_coins_ >= 0 && coins < last_coins_) row(next_stage()).coins_spent += last_coins_ - coins;
    last_coins_ = coins;

    held_bow_ = rec->Get_selectedBowNum();
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const SCENE_STATE state = gm->Scenestate;
    // Battles begin and end on a change of state, so a state that lasts many frames is handled
    // once.
    if (state != last_state_) {
        if (state == SCENE_STATE::INGAME)
            begin_battle(*gm, *rec);
        else if (in_battle_ && last_state_ == SCENE_STATE::INGAME)
            // A last monster and a last strike in one frame can end a battle both ways: the
            // stage moves on under a defeat's panel. The stage was passed, so it counts as won.
            end_battle(*gm, *rec,
                       state == SCENE_STATE::GAMEVICTORY || rec->Get_stageNum() > battle_stage_
                           ? Outcome::won
                           : Outcome::lost);
        last_state_ = state;
    }
    const stage_Table::Param* next = game_common::stage_row(rec->Get_stageNum());
    // Needs the title state, so a last battle has been closed and written before end() stops the
    // run. A stage number without a row counts as the end of the table too.
    at_last_stage_ = state == SCENE_STATE::TAPTOSTART && (!next || next->isLast);
}

// Closes the battle with the counters gathered so far, as neither a win nor a defeat.
void StageRecorder::give_up_battle() {
    const UserDataClass* rec = game_common::record();
    const GameManager* gm = GameManager::instance.get();
    if (rec && gm) end_battle(*gm, *rec, Outcome::unfinished);
}

// The order of the checks decides which reason is reported: a battle over its time limit comes
// before a frame limit reached in the same frame.
std::string StageRecorder::end(const SimSettings& settings) const {
    const uint64_t frame = world_.time().frame_count();
    if (in_battle_ && seconds_now() - battle_start_ > settings.battle_limit_seconds)
        return "unfinished battle";
    // A negative frame count means no limit of its own, and then kSimFrameCap still stops the run.
    // A limit of 0 ends it before the first step.
    if (settings.frames >= 0) {
        if (frame >= static_cast<uint64_t>(settings.frames)) return "frames";
    } else if (frame >= kSimFrameCap) {
        return "frame cap";
    }
    if (at_last_stage_) return "last stage";
    // Waits for the return to the title state, so the frames after the winning shot are played and
    // their coins counted. A goal of 0 is met at once, because last_state_ starts as TAPTOSTART.
    if (settings.stages >= 0 && won_ >= settings.stages && last_state_ == SCENE_STATE::TAPTOSTART)
        return "stages";
    return {};
}

// Leaves out stages with purchases or coins booked but no battle closed. The closing purse is
// worked out from the row's own sums: 100 + 30 - 50 gives 80.
std::vector<StageRow> StageRecorder::rows() const {
    std::vector<StageRow> out;
    for (const auto& [stage, r] : rows_) {
        if (r.attempts == 0) continue;
        out.push_back(r);
        out.back().coins_end = r.coins_start + r.coins_earned - r.coins_spent;
    }
    return out;
}

/// A folder of its own for the run's save, so a simulation never touches the player's.
class ScratchDataDir {
  public:
    ScratchDataDir() = default;
    /// Makes the folder, the data folder until this is gone, with a copy of `start_save` in it
    /// when one is given.
    bh::Status make(const std::string& start_save) {
        // mkdtemp writes the folder's real name over the six X's, so it needs a buffer that can be
        // changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "bowhold-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return bh::fail("no scratch folder for the run's save could be made");
        // Set before the steps that can fail, so the destructor removes the folder even when the
        // save cannot be copied.
        dir_ = pattern;
        bh::storage::set_data_dir_override(dir_);
        if (start_save.empty()) return bh::ok();
        std::error_code ec;
        std::filesystem::create_directories(dir_ + "/savefolder", ec);
        // Reuses ec: if the folder could not be made, the copy fails as well and its error is the
        // one reported.
        std::filesystem::copy_file(start_save, dir_ + "/savefolder/SaveData.dat", ec);
        if (ec) return bh::fail(start_save + ": " + ec.message());
        return bh::ok();
    }
    ~ScratchDataDir() {
        // Empty when no folder was made, and then there is neither an override to lift nor
        // anything to delete.
        if (dir_.empty()) return;
        bh::storage::set_data_dir_override({});
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do; the result is ignored.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the same folder when it goes, while the first owner still uses it.
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  private:
    std::string dir_;
};

/// The one place the simulator assembles its world: as a headless game run does, drawing nothing.
bh::Result<std::unique_ptr<bh::World>> assemble_sim_world(uint64_t seed,
                                                          std::shared_ptr<content::DesignTables> tables,
                                                          std::shared_ptr<bh::Trace> trace) {
    // Tables handed in are taken as they are; otherwise a fresh set is loaded here, and any fault
    // reported by the check stops the run.
    if (!tables) {
        tables = std::make_shared<content::DesignTables>();
        if (!content::check_tables_at_startup(*tables).empty()) tables = nullptr;
    }
    if (!tables) return bh::fail("the design tables have faults (see check-content)");
    WorldOptions w;
    w.seed = seed;
    w.tables = std::move(tables);
    w.trace = std::move(trace);
    w.ads = bh::AdSettings::fill();
    w.store = bh::StoreSettings::ok();
    auto renderer = bh::Renderer::offscreen();
    if (!renderer) return bh::fail("nothing can be drawn offscreen: " + renderer.error);
    w.renderer = std::move(*renderer);
    w.draw_frame = [](uint64_t) { return false; };
    auto world = make_world(std::move(w));
    if (!world->load_scene_now(content::kFirstScene))
        return bh::fail(std::string("no scene is called ") + content::kFirstScene);
    return world;
}

}  // namespace

// The names must stand in the order in which stage_csv_line writes its cells, because
// stage_csv_fields pairs the two by position. A new column has to go into both at the same place.
std::string stage_csv_header() {
    return "run,seed,stage,attempts,wins,defeats,unfinished,seconds,win_seconds,shots,hits,kills,column_"
           "level,"
           "column_hp,column_hp_left,column_hit_battles,column_hp_lost,column_saves,coins_start,coins_earned,"
           "coins_spent,coins_end,str_level,bow,damage,str_price,column_price,monster_hp,monsters,exp_paid,"
           "win_str_level,win_damage,win_shots,win_kills,ads,bought,gifts,play_seconds";
}

// Cells are grouped by type just to share a loop; their order follows the header. No cell is
// quoted, so the two word lists must stay free of commas.
std::string stage_csv_line(int run, uint64_t seed, const StageRow& r) {
    std::string s = std::to_string(run) + ',' + std::to_string(seed) + ',' + std::to_string(r.stage);
    for (int v : {r.attempts, r.wins, r.defeats, r.unfinished}) s += ',' + std::to_string(v);
    for (double v : {r.seconds, r.win_seconds}) s += ',' + csv_number(v);
    for (int v : {r.shots, r.hits, r.kills, r.column_level, r.column_hp, r.column_hp_left,
                  r.column_hit_battles, r.column_hp_lost, r.column_saves})
        s += ',' + std::to_string(v);
    for (double v : {r.coins_start, r.coins_earned, r.coins_spent, r.coins_end}) s += ',' + csv_number(v);
    s += ',' + std::to_string(r.str_level) + ',' + std::to_string(r.bow);
    for (double v : {r.damage, r.str_price, r.column_price, r.monster_hp}) s += ',' + csv_number(v);
    s += ',' + std::to_string(r.monsters) + ',' + csv_number(r.exp_paid);
    s += ',' + std::to_string(r.win_str_level) + ',' + csv_number(r.win_damage);
    s += ',' + std::to_string(r.win_shots) + ',' + std::to_string(r.win_kills) + ',' + std::to_string(r.ads);
    s += ',' + r.bought + ',' + r.gifts + ',' + csv_number(r.play_seconds);
    return s;
}

// Sets up the save folder, trace, world, bot and recorder, then steps until the recorder or the
// game says stop. Locals go in reverse order, so the folder, declared first, is removed after the
// world that saves into it.
bh::Result<SimRun> simulate_run(const SimSettings& settings, uint64_t seed,
                                const std::function<void(uint64_t)>& progress) {
    ScratchDataDir data;
    if (auto made = data.make(settings.start_save); !made) return bh::fail(made.error);
    // The recorder needs the bot, the bot the world, and the world its trace: the trace forwards
    // to the recorder once there is one.
    StageRecorder* recorder_at = nullptr;
    auto trace = std::make_shared<bh::Trace>();
    // Captures the pointer itself by reference, so events traced while the world is being built
    // are dropped and later ones reach the recorder.
    trace->listener = [&recorder_at](std::string_view name, std::initializer_list<bh::TraceField> fields) {
        if (recorder_at) recorder_at->on_event(name, fields);
    };
    if (!settings.trace_dir.empty()) {
        if (auto opened = trace->open(settings.trace_dir + "/run-" + std::to_string(seed) + ".jsonl");
            !opened)
            return bh::fail(opened.error);
    }
    auto made = assemble_sim_world(seed, settings.tables, trace);
    if (!made) return bh::fail(made.error);
    bh::World& world = **made;
    BotOptions bot = settings.bot;
    // Replaces any seed in the settings, so the bot's chance follows from the run's seed alone.
    bot.seed = bot_seed(seed);
    AutoplaySource& source = install_autoplay(world, bot);
    StageRecorder recorder(world, source);
    recorder_at = &recorder;
    SimRun run;
    // Asked before each step; an empty reason means play on.
    while ((run.end = recorder.end(settings)).empty()) {
        if (world.quit_requested()) {
            run.end = "quit";
            break;
        }
        // The step sends its events to the recorder first, and after_frame then reads the state
        // they led to. The coin and battle bookkeeping relies on this order.
        world.step();
        recorder.after_frame();
        if (progress && world.time().frame_count() % 1000 == 0) progress(world.time().frame_count());
    }
    // Writes the battle that ran over its limit, which has no change of state to close it.
    if (run.end == "unfinished battle") recorder.give_up_battle();
    run.play_seconds = recorder.seconds();
    world.application_quit();
    // Taken after the quit call, so events traced while the game shuts down are still in the
    // figures.
    run.rows = recorder.rows();
    recorder_at = nullptr;  // the world goes after the recorder and may still trace on its way out
    return run;
}

}  // namespace app
