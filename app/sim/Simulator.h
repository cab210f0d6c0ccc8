#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bots/Autoplay.h"
#include "platform/core/Result.h"

namespace content {
struct DesignTables;
}

namespace app {

/// What one simulated run plays: how long, from which record, with which bot.
struct SimSettings {
    /// Stop after this many frames (-1: no limit of its own).
    int64_t frames = -1;
    /// Stop once this many stages have been won (-1: until the last stage of the table).
    int stages = -1;
    /// A save file to start from; empty for a fresh record.
    std::string start_save;
    /// When set, each run also writes its trace there as run-SEED.jsonl, to look into one run.
    std::string trace_dir;
    BotOptions bot{};
    /// A battle that lasts this long has stopped being one (a real battle takes a minute or two):
    /// the run ends there, and the stage's row says so.
    double battle_limit_seconds = 900;
    /// Checked tables to play instead of the shipped ones (none: the shipped ones).
    std::shared_ptr<content::DesignTables> tables;
};

/// One stage of one run: every battle fought on it and what happened around them.
struct StageRow {
    int stage = 0;
    int attempts = 0, wins = 0, defeats = 0;  // finished battles only
    int unfinished = 0;                       // 1: a battle here ran past the battle limit
    double seconds = 0;                       // battle length summed over the attempts
    double win_seconds = 0;                   // length of the battle that won it (0 if none did)
    int shots = 0, hits = 0, kills = 0;
    int column_level = 0, column_hp = 0, column_hp_left = 0;  // at the last attempt
    // Over the attempts: battles in which the column was struck, HP it lost, and wins in which it
    // lost more than a level-1 column holds (a defeat the column's levels turned into a victory).
    int column_hit_battles = 0, column_hp_lost = 0, column_saves = 0;
    int bow = 0;  // the bow in use at the first attempt
    int ads = 0;  // rewarded ads watched to the end while this stage was next
    double coins_start = 0, coins_earned = 0, coins_spent = 0, coins_end = 0;
    int str_level = 0;  // at the first attempt
    double damage = 0, str_price = 0, column_price = 0;
    double monster_hp = 0;  // mean spawn HP of the first attempt
    int monsters = 0;       // spawned in the first attempt
    double exp_paid = 0;
    // The battle that won the stage: its STR level and damage at the start, shots and kills, to
    // see how much easier a retry after defeats was.
    int win_str_level = 0;
    double win_damage = 0;
    int win_shots = 0, win_kills = 0;
    std::string bought;       // what the bot bought while this stage was next, space-separated
    std::string gifts;        // gift bows accepted while this stage was next
    double play_seconds = 0;  // game time since the run began, at the end of the last attempt
};

/// The columns of a stage row, in CSV order, and one row as CSV (the run's number and seed first).
std::string stage_csv_header();
std::string stage_csv_line(int run, uint64_t seed, const StageRow& row);
/// A line of that CSV by column name.
std::map<std::string, std::string> stage_csv_fields(const std::string& line);

/// How a run ended: "last stage" (it reached the row after the last playable stage), "frames" or
/// "stages" (the limits it was given), "frame cap" (kSimFrameCap without reaching the end),
/// "unfinished battle" (a battle ran past the battle limit), or "quit".
struct SimRun {
    std::vector<StageRow> rows;
    std::string end;
    double play_seconds = 0;
};

/// Plays one run headless with the bot from `seed` (the game's seed; the bot's own chance is
/// derived from it) and returns its stages in order. `progress` is called now and then with the
/// frames played. Fails when the world cannot be set up.
bh::Result<SimRun> simulate_run(const SimSettings& settings, uint64_t seed,
                                const std::function<void(uint64_t)>& progress);

/// Where the simulator writes its figures.
struct SimOutputs {
    std::string csv = "simulate.csv", json = "simulate.json";
};

/// Writes the CSV (the runs' lines in run order) and the JSON summary (settings, bow prices, and
/// per stage the means over the runs that fought it); fails, naming the file, when one cannot be
/// written. `ends` holds each run's end and play time as "END,SECONDS", by run.
bh::Status write_outputs(const SimOutputs& out, const SimSettings& settings,
                         const std::vector<uint64_t>& seeds,
                         const std::map<int, std::vector<std::string>>& lines,
                         const std::map<int, std::string>& ends);

/// The most frames a run plays when it has no frame limit: 30 hours of play, past the longest
/// a whole game is meant to take, so a bot that never wins stops here.
inline constexpr uint64_t kSimFrameCap = 5'400'000;

}  // namespace app
