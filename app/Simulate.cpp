// `bowhold simulate`: many headless runs played by the bot, one process per run so that runs
// side by side share nothing, gathered in run order so that --jobs never changes a number.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "app/Simulator.h"
#include "app/Tools.h"
#include "content/Tables.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// What the command line asks for, before it is resolved: bot_options turns skill, aim_error,
// reaction and buy into the bot's settings, and run_seeds turns the seed fields into one seed per
// run.
struct SimCommand {
    SimSettings settings{};
    int runs = 10;
    uint64_t first_seed = 1;
    std::vector<uint64_t> seeds{};
    std::string skill = "perfect";
    float aim_error = -1, reaction = -1;  // -1: the skill's own
    std::string buy = "never";
    int jobs = 1;
    SimOutputs out{};
    bool quiet = false;
};

/// The human-like player: a few degrees off and about a third of a second between shots.
constexpr float kHumanAimError = 3.0f;
constexpr float kHumanReaction = 0.35f;

// A figure given by the user wins over the skill, and 0 counts as given because only negatives
// mean unset. Skill "human" with aim_error 0 and reaction -1 gives 0 degrees and 0.35 seconds.
BotOptions bot_options(const SimCommand& c) {
    BotOptions b;
    const bool human = c.skill == "human";
    b.aim_error_degrees = c.aim_error >= 0 ? c.aim_error : human ? kHumanAimError : 0.0f;
    b.reaction_seconds = c.reaction >= 0 ? c.reaction : human ? kHumanReaction : 0.0f;
    b.purchases =
        c.buy == "affordable" ? BotOptions::Purchases::WhenAffordable : BotOptions::Purchases::Never;
    return b;
}

// A seed's position in the result is its run number. An explicit list replaces the counted range;
// otherwise first_seed 5 with 3 runs gives 5, 6, 7.
std::vector<uint64_t> run_seeds(const SimCommand& c) {
    if (!c.seeds.empty()) return c.seeds;
    std::vector<uint64_t> out;
    for (int i = 0; i < c.runs; ++i) out.push_back(c.first_seed + static_cast<uint64_t>(i));
    return out;
}

// --- one run in a child process -------------------------------------------------------------------

void write_all(int fd, const std::string& s) {
    // A write may accept only part of a long string, so the loop continues from the first byte not
    // yet sent.
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Plays one run and reports through the pipe in lines tagged by their first letter: "p" a frame
// count, "e" an error, "r" a CSV row. take_lines reads the same tags, so the two must change
// together. Rows go out only once the run has ended; until then the parent sees progress alone.
[[noreturn]] void child_run(const SimSettings& settings, int run, uint64_t seed, int fd) {
    std::string error;
    auto rows = simulate_run(
        settings, seed, [fd](uint64_t frames) { write_all(fd, "p " + std::to_string(frames) + "\n"); },
        error);
    if (!error.empty()) write_all(fd, "e " + error + "\n");
    for (const StageRow& r : rows) write_all(fd, "r " + stage_csv_line(run, seed, r) + "\n");
    ::close(fd);
    // _Exit skips static destructors and atexit handlers, which the forked child holds as copies
    // of the parent's and must not run a second time.
    std::_Exit(error.empty() ? 0 : 1);
}

// The parent's view of one running child. `pending` holds received text that has no newline yet,
// `frames` the latest count reported, and an fd of -1 marks a child that is finished and due for
// removal.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int run = 0;
    std::string pending;
    uint64_t frames = 0;
};

// Forks one run and fills `out` with the parent's end of it; on failure `out` is untouched and
// `error` says why.
bool start_child(const SimSettings& settings, int run, uint64_t seed, Child& out, std::string& error) {
    // p[0] is the end the parent reads, p[1] the end the child writes. The parent has to close its
    // copy of p[1], or reading would never report end of file and the child would never count as
    // done.
    int p[2];
    if (::pipe(p) != 0) {
        error = std::string("no pipe for a run: ") + std::strerror(errno);
        return false;
    }
    // Empties the stdio buffers before the fork; otherwise the child would inherit unwritten text
    // and could print it again.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("no process for a run: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::close(p[0]);
        // The game's own log lines would break the progress bar; results come through the pipe.
        if (std::FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        // Does not return, so the child never reaches the parent's code below.
        child_run(settings, run, seed, p[1]);
    }
    ::close(p[1]);
    out = Child{};
    out.pid = pid;
    out.fd = p[0];
    out.run = run;
    return true;
}

// --- the parent: a pool of children and the progress bar ---------------------------------------

struct Gathered {
    // Ordered by run number, so run 0 comes first even when run 3 finished earlier.
    std::map<int, std::vector<std::string>> lines;  // CSV lines by run
    std::vector<std::string> errors;
};

// Handles complete lines only, since a read can stop anywhere: from "p 600\nr 1," it takes the
// count 600 and leaves "r 1," for the next read to complete. A "p" line replaces the child's count
// rather than adding to it, so it has to carry the run's total so far.
void take_lines(Child& c, Gathered& g) {
    size_t nl;
    while ((nl = c.pending.find('\n')) != std::string::npos) {
        const std::string line = c.pending.substr(0, nl);
        c.pending.erase(0, nl + 1);
        if (line.rfind("p ", 0) == 0)
            c.frames = std::stoull(line.substr(2));
        else if (line.rfind("r ", 0) == 0)
            g.lines[c.run].push_back(line.substr(2));
        else if (line.rfind("e ", 0) == 0)
            g.errors.push_back("run " + std::to_string(c.run) + ": " + line.substr(2));
    }
}

class ProgressBar {
  public:
    // Drawn only when stderr is a terminal, so a redirected stderr gets no carriage returns.
    ProgressBar(size_t total, bool shown) : total_(total), shown_(shown && ::isatty(2)) {}
    void draw(size_t finished, uint64_t frames) {
        if (!shown_) return;
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const int width = 30;
        // Whole-number division rounds down: 3 of 8 runs fill 30 * 3 / 8 = 11 cells, and the bar
        // is full only when the last run is done. A total of 0 shows a full bar instead of
        // dividing by zero.
        const int filled = total_ ? static_cast<int>(width * finished / total_) : width;
        // The carriage return redraws over the previous bar. Frames count as 0.02 s each, so
        // 180,000 frames show as 1.0 game hours.
        std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.1f game hours, %.0f s ",
                     std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), finished,
                     total_, static_cast<double>(frames) * 0.02 / 3600.0, secs);
        std::fflush(stderr);
    }
    void finish() {
        // Leaves the bar's line, so that log lines printed afterwards start on a fresh one.
        if (shown_) std::fprintf(stderr, "\n");
    }

  private:
    size_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Reads whatever the children have written; closes and reaps those that are done.
void serve_children(std::vector<Child>& live, Gathered& g, uint64_t& frames_done) {
    // fds[i] belongs to live[i], so `live` must keep its order and size until the loop is over.
    std::vector<pollfd> fds;
    for (const Child& c : live) fds.push_back({c.fd, POLLIN, 0});
    // Waits at most 200 ms, so run_all gets to redraw the bar's clock even while no child writes.
    if (::poll(fds.data(), fds.size(), 200) <= 0) return;
    for (size_t i = 0; i < live.size(); ++i) {
        // A child that has exited may still have text in its pipe. Each turn reads one buffer, and
        // the child is closed only once read returns no more data, so its last rows are not lost.
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[8192];
        ssize_t n = ::read(live[i].fd, buf, sizeof buf);
        if (n > 0) {
            live[i].pending.append(buf, static_cast<size_t>(n));
            take_lines(live[i], g);
            continue;
        }
        ::close(live[i].fd);
        int status = 0;
        ::waitpid(live[i].pid, &status, 0);
        // A child ended by a signal is an error even if rows arrived. A non-zero exit is reported
        // here only when there are no rows; child_run exits with 1 just when it also has an "e"
        // line to send.
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && g.lines[live[i].run].empty()))
            g.errors.push_back("run " + std::to_string(live[i].run) + " stopped before it finished");
        frames_done += live[i].frames;
        live[i].fd = -1;
    }
    // Removal waits until here because erasing inside the loop would shift `live` against `fds`.
    std::erase_if(live, [](const Child& c) { return c.fd < 0; });
}

// Keeps up to c.jobs children running, starting the next seed as soon as a place is free, and
// returns once no child is left.
Gathered run_all(const SimCommand& c, const std::vector<uint64_t>& seeds) {
    Gathered g;
    std::vector<Child> live;
    ProgressBar bar(seeds.size(), !c.quiet);
    size_t next = 0, finished = 0;
    uint64_t frames_done = 0;
    while (next < seeds.size() || !live.empty()) {
        while (next < seeds.size() && static_cast<int>(live.size()) < c.jobs) {
            Child child;
            std::string error;
            if (!start_child(c.settings, static_cast<int>(next), seeds[next], child, error)) {
                g.errors.push_back(error);
                // Starts no further runs, but the outer loop goes on until the children already
                // running have been read and reaped.
                next = seeds.size();
                break;
            }
            live.push_back(std::move(child));
            ++next;
        }
        const size_t before = live.size();
        serve_children(live, g, frames_done);
        // serve_children removes exactly the children that ended, so the drop in size is the
        // number finished this turn.
        finished += before - live.size();
        // Frames of ended runs plus the latest counts of live ones: a child's frames move to
        // frames_done as it leaves `live`, so the total does not fall back.
        uint64_t frames = frames_done;
        for (const Child& ch : live) frames += ch.frames;
        bar.draw(finished, frames);
    }
    bar.finish();
    return g;
}

// --- checks before anything runs ----------------------------------------------------------------

std::string check_start_save(const std::string& path, const content::DesignTables& tables) {
    if (path.empty()) return {};
    auto bytes = bh::storage::read_file(path, Savedatamanager::kMaxFileBytes);
    if (!bytes) return "--start-save: " + bytes.error;
    Savedatamanager::Shapes shapes;
    std::string error;
    auto record = Savedatamanager::decode(*bytes, shapes, error);
    if (!record) return "--start-save: " + path + ": " + error;
    // A record can decode properly and still name a stage these tables lack, so that is checked
    // before any run starts from it.
    const auto& stages = tables.stageTable->param;
    if (std::none_of(stages.begin(), stages.end(),
                     [&](const auto& row) { return row.stageNum == record->stageNum; }))
        return "--start-save: " + path + ": its stage " + std::to_string(record->stageNum) +
               " is not in the stage table";
    return {};
}

/// What would fail only after every run has played: the output files and the trace folder.
std::string check_outputs(const SimCommand& c) {
    for (auto [option, path] : {std::pair{"--csv", &c.out.csv}, std::pair{"--json", &c.out.json}})
        if (auto usable = bh::storage::check_writable_file(*path); !usable)
            return option + (": " + usable.error);
    if (!c.settings.trace_dir.empty())
        if (auto usable = bh::storage::prepare_writable_folder(c.settings.trace_dir); !usable)
            return "--trace-dir: " + usable.error;
    return {};
}

// CLI11's range check lets "nan" through: it is neither below nor above anything.
CLI::Validator number_from(float lo, float hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            // `end` must have reached the terminator, so "3deg" is refused although strtod reads a
            // 3 from it; the finite check refuses "inf" as well as "nan".
            if (!s.empty() && *end == '\0' && std::isfinite(v) && v >= lo && v <= hi) return {};
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(lo), static_cast<double>(hi));
            return "'" + s + "' is not a number from " + range;
        },
        "X");
}

/// "1,5,9": each a whole number; an empty one ("1,,2") is a slip, not a seed to skip.
std::vector<uint64_t> parse_seeds(const std::string& list) {
    std::vector<uint64_t> out;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        // A trailing comma is caught too: for "1,5," the last turn starts at the end of the list,
        // where substr gives an empty word instead of throwing.
        std::string word = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (std::string why = whole_number()(word); !why.empty())
            throw CLI::ValidationError("--seeds", word.empty() ? "an empty seed in '" + list + "'" : why);
        out.push_back(std::stoull(word));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

int fail(const std::string& what, int code) {
    bh::log_line("simulate: " + what);
    return code;
}

// Returns the exit code: 2 when the start save or an output path is unusable, 1 when the tables, a
// run or the writing fails, 0 on success. The checks come first because the runs can take long.
int simulate(const SimCommand& c) {
    content::DesignTables tables;
    const auto problems = content::check_tables_at_startup(tables);
    for (const auto& p : problems) bh::log_line(p.text());
    if (!problems.empty()) return 1;
    if (std::string e = check_start_save(c.settings.start_save, tables); !e.empty()) return fail(e, 2);
    if (std::string e = check_outputs(c); !e.empty()) return fail(e, 2);

    SimCommand cmd = c;
    cmd.settings.bot = bot_options(c);
    const std::vector<uint64_t> seeds = run_seeds(cmd);
    Gathered g = run_all(cmd, seeds);
    for (const std::string& e : g.errors) bh::log_line("simulate: " + e);
    // One failed run withholds both output files, so figures never come from only part of the
    // seeds.
    if (!g.errors.empty()) return 1;
    std::string error;
    if (!write_outputs(cmd.out, cmd.settings, seeds, g.lines, error)) return fail(error, 1);
    std::printf("%zu runs: %s and %s\n", seeds.size(), cmd.out.csv.c_str(), cmd.out.json.c_str());
    return 0;
}

}  // namespace

void add_simulate_tool(CLI::App& cli, ToolAction& action) {
    auto* sim =
        cli.add_subcommand("simulate", "Play many headless runs with the bot and write per-stage figures");
    // Shared because the options write into it during parsing and the action reads it later, both
    // after this function has returned.
    auto c = std::make_shared<SimCommand>();
    sim->add_option("--runs", c->runs, "Number of runs (seeds FIRST, FIRST+1, ...)")
        ->check(CLI::Range(1, 100000));
    sim->add_option("--seed", c->first_seed, "Seed of the first run")->check(CLI::NonNegativeNumber);
    auto seeds = std::make_shared<std::string>();
    auto* seeds_opt =
        sim->add_option("--seeds", *seeds, "Exact seeds, one run each (overrides --runs and --seed)")
            ->type_name("N,N,...");
    sim->add_option("--frames", c->settings.frames, "Frames per run (default: the whole stage table)")
        ->check(CLI::Range(int64_t{1}, int64_t{1'000'000'000}));
    sim->add_option("--stages", c->settings.stages, "Stop a run once it has won this many stages")
        ->check(CLI::Range(1, 100000));
    sim->add_option("--start-save", c->settings.start_save,
                    "Save file to start from (default: a fresh record)")
        ->check(CLI::ExistingFile);
    sim->add_option("--skill", c->skill, "Bot skill: perfect or human")
        ->check(CLI::IsMember({"perfect", "human"}));
    sim->add_option("--aim-error", c->aim_error, "Spread of the bot's aim in degrees (overrides --skill)")
        ->check(number_from(0.0f, 45.0f));
    sim->add_option("--reaction", c->reaction,
                    "Mean seconds the bot waits before each shot (overrides --skill)")
        ->check(number_from(0.0f, 10.0f));
    sim->add_option("--buy", c->buy, "Purchase policy: never or affordable")
        ->check(CLI::IsMember({"never", "affordable"}));
    sim->add_option("--jobs", c->jobs, "Runs played side by side, one process each")
        ->check(CLI::Range(1, 256));
    auto* csv = sim->add_option("--csv", c->out.csv, "CSV output, one row per run and stage");
    auto* json = sim->add_option("--json", c->out.json, "JSON summary output (default: beside the CSV)");
    sim->add_option("--trace-dir", c->settings.trace_dir, "Also write each run's trace in this folder")
        ->check(CLI::ExistingDirectory);
    sim->add_flag("--quiet", c->quiet, "No progress bar");
    // Runs when the subcommand has been parsed and only prepares the work: the simulation itself
    // starts when the caller invokes `action`. A bad seed list throws here, so it is reported as a
    // command line error.
    sim->callback([&action, c, csv, json, seeds, seeds_opt] {
        if (seeds_opt->count() > 0) c->seeds = parse_seeds(*seeds);
        // The report looks for the summary beside the CSV, under the same name.
        if (csv->count() > 0 && json->count() == 0)
            c->out.json = std::filesystem::path(c->out.csv).replace_extension(".json").string();
        action = [c] { return simulate(*c); };
    });
}

}  // namespace app
