// The simulator's outputs: the CSV as the runs wrote it, and a JSON summary per stage over runs.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/Simulator.h"
#include "content/Tables.h"
#include "game/data/Per_BowTable.h"
#include "game/data/stageDefeatEvent_Table.h"
#include "platform/core/Trace.h"

namespace app {

namespace {

using Fields = std::map<std::string, std::string>;

// getline yields no cell after a final comma, so that one is added by hand: "a,b," gives three
// cells, the last one empty. Quotes mean nothing here, and an empty line gives no cells.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// Rows come out by rising run number, and within a run in the order it wrote them.
std::vector<Fields> parse(const std::map<int, std::vector<std::string>>& lines) {
    std::vector<Fields> rows;
    for (const auto& [run, run_lines] : lines)
        for (const std::string& line : run_lines) rows.push_back(stage_csv_fields(line));
    return rows;
}

// A missing column, an empty cell and text that is no number all read as 0.
double num(const Fields& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() || it->second.empty() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
}

// Counts are held as doubles too, so a count of 3 prints as 3.0.
std::string json_number(double v) {
    return nlohmann::json(v).dump();  // infinities and NaN print as null
}

// With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
// default handler would throw and lose the whole summary.
std::string json_string(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

double spread(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return v.size() < 2 ? 0 : std::sqrt(s / static_cast<double>(v.size() - 1));
}

/// Per stage over the runs that fought it.
std::string stage_json(int stage, const std::vector<const Fields*>& rows) {
    // These hold one value per run, so each run weighs the same whatever its number of attempts.
    // Runs with 1 win of 1 and 1 of 3 give a win rate of 0.667, where pooled battles would give
    // 0.5.
    std::vector<double> win_rate, attempts, defeats;
    // These are pooled over the runs and later divided by the total of attempts or kills, so a run
    // with many attempts weighs more in them.
    double tries = 0, seconds = 0, cleared = 0, unfinished = 0, hit = 0, lost = 0, shots = 0, kills = 0;
    for (const Fields* f : rows) {
        const double a = num(*f, "attempts");
        attempts.push_back(a);
        defeats.push_back(num(*f, "defeats"));
        win_rate.push_back(a > 0 ? num(*f, "wins") / a : 0);
        tries += a;
        seconds += num(*f, "seconds");
        // Counts the runs that won the stage at least once, however many wins each had.
        cleared += num(*f, "wins") > 0 ? 1 : 0;
        unfinished += num(*f, "unfinished");
        hit += num(*f, "column_hit_battles");
        lost += num(*f, "column_hp_lost");
        shots += num(*f, "shots");
        kills += num(*f, "kills");
    }
    // max_element needs at least one row, or its result could not be read. summary_json ensures
    // that, since it opens a stage's list when it adds a row to it.
    std::string s = "{\"stage\":" + std::to_string(stage) + ",\"runs\":" + std::to_string(rows.size()) +
                    ",\"cleared\":" + json_number(cleared) + ",\"win_rate\":" + json_number(mean(win_rate)) +
                    ",\"win_rate_spread\":" + json_number(spread(win_rate)) +
                    ",\"attempts\":" + json_number(mean(attempts)) +
                    ",\"attempts_max\":" + json_number(*std::max_element(attempts.begin(), attempts.end())) +
                    ",\"seconds\":" + json_number(tries > 0 ? seconds / tries : 0) +
                    ",\"unfinished\":" + json_number(unfinished) +
                    ",\"defeats\":" + json_number(mean(defeats)) +
                    ",\"defeats_max\":" + json_number(*std::max_element(defeats.begin(), defeats.end())) +
                    ",\"column_hit_share\":" + json_number(tries > 0 ? hit / tries : 0) +
                    ",\"column_hp_lost_per_battle\":" + json_number(tries > 0 ? lost / tries : 0) +
                    ",\"shots_per_kill\":" + json_number(kills > 0 ? shots / kills : 0);
    // Plain means over the runs; a missing or empty cell enters as 0 and pulls the mean down.
    for (const char* key : {"win_seconds", "str_level", "damage", "monster_hp", "monsters", "column_level",
                            "column_hp", "coins_earned", "coins_spent", "coins_end", "exp_paid", "str_price",
                            "column_price", "play_seconds"}) {
        std::vector<double> v;
        for (const Fields* f : rows) v.push_back(num(*f, key));
        s += ",\"" + std::string(key) + "\":" + json_number(mean(v));
    }
    return s + "}";
}

// Returns more than the array: it also closes the list and adds the "playable_stages" and
// "stage_letters" members, so it must be placed directly after the "bows" key.
std::string bows_json() {
    content::DesignTables tables;
    content::check_tables_at_startup(tables);
    std::string s = "[";
    for (const auto& row : tables.per_bowtable->param) {
        bool gift = false;
        // A bow counts as a gift when its number appears as the eventNum of a row in the defeat
        // event table.
        for (const auto& g : tables.stagedefeatevent_table->param) gift = gift || g.eventNum == row.bowNum;
        if (s.size() > 1) s += ",";
        s += "{\"bowNum\":" + std::to_string(row.bowNum) + ",\"name\":" + json_string(row.Name) +
             ",\"cost\":" + std::to_string(row.Cost) + ",\"gift\":" + (gift ? "true" : "false") +
             ",\"tension\":" + std::to_string(static_cast<int>(row.장력)) +
             ",\"spdLv\":" + std::to_string(row.spdLv) + "}";
    }
    // Each stage's monster letters in line order, to see the kinds change as the stages rise.
    int playable = 0;
    std::string kinds;
    for (const auto& row : tables.stageTable->param) {
        // The row marked last ends the game rather than being fought, as in the recorder's "last
        // stage" ending, so it is left out of both the count and the letters.
        if (row.isLast) continue;
        ++playable;
        std::string letters = row.monsterAppearString;
        // Spaces are dropped, so "a b a" is listed as "aba".
        std::erase(letters, ' ');
        kinds += (kinds.empty() ? "" : ",") + json_string(letters);
    }
    return s + "],\n\"playable_stages\":" + std::to_string(playable) + ",\n\"stage_letters\":[" + kinds + "]";
}

std::string settings_json(const SimSettings& s, const std::vector<uint64_t>& seeds) {
    std::string out = "{\"runs\":" + std::to_string(seeds.size()) + ",\"seeds\":[";
    // A seed's place in this list is its run number, which runs_json relies on as well.
    for (size_t i = 0; i < seeds.size(); ++i) out += (i ? "," : "") + std::to_string(seeds[i]);
    out += "],\"frames\":" + std::to_string(s.frames) + ",\"stages\":" + std::to_string(s.stages) +
           ",\"start_save\":" + json_string(s.start_save) +
           ",\"aim_error_degrees\":" + json_number(s.bot.aim_error_degrees) +
           ",\"reaction_seconds\":" + json_number(s.bot.reaction_seconds) + ",\"purchases\":" +
           (s.bot.purchases == BotOptions::Purchases::Never ? "\"never\"" : "\"affordable\"") +
           ",\"watch_ads\":" + (s.bot.watch_ads == BotOptions::Ads::Never ? "\"never\"" : "\"offered\"") +
           "}";
    return out;
}

/// How each run ended, and the battles that never did.
std::string runs_json(const std::vector<uint64_t>& seeds, const std::map<int, std::string>& ends,
                      const std::vector<Fields>& rows) {
    // Returns the "runs" and "unfinished" members without outer braces, for summary_json to set
    // into its object.
    std::string s = "\"runs\":[";
    for (size_t run = 0; run < seeds.size(); ++run) {
        auto it = ends.find(static_cast<int>(run));
        // Each entry is the reason, a comma and the seconds played. A run with no entry gets an
        // empty reason and 0 hours.
        const std::string end = it == ends.end() ? std::string(",0") : it->second;
        // Split at the last comma, so a reason may hold commas itself: "stages,7200" gives
        // "stages" and 2 hours.
        const size_t comma = end.rfind(',');
        // Adds up the wins over the rows of this run, found by comparing the run column with the
        // index.
        int won = 0;
        for (const Fields& f : rows)
            if (num(f, "run") == static_cast<double>(run)) won += static_cast<int>(num(f, "wins"));
        s += std::string(run ? "," : "") + "{\"run\":" + std::to_string(run) +
             ",\"seed\":" + std::to_string(seeds[run]) + ",\"end\":" + json_string(end.substr(0, comma)) +
             ",\"play_hours\":" + json_number(std::strtod(end.c_str() + comma + 1, nullptr) / 3600.0) +
             ",\"stages_won\":" + std::to_string(won) + "}";
    }
    s += "],\n\"unfinished\":[";
    bool first = true;
    for (const Fields& f : rows) {
        if (num(f, "unfinished") == 0) continue;
        // at() throws on a missing column, but a row that got here has an "unfinished" cell, and
        // run, seed and stage stand before it in the header. The cells are copied as text, so a
        // 64-bit seed keeps digits that a double would lose.
        s += std::string(first ? "" : ",") + "{\"run\":" + f.at("run") + ",\"seed\":" + f.at("seed") +
             ",\"stage\":" + f.at("stage") + "}";
        first = false;
    }
    return s + "]";
}

std::string summary_json(const SimSettings& settings, const std::vector<uint64_t>& seeds,
                         const std::map<int, std::string>& ends, const std::vector<Fields>& rows) {
    // The lists point into rows, which must stay unchanged while they are in use. The map puts the
    // stages in rising order.
    std::map<int, std::vector<const Fields*>> by_stage;
    for (const Fields& f : rows) by_stage[static_cast<int>(num(f, "stage"))].push_back(&f);
    std::string s = "{\"settings\":" + settings_json(settings, seeds) + ",\n\"bows\":" + bows_json() + ",\n" +
                    runs_json(seeds, ends, rows) + ",\n\"stages\":[\n";
    bool first = true;
    for (const auto& [stage, list] : by_stage) {
        s += (first ? "" : ",\n") + stage_json(stage, list);
        first = false;
    }
    return s + "\n]}\n";
}

bh::Status write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk shows in the stream's state before it is tested.
    // A file that could not be opened fails the same test.
    out.close();
    if (out) return bh::ok();
    return bh::fail(path + ": cannot be written");
}

}  // namespace

// Pairs header names and cells by position. A short line leaves its last names out of the map,
// which num() reads as 0, and cells beyond the header are dropped.
std::map<std::string, std::string> stage_csv_fields(const std::string& line) {
    static const std::vector<std::string> names = split(stage_csv_header());
    const std::vector<std::string> cells = split(line);
    Fields f;
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) f[names[i]] = cells[i];
    return f;
}

// Builds both files from the same lines, so the summary agrees with the CSV. The CSV goes first:
// if it fails, the JSON is not tried, and if the JSON fails, the CSV stays.
bh::Status write_outputs(const SimOutputs& out, const SimSettings& settings,
                         const std::vector<uint64_t>& seeds,
                         const std::map<int, std::vector<std::string>>& lines,
                         const std::map<int, std::string>& ends) {
    std::string csv = stage_csv_header() + "\n";
    for (const auto& [run, run_lines] : lines)
        for (const std::string& line : run_lines) csv += line + "\n";
    if (auto written = write_text(out.csv, csv); !written) return written;
    return write_text(out.json, summary_json(settings, seeds, ends, parse(lines)));
}

}  // namespace app
