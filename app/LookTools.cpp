// Tools that write what a person looks at or a test replays: pictures of the main screen at its
// moments, and the input of the bot's first won battle. Each plays in a world of its own with a
// throw-away data folder, so a player's save is never touched.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameWorld.h"
#include "app/Language.h"
#include "app/Tools.h"
#include "app/bots/Autoplay.h"
#include "game/battle/GameManager.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/screens/ShopManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

/// A data folder of its own for one tool run, removed afterwards.
class ThrowAwayData {
  public:
    ThrowAwayData()
        : dir_(std::filesystem::temp_directory_path() / ("bowhold-tool-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        bh::storage::set_data_dir_override(dir_.string());
    }
    ~ThrowAwayData() {
        bh::storage::set_data_dir_override("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ThrowAwayData(const ThrowAwayData&) = delete;
    ThrowAwayData& operator=(const ThrowAwayData&) = delete;

  private:
    std::filesystem::path dir_;
};

std::unique_ptr<bh::World> tool_world(uint64_t seed, std::shared_ptr<bh::Renderer> renderer) {
    WorldOptions o;
    o.seed = seed;
    o.ads = bh::AdSettings::fill();
    o.ads->load_delay = 0;
    o.renderer = std::move(renderer);
    o.draw_frame = [](uint64_t) { return false; };  // only the pictures asked for are drawn
    return make_world(std::move(o));
}

bool run_until(bh::World& world, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) world.step();
    return done();
}

bool in_state(SCENE_STATE s) {
    return GameManager::instance && GameManager::instance->Scenestate == s;
}

struct ShotsOptions {
    std::string dir;
    int stage = -1;  // -1: a new record's first stage
    int bow = 0;
    int battle_frame = 330;  // frames into the battle of the battle picture
    uint64_t seed = 3;
    std::string lang;
};

int write_shots(const ShotsOptions& o) {
    if (auto chosen = choose_language(o.lang); !chosen) {
        bh::log_line(chosen.error);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dir, ec);
    if (ec) {
        bh::log_line("shots: " + o.dir + ": " + ec.message());
        return 1;
    }
    auto made = bh::Renderer::offscreen();
    if (!made) {
        bh::log_line("shots: nothing can be drawn offscreen: " + made.error);
        return 1;
    }
    std::shared_ptr<bh::Renderer> renderer = *made;
    ThrowAwayData data;
    auto world = tool_world(o.seed, renderer);
    install_autoplay(*world);  // the world's own pause veil draws over paused.png
    if (!world->load_scene_now("GameScene")) return 1;
    if (o.stage >= 0 || o.bow > 0) {
        // A later stage shows more kinds of monsters; give the archer a fitting strength.
        UserDataClass& rec = *Savedatamanager::instance->Userdata;
        if (o.stage >= 0) {
            rec.Set_stageNum(o.stage);
            // The level the tables expect there (a guess from the stage alone can run past the
            // ability table, and the HUD would show no damage).
            if (const ERDTable_Manager* tables = ERDTable_Manager::instance.get();
                tables && tables->stageTable)
                for (const auto& row : tables->stageTable->param)
                    if (row.stageNum == o.stage) {
                        rec.Set_STRlV(row.startSTRlv);
                        break;
                    }
        }
        rec.addBow(o.bow);
        rec.Set_selectedBowNum(o.bow);
        GameManager::instance->to_TAPTOSTART();
    }
    int failures = 0;
    auto shoot = [&](const char* name) {
        const std::string path = (std::filesystem::path(o.dir) / name).string();
        renderer->draw(*world);
        if (auto written = renderer->save_png(path); !written) {
            bh::log_line("shots: " + path + ": " + written.error);
            ++failures;
            return;
        }
        std::printf("%s\n", path.c_str());
    };
    for (int i = 0; i < 20; ++i) world->step();
    shoot("tap.png");
    if (!run_until(
            *world, [] { return in_state(SCENE_STATE::INGAME); }, 500)) {
        bh::log_line("shots: the bot did not start a battle");
        return 1;
    }
    for (int i = 0; i < o.battle_frame; ++i) world->step();
    shoot("battle.png");
    world->set_paused(true);
    world->step();
    shoot("paused.png");
    world->set_paused(false);
    if (!run_until(
            *world, [] { return !in_state(SCENE_STATE::INGAME); }, 3000)) {
        bh::log_line("shots: the battle did not end in 3000 frames");
        return 1;
    }
    for (int i = 0; i < 10; ++i) world->step();
    shoot("result.png");
    // The shop, opened on the bow in use, and its window offering a bow beside that one.
    if (!world->load_scene_now("CharacterShopScene") || !ShopManager::instance) return 1;
    for (int i = 0; i < 10; ++i) world->step();
    shoot("shop.png");
    ShopManager::instance->bow_Onclick(o.bow == 2 ? 3 : 2);
    for (int i = 0; i < 10; ++i) world->step();
    shoot("buy.png");
    return failures ? 1 : 0;
}

int record_first_win(const std::string& file, uint64_t seed) {
    ThrowAwayData data;
    auto world = tool_world(seed, nullptr);
    install_autoplay(*world);
    std::error_code ec;
    if (auto parent = std::filesystem::path(file).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (auto started = world->service<bh::Input>()->start_recording(file); !started) {
        bh::log_line("record-first-win: " + started.error);
        return 1;
    }
    if (!world->load_scene_now("GameScene")) return 1;
    const bool won = run_until(
        *world, [] { return in_state(SCENE_STATE::GAMEVICTORY); }, 2000);
    world->service<bh::Input>()->stop_recording();
    if (!won) {
        bh::log_line("record-first-win: the bot did not win its first battle in 2000 frames");
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}

}  // namespace

void add_look_tools(CLI::App& cli, ToolAction& action) {
    auto shots = std::make_shared<ShotsOptions>();
    auto* s = cli.add_subcommand("shots",
                                 "Write the main screen at tap-to-start, in battle, paused and at the "
                                 "result, then the shop and its buy window, as tap.png, battle.png, "
                                 "paused.png, result.png, shop.png and buy.png");
    s->add_option("DIR", shots->dir, "Folder to write the pictures into")->required();
    s->add_option("--stage", shots->stage, "Play this stage (from 0), with a strength to match")
        ->check(CLI::NonNegativeNumber);
    s->add_option("--battle-frame", shots->battle_frame, "Frames into the battle of battle.png")
        ->check(CLI::PositiveNumber);
    s->add_option("--bow", shots->bow, "Give the archer this bow (0 to 5)")->check(CLI::Range(0, 5));
    s->add_option("--seed", shots->seed, "Seed of the gameplay chance");
    s->add_option("--lang", shots->lang, "Language of the texts (default: the locale's)")
        ->check(CLI::IsMember(std::vector<std::string>(kLanguages.begin(), kLanguages.end())));
    s->callback([&action, shots] { action = [shots] { return write_shots(*shots); }; });

    auto file = std::make_shared<std::string>();
    auto seed = std::make_shared<uint64_t>(7);
    auto* r = cli.add_subcommand("record-first-win",
                                 "Write the bot's input up to its first victory as an input script");
    r->add_option("FILE", *file, "Input script to write")->required();
    r->add_option("--seed", *seed, "Seed of the gameplay chance");
    r->callback([&action, file, seed] { action = [file, seed] { return record_first_win(*file, *seed); }; });
}

}  // namespace app
