#include "app/App.h"
#include "app/Tools.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "content/Content.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/World.h"
#include "platform/render/SdlWindow.h"

namespace app {

namespace {

struct Options {
    std::string scene = content::kFirstScene;
    bool headless = false;
    long long frames = -1;
    unsigned long long seed = 1;
};

int run_game(const Options& opt) {
    bh::World world;
    world.seed(opt.seed);
    bool headless = opt.headless || !bh::display_available();
    bh::install_audio(world, headless ? bh::AudioMode::Silent : bh::AudioMode::Device);
    content::register_scenes(world);
    if (!world.load_scene_now(opt.scene)) {
        std::fprintf(stderr, "bowhold: --scene: no scene is called \"%s\"\n", opt.scene.c_str());
        return 2;
    }
    if (headless) {
        uint64_t frames = opt.frames < 0 ? 500 : static_cast<uint64_t>(opt.frames);
        bh::run_headless(world, frames);
        return 0;
    }
    std::string error;
    auto window = bh::SdlWindow::open("Bowhold", 1280, 720, error);
    if (!window) {
        bh::log_line("no window could be opened (" + error + "); running headless");
        bh::run_headless(world, opt.frames < 0 ? 500 : static_cast<uint64_t>(opt.frames));
        return 0;
    }
    world.hooks().draw = [&] { window->present_clear(); };
    if (opt.frames >= 0) {
        // A bounded windowed run, for screenshots and checks under a virtual display.
        uint64_t limit = static_cast<uint64_t>(opt.frames);
        world.hooks().read_input = [&] {
            if (world.time().frame_count() > limit) world.request_quit();
        };
    }
    bh::run_realtime(world, *window);
    return 0;
}

}  // namespace

int run(int argc, char** argv) {
    const CLI::Validator whole_number(
        [](std::string& s) -> std::string {
            bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            return digits && s.size() < 19 ? std::string{} : "'" + s + "' is not a whole number of 0 or more";
        },
        "N");
    CLI::App cli{"Bowhold: defend the column with your bow."};
    cli.set_version_flag("--version", std::string("bowhold ") + BOWHOLD_VERSION);
    Options opt;
    cli.add_option("--scene", opt.scene, "Scene to start in");
    cli.add_flag("--headless", opt.headless, "Run without a window; each frame lasts one physics step");
    cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(whole_number);
    cli.add_option("--seed", opt.seed, "Seed of the gameplay chance");
    ToolAction tool;
    add_content_tools(cli, tool);
    add_save_tools(cli, tool);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        std::fprintf(stderr, "bowhold: %s (see --help)\n", what.c_str());
        return 2;
    }
    if (tool) return tool();
    return run_game(opt);
}

}  // namespace app
