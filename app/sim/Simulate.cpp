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

#include "app/Tools.h"
#include "app/bots/BotChoice.h"
#include "app/sim/Simulator.h"
#include "content/Tables.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// Registers the `simulate` subcommand and carries it out. Parsing fills one SimCommand, whose
// action later calls simulate(); that checks the tables, start save and output paths before any
// process starts. run_all() then keeps up to `jobs` forked children alive, each sending tagged
// text lines through its own pipe. serve_children() and take_lines() sort those lines into a
// Gathered keyed by run index, not by finishing order, and the output files are written from it
// once every child has been reaped without an error.
struct SimCommand {
    SimSettings settings{};
    int runs = 10;
    uint64_t first_seed = 1;
    // When not empty, this list wins over `runs` and `first_seed`.
    std::vector<uint64_t> seeds{};
    // The choice as given on the command line; simulate() turns it into `settings.bot` before the
    // runs start.
    BotChoice bot{};
    int jobs = 1;
    SimOutputs out{};
    bool quiet = false;
};

// The position in the returned list is the run's number everywhere else. With first_seed 7 and
// runs 3 it gives 7, 8, 9, so run 2 plays seed 9.
std::vector<uint64_t> run_seeds(const SimCommand& c) {
    if (!c.seeds.empty()) return c.seeds;
    std::vector<uint64_t> out;
    for (int i = 0; i < c.runs; ++i) out.push_back(c.first_seed + static_cast<uint64_t>(i));
    return out;
}

// --- one run in a child process -------------------------------------------------------------------

void write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        // A pipe may take only part of the bytes, so the loop goes on from `done` until the whole
        // line is out.
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Speaks the line protocol that take_lines() reads: "p FRAMES" while playing, then either an "r
// ROW" per stage and one "s END,SECONDS", or a single "e MESSAGE". Rows go out only once the run
// is over, so a child killed in mid-run leaves none behind.
[[noreturn]] void child_run(const SimSettings& settings, int run, uint64_t seed, int fd) {
    const auto result = simulate_run(
        settings, seed, [fd](uint64_t frames) { write_all(fd, "p " + std::to_string(frames) + "\n"); });
    if (result) {
        for (const StageRow& r : result->rows) write_all(fd, "r " + stage_csv_line(run, seed, r) + "\n");
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", result->play_seconds);
        write_all(fd, "s " + result->end + "," + seconds + "\n");
    } else {
        write_all(fd, "e " + result.error + "\n");
    }
    ::close(fd);
    // Leaves without running the destructors of static objects or the exit handlers copied from
    // the parent by the fork. The exit code tells serve_children() whether there was a result.
    std::_Exit(result ? 0 : 1);
}

struct Child {
    pid_t pid = -1;
    // The read end of the child's pipe; -1 once it is closed and the child reaped, which marks the
    // entry for removal.
    int fd = -1;
    int run = 0;
    // Bytes read but not yet ended by a newline.
    std::string pending;
    // The latest count the child reported, a running total and not an increment.
    uint64_t frames = 0;
};

bh::Result<Child> start_child(const SimSettings& settings, int run, uint64_t seed) {
    int p[2];
    if (::pipe(p) != 0) return bh::fail(std::string("no pipe for a run: ") + std::strerror(errno));
    // Text still in stdio buffers would be copied into the child by the fork and could then come
    // out twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return bh::fail(std::string("no process for a run: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(p[0]);
        // The game's own log lines would break the progress bar; results come through the pipe.
        if (std::FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        child_run(settings, run, seed, p[1]);
    }
    ::close(p[1]);
    // By now the parent has closed its copy of the write end. While that stayed open, the pipe
    // would never report its end and the run would never count as finished.
    Child out;
    out.pid = pid;
    out.fd = p[0];
    out.run = run;
    return out;
}

// --- the parent: a pool of children and the progress bar ---------------------------------------

struct Gathered {
    std::map<int, std::vector<std::string>> lines;  // CSV lines by run
    std::map<int, std::string> ends;                // "END,SECONDS" by run
    std::vector<std::string> errors;
};

// Takes whole lines only, since a read can stop anywhere. From "p 500\nr 0,1" it sets frames to
// 500 and leaves "r 0,1" in `pending` until a later read brings the rest of the row.
void take_lines(Child& c, Gathered& g) {
    size_t nl;
    while ((nl = c.pending.find('\n')) != std::string::npos) {
        const std::string line = c.pending.substr(0, nl);
        c.pending.erase(0, nl + 1);
        if (line.rfind("p ", 0) == 0)
            c.frames = std::stoull(line.substr(2));
        else if (line.rfind("r ", 0) == 0)
            g.lines[c.run].push_back(line.substr(2));
        else if (line.rfind("s ", 0) == 0)
            g.ends[c.run] = line.substr(2);
        else if (line.rfind("e ", 0) == 0)
            g.errors.push_back("run " + std::to_string(c.run) + ": " + line.substr(2));
    }
}

class ProgressBar {
  public:
    // Drawn only when stderr is a terminal, so a redirected log gets no carriage returns.
    ProgressBar(size_t total, bool shown) : total_(total), shown_(shown && ::isatty(2)) {}
    void draw(size_t finished, uint64_t frames) {
        if (!shown_) return;
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const int width = 30;
        // Multiplies before dividing, as integer division first would give 0 until the last run: 3
        // of 8 runs fill 30 * 3 / 8 = 11 cells. No runs at all counts as full.
        const int filled = total_ ? static_cast<int>(width * finished / total_) : width;
        // Each frame counts as 0.02 s of play, so 180,000 frames show as 1.0 game hours.
        std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %.1f game hours, %.0f s ",
                     std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), finished,
                     total_, static_cast<double>(frames) * 0.02 / 3600.0, secs);
        std::fflush(stderr);
    }
    void finish() {
        if (shown_) std::fprintf(stderr, "\n");
    }

  private:
    size_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Reads whatever the children have written; closes and reaps those that are done.
void serve_children(std::vector<Child>& live, Gathered& g, uint64_t& frames_done) {
    // Entry i here belongs to live[i], so finished children are only marked in the loop and erased
    // after it; erasing sooner would shift the indices.
    std::vector<pollfd> fds;
    for (const Child& c : live) fds.push_back({c.fd, POLLIN, 0});
    // Waits at most 200 ms, so the caller gets to redraw the bar even when no child writes.
    if (::poll(fds.data(), fds.size(), 200) <= 0) return;
    for (size_t i = 0; i < live.size(); ++i) {
        // A child that has exited may show only POLLHUP, and it must still be read to reach the
        // end of its pipe.
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[8192];
        // One read per child per call; what does not fit in the buffer waits for the next round,
        // and the child is reaped only when nothing is left.
        ssize_t n = ::read(live[i].fd, buf, sizeof buf);
        if (n > 0) {
            live[i].pending.append(buf, static_cast<size_t>(n));
            take_lines(live[i], g);
            continue;
        }
        ::close(live[i].fd);
        // At the end of the pipe the child has closed its side or died, so the wait below is short
        // and leaves no zombie.
        int status = 0;
        ::waitpid(live[i].pid, &status, 0);
        // Death by a signal is an error even if rows arrived; a non-zero exit is one only when the
        // run sent no rows.
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && g.lines[live[i].run].empty()))
            g.errors.push_back("run " + std::to_string(live[i].run) + " stopped before it finished");
        // Keeps the finished child's frames in the total, which would otherwise drop as it leaves
        // `live`.
        frames_done += live[i].frames;
        live[i].fd = -1;
    }
    std::erase_if(live, [](const Child& c) { return c.fd < 0; });
}

// Alternates between filling the pool and serving it until no seed is left to start and no child
// is alive. `jobs` must be at least 1, or nothing would ever start and the loop would not end; the
// option's range sees to that.
Gathered run_all(const SimCommand& c, const std::vector<uint64_t>& seeds) {
    Gathered g;
    std::vector<Child> live;
    ProgressBar bar(seeds.size(), !c.quiet);
    size_t next = 0, finished = 0;
    uint64_t frames_done = 0;
    while (next < seeds.size() || !live.empty()) {
        while (next < seeds.size() && static_cast<int>(live.size()) < c.jobs) {
            // The index into `seeds` becomes the run number, so results keep their place whichever
            // child ends first.
            auto child = start_child(c.settings, static_cast<int>(next), seeds[next]);
            if (!child) {
                g.errors.push_back(child.error);
                // Starts no more runs but does not return: the outer loop goes on until the
                // children already playing are read and reaped.
                next = seeds.size();
                break;
            }
            live.push_back(std::move(*child));
            ++next;
        }
        const size_t before = live.size();
        serve_children(live, g, frames_done);
        // serve_children() only ever removes entries, so the drop in size is the number of runs
        // that just ended.
        finished += before - live.size();
        uint64_t frames = frames_done;
        for (const Child& ch : live) frames += ch.frames;
        bar.draw(finished, frames);
    }
    bar.finish();
    return g;
}

// --- checks before anything runs ----------------------------------------------------------------

bh::Status check_start_save(const std::string& path, const content::DesignTables& tables) {
    // No start save means a fresh record, with nothing to check.
    if (path.empty()) return bh::ok();
    auto bytes = bh::storage::read_file(path, Savedatamanager::kMaxFileBytes);
    if (!bytes) return bh::fail("--start-save: " + bytes.error);
    Savedatamanager::Shapes shapes;
    auto record = Savedatamanager::decode(*bytes, shapes);
    if (!record) return bh::fail("--start-save: " + path + ": " + record.error);
    // Decoding alone is not enough: the saved stage must also have a row in the stage table.
    const int32_t stage = (*record)->stageNum;
    const auto& stages = tables.stageTable->param;
    if (std::none_of(stages.begin(), stages.end(), [&](const auto& row) { return row.stageNum == stage; }))
        return bh::fail("--start-save: " + path + ": its stage " + std::to_string(stage) +
                        " is not in the stage table");
    return bh::ok();
}

/// What would fail only after every run has played: the output files and the trace folder.
bh::Status check_outputs(const SimCommand& c) {
    // The pairs hold pointers to the paths. The parentheses in the message make a std::string
    // first, as two plain C strings cannot be added.
    for (auto [option, path] : {std::pair{"--csv", &c.out.csv}, std::pair{"--json", &c.out.json}})
        if (auto usable = bh::storage::check_writable_file(*path); !usable)
            return bh::fail(option + (": " + usable.error));
    if (!c.settings.trace_dir.empty())
        if (auto usable = bh::storage::prepare_writable_folder(c.settings.trace_dir); !usable)
            return bh::fail("--trace-dir: " + usable.error);
    return bh::ok();
}

/// "1,5,9": each a whole number; an empty one ("1,,2") is a slip, not a seed to skip.
std::vector<uint64_t> parse_seeds(const std::string& list) {
    std::vector<uint64_t> out;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        // The last word has no comma after it and runs to the end. For "1," the second word starts
        // at the end of the list and comes out empty, so a trailing comma is refused as well.
        std::string word = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // The validator returns an empty string for a good word and the reason for a bad one.
        if (std::string why = whole_number()(word); !why.empty())
            throw CLI::ValidationError("--seeds", word.empty() ? "an empty seed in '" + list + "'" : why);
        out.push_back(std::stoull(word));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

/// One line for each run that stopped on a battle that did not end: its seed and stage.
std::vector<std::string> unfinished_battles(const std::vector<uint64_t>& seeds,
                                            const std::map<int, std::vector<std::string>>& lines,
                                            double limit_seconds) {
    std::vector<std::string> out;
    for (const auto& [run, run_lines] : lines)
        for (const std::string& line : run_lines) {
            // Looked up by column name, so the order of the CSV columns does not matter here.
            auto f = stage_csv_fields(line);
            if (f["unfinished"] != "1") continue;
            out.push_back("seed " + std::to_string(seeds[static_cast<size_t>(run)]) +
                          ": the battle of stage " + f["stage"] + " did not end within " +
                          std::to_string(static_cast<int>(limit_seconds)) +
                          " s of play; the run stopped there");
        }
    return out;
}

// Logs the message and hands back the code, so a caller can report and return in one statement.
int fail(const std::string& what, int code) {
    bh::log_line("simulate: " + what);
    return code;
}

// Returns the exit code: 2 when the start save or an output path is unusable, 1 when the tables, a
// run or the writing fails or a battle did not end, 0 otherwise.
int simulate(const SimCommand& c) {
    content::DesignTables tables;
    const auto problems = content::check_tables_at_startup(tables);
    for (const auto& p : problems) bh::log_line(p.text());
    if (!problems.empty()) return 1;
    if (auto usable = check_start_save(c.settings.start_save, tables); !usable) return fail(usable.error, 2);
    if (auto usable = check_outputs(c); !usable) return fail(usable.error, 2);

    SimCommand cmd = c;
    cmd.settings.bot = bot_options(c.bot);
    const std::vector<uint64_t> seeds = run_seeds(cmd);
    Gathered g = run_all(cmd, seeds);
    for (const std::string& e : g.errors) bh::log_line("simulate: " + e);
    // One failed run is enough to write no output at all, so the means are never taken over part
    // of the runs.
    if (!g.errors.empty()) return 1;
    if (auto written = write_outputs(cmd.out, cmd.settings, seeds, g.lines, g.ends); !written)
        return fail(written.error, 1);
    std::printf("%zu runs: %s and %s\n", seeds.size(), cmd.out.csv.c_str(), cmd.out.json.c_str());
    // A battle that never ends is a fault of the tables or the game, never a figure: say where.
    const std::vector<std::string> walls =
        unfinished_battles(seeds, g.lines, cmd.settings.battle_limit_seconds);
    for (const std::string& w : walls) bh::log_line("simulate: " + w);
    // The files have already been written at this point; the code still tells a script that some
    // run hit the battle limit.
    return walls.empty() ? 0 : 1;
}

}  // namespace

void add_simulate_tool(CLI::App& cli, ToolAction& action) {
    auto* sim =
        cli.add_subcommand("simulate", "Play many headless runs with the bot and write per-stage figures");
    // Shared because the options write into it during parsing, after this function has returned,
    // and the action reads it later still.
    auto c = std::make_shared<SimCommand>();
    sim->add_option("--runs", c->runs, "Number of runs (seeds FIRST, FIRST+1, ...)")
        ->check(CLI::Range(1, 100000));
    sim->add_option("--seed", c->first_seed, "Seed of the first run")->check(CLI::NonNegativeNumber);
    auto seeds = std::make_shared<std::string>();
    auto* seeds_opt =
        sim->add_option("--seeds", *seeds, "Exact seeds, one run each (overrides --runs and --seed)")
            ->type_name("N,N,...");
    // The default of -1 lies outside the range, which is checked only on a value given; leaving
    // the option out is the way to have no limit. The same holds for --stages.
    sim->add_option("--frames", c->settings.frames, "Frames per run (default: the whole stage table)")
        ->check(CLI::Range(int64_t{1}, int64_t{1'000'000'000}));
    sim->add_option("--stages", c->settings.stages, "Stop a run once it has won this many stages")
        ->check(CLI::Range(1, 100000));
    sim->add_option("--start-save", c->settings.start_save,
                    "Save file to start from (default: a fresh record)")
        ->check(CLI::ExistingFile);
    add_bot_options(*sim, c->bot);
    sim->add_option("--jobs", c->jobs, "Runs played side by side, one process each")
        ->check(CLI::Range(1, 256));
    auto* csv = sim->add_option("--csv", c->out.csv, "CSV output, one row per run and stage");
    auto* json = sim->add_option("--json", c->out.json, "JSON summary output (default: beside the CSV)");
    sim->add_option("--trace-dir", c->settings.trace_dir, "Also write each run's trace in this folder")
        ->check(CLI::ExistingDirectory);
    sim->add_flag("--quiet", c->quiet, "No progress bar");
    // Runs once the subcommand is parsed. It holds `action` by reference, so the caller's object
    // must outlive the parsing.
    sim->callback([&action, c, csv, json, seeds, seeds_opt] {
        // Parsed here and not in simulate(), so a bad list is reported as a command-line error
        // before anything starts.
        if (seeds_opt->count() > 0) c->seeds = parse_seeds(*seeds);
        // The report looks for the summary beside the CSV, under the same name.
        if (csv->count() > 0 && json->count() == 0)
            c->out.json = std::filesystem::path(c->out.csv).replace_extension(".json").string();
        // Only stores the work; the runs begin when the caller invokes the action.
        action = [c] { return simulate(*c); };
    });
}

}  // namespace app
