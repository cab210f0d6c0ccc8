// Every registered screen, started on its own in a world made the game's way, reaches its first
// state without a word in the log. A screen registered later is picked up by this test as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/GameWorld.h"
#include "content/Tables.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"

namespace {

/// A save folder of its own for the test's lifetime.
struct FreshDataDir {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bowhold-screens-" + std::to_string(::getpid()) + "-" + std::to_string(next()));
    FreshDataDir() {
        std::filesystem::create_directories(dir);
        bh::storage::set_data_dir_override(dir.string());
    }
    ~FreshDataDir() {
        bh::storage::set_data_dir_override("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static int next() {
        static std::atomic<int> n{0};
        return n++;
    }
};

/// The game's headless world: checked tables, both stand-ins, input without a source.
std::unique_ptr<bh::World> game_world() {
    app::WorldOptions o;
    o.seed = 1;
    o.tables = std::make_shared<content::DesignTables>();
    EXPECT_TRUE(content::check_tables_at_startup(*o.tables).empty());
    o.ads = bh::AdSettings::fill();
    o.store = bh::StoreSettings::ok();
    return app::make_world(std::move(o));
}

TEST(Screens, EachRegisteredScreenStartsAloneAndReachesItsFirstStateWithoutErrors) {
    const std::vector<std::string> names = game_world()->scenes().names();
    for (const char* known : {"GameScene", "CharacterShopScene"})
        ASSERT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
    for (const std::string& name : names) {
        std::vector<std::string> logged;
        bh::set_log_sink([&logged](std::string_view line) { logged.emplace_back(line); });
        int reached = -1;
        {
            FreshDataDir data;
            auto world = game_world();
            ASSERT_TRUE(world->load_scene_now(name)) << name;
            const bh::SceneDef* def = world->scenes().find(name);
            for (int frame = 0; frame <= 300 && reached < 0; ++frame) {
                if (!def->ready || def->ready(*world))
                    reached = frame;
                else
                    world->step();
            }
            for (int frame = 0; frame < 200; ++frame) world->step();  // and it runs on without a fault
        }
        bh::set_log_sink({});
        EXPECT_GE(reached, 0) << name << " never reached its first state";
        EXPECT_EQ(logged, std::vector<std::string>{}) << name;
    }
}

}  // namespace
