/*
 * Turns the command line into an Options value and then runs exactly one thing, a tool or the
 * game. Options are bound to local variables first, parsing fills them, and checks that span
 * several options follow inside the same try block, so their errors end in the same one-line
 * message and exit code 2 as a parse error. A subcommand does no work while parsing: it leaves an
 * action in tool, which is run afterwards.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <csignal>

#include "app/AdsOption.h"
#include "app/Language.h"
#include "app/Options.h"
#include "app/StoreOption.h"
#include "app/Tools.h"
#include "content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/ParseChoice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlWindow.h"

namespace app {

const CLI::Validator& whole_number() {
    static const CLI::Validator check(
        [](std::string& s) -> std::string {
            // Digits only, so a sign, a space, a decimal point or an empty word is refused.
            bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            // At most 18 characters, leading zeros included: the largest value,
            // 999999999999999999, still fits a signed 64-bit integer. An empty result is how a
            // CLI11 validator reports success.
            return digits && s.size() < 19 ? std::string{} : "'" + s + "' is not a whole number of 0 or more";
        },
        "N");
    return check;
}

namespace {

const CLI::Validator kLanguage(
    [](std::string& s) -> std::string {
        // The match is exact, including upper and lower case.
        for (std::string_view l : kLanguages)
            if (s == l) return {};
        return "unknown language \"" + s + "\"; expected " + bh::or_list(kLanguages);
    },
    "LANG");

}  // namespace

int run(int argc, char** argv) {
    // A reader that goes away (a trace or a dump into a closed pipe) or a file-size limit fails
    // that write, which is reported; neither may kill the game before it saves. Set first, since
    // the window's graphics driver may write files of its own.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App cli{"Bowhold: defend the column with your bow."};
    cli.footer(
        "Exit codes: 0 done, 1 the last save (or a tool's work) failed, 2 a bad command line or a "
        "data folder that cannot be used, 3 the run ended but its --trace could not all be written.");
    cli.set_version_flag("--version", std::string("bowhold ") + BOWHOLD_VERSION);
    Options opt;
    std::vector<std::string> shots_at;
    cli.add_option("--scene", opt.scene,
                   "Scene to start in (" + std::string(content::kFirstScene) +
                       " if not given): " + bh::or_list(content::scene_names()))
        ->type_name("NAME");
    cli.add_flag("--headless", opt.headless, "Run without a window; each frame lasts one physics step");
    cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(whole_number());
    cli.add_option("--seed", opt.seed,
                   "Seed of the gameplay chance (default: 1 headless, a fresh one in a window, the recorded "
                   "one with --input)")
        ->check(whole_number());
    cli.add_option("--input", opt.input_script, "Play an input script instead of the mouse")
        ->check(CLI::ExistingFile);
    // excludes looks the other option up by name at once, so --input has to be registered before
    // this line.
    cli.add_flag("--autoplay", opt.autoplay, "Let the bot play, through the same input a player uses")
        ->excludes("--input");
    add_bot_options(cli, opt.bot);
    cli.add_option("--record", opt.record, "Write this run's input as an input script");
    cli.add_option("--trace", opt.trace, "Write game events as JSON Lines");
    cli.add_flag("--trace-objects", opt.trace_objects, "Also trace the object count every frame");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame as PNG");
    cli.add_option("--screenshot-at", shots_at, "Write frame FRAME as PNG (repeatable)")
        ->type_name("FRAME:FILE");
    cli.add_option("--lang", opt.lang,
                   "Language of the texts: " + bh::or_list(kLanguages) +
                       " (if not given: LANGUAGE, LC_ALL, LC_MESSAGES or LANG)")
        ->type_name("LANG")
        ->check(kLanguage);
    add_ads_option(cli, opt.ads);
    add_store_option(cli, opt.store);
    // Stays empty unless a subcommand's callback fills it during parsing. The callbacks keep a
    // reference to it, so it must outlive cli.parse.
    ToolAction tool;
    add_content_tools(cli, tool);
    add_save_tools(cli, tool);
    add_simulate_tool(cli, tool);
    add_look_tools(cli, tool);
    try {
        cli.parse(argc, argv);
        // Counts occurrences rather than comparing values, so a seed typed by the user counts as
        // given even if it equals the default.
        opt.seed_given = cli.count("--seed") > 0;
        for (const std::string& s : shots_at) {
            auto shot = bh::parse_frame_file(s);
            if (!shot) throw CLI::ValidationError("--screenshot-at", shot.error);
            const uint64_t frame = shot->frame;
            // A picture of a frame the run never reaches would silently never be written.
            const bool bounded = opt.frames >= 0 || opt.headless || !bh::display_available();
            const uint64_t last = headless_frames(opt);
            if (frame == 0)
                throw CLI::ValidationError("--screenshot-at", "frame 0 is before the run's first frame, 1");
            if (bounded && frame > last)
                throw CLI::ValidationError("--screenshot-at", "frame " + std::to_string(frame) +
                                                                  " is past the run's last frame, " +
                                                                  std::to_string(last));
            opt.screenshots_at.emplace_back(frame, shot->path);
        }
        // "Asked" means different from a default BotChoice, so an option repeated at its default
        // value does not demand --autoplay. A new bot option needs its own comparison here.
        const BotChoice plain;
        const bool bot_asked = opt.bot.skill != plain.skill || opt.bot.aim_error != plain.aim_error ||
                               opt.bot.reaction != plain.reaction || opt.bot.buy != plain.buy ||
                               opt.bot.watch_ads != plain.watch_ads;
        // Tools are exempt from needing --autoplay.
        if (bot_asked && !opt.autoplay && !tool)
            throw CLI::ValidationError("--skill, --aim-error, --reaction, --buy and --watch-ads",
                                       "they say how the bot plays, so they need --autoplay");
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are ParseErrors too in CLI11, so they must be caught before
        // the general handler, which would report them as bad command lines.
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Keeps the first line only, so the hint added below ends a single-line message.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        bh::log_line(what + " (see --help)");
        return 2;
    }
    // Outside the try block, so a failure inside a tool is not mistaken for a bad command line.
    if (tool) return tool();
    return run_game(opt);
}

}  // namespace app
