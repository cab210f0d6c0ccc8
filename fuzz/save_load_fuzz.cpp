// libFuzzer target: a data folder whose SaveData.dat is the input, loaded as the game loads it at
// start. Whatever the file holds, the game must start with a record; a file it refused must be
// kept aside, never lost; and a record it loaded must save and load again unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "content/Tables.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

const content::DesignTables& tables() {
    static const content::DesignTables t = [] {
        content::DesignTables out;
        if (!content::check_tables_at_startup(out).empty()) std::abort();  // the shipped tables must load
        return out;
    }();
    return t;
}

fs::path data_dir() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("bowhold-save-fuzz-" + std::to_string(::getpid()));
        bh::storage::set_data_dir_override(d.string());
        bh::set_log_sink([](std::string_view) {});
        return d;
    }();
    return dir;
}

std::vector<uint8_t> start_and_quit(std::unique_ptr<UserDataClass>* kept = nullptr) {
    bh::World world;
    content::assign_tables(world.create_object("tables").add_component<ERDTable_Manager>(), tables());
    auto& m = world.create_object("save").add_component<Savedatamanager>();
    if (!m.Userdata) std::abort();  // the game cannot start without a record
    // No frame runs, so the ad countdown does not tick and both starts see the same record.
    world.application_quit();
    if (!m.last_save_error().empty()) std::abort();
    Savedatamanager::Shapes shapes;
    auto bytes = Savedatamanager::encode(*m.Userdata, shapes);
    if (kept) *kept = std::move(m.Userdata);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = data_dir();
    fs::remove_all(dir);
    fs::create_directories(dir / "savefolder");
    const fs::path save = dir / "savefolder/SaveData.dat";
    std::ofstream(save, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Savedatamanager::Shapes shapes;
    const bool readable = bool(Savedatamanager::decode({data, size}, shapes));
    const auto first = start_and_quit();
    // Refused input is moved aside byte for byte, never overwritten.
    if (!readable && !fs::exists(save.string() + ".unreadable")) std::abort();
    // What was saved at quit loads again as the same record.
    if (start_and_quit() != first) std::abort();
    return 0;
}
