#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Tools.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;  // fields in the record's own order

/// Every saved field under its member name, lists in order.
Json to_json(const UserDataClass& u) {
    Json j;
    j["is_BgmSoundoff"] = u.is_BgmSoundoff;
    j["is_EffectSoundoff"] = u.is_EffectSoundoff;
    j["left_rewardad_time"] = u.left_rewardad_time;
    j["CurrentBowList"] = u.CurrentBowList ? Json(*u.CurrentBowList) : Json(nullptr);
    j["selectedBowNum"] = u.selectedBowNum;
    j["STRLv"] = u.STRLv;
    j["STRExp"] = u.STRExp;  // JSON has no infinities: those print as null
    j["castleLv"] = u.castleLv;
    j["Coin"] = u.Coin;
    j["stageNum"] = u.stageNum;
    j["UserStageList"] = Json::array();
    for (const auto& s : u.UserStageList)
        j["UserStageList"].push_back({{"stageNum", s->stageNum}, {"defeatCount", s->defeatCount}});
    j["UserEventList"] = Json::array();
    for (const auto& e : u.UserEventList)
        j["UserEventList"].push_back({{"stageNum", e->stageNum}, {"is_activated", e->is_activated}});
    return j;
}

int dump(const std::string& given) {
    std::string path = given.empty() ? Savedatamanager::save_path() : given;
    if (given.empty() && !bh::storage::file_exists(path)) {
        bh::log_line("save dump: there is no save yet; looked for it at " + path);
        return 1;
    }
    auto bytes = bh::storage::read_file(path, Savedatamanager::kMaxFileBytes);
    if (!bytes) {
        bh::log_line("save dump: " + bytes.error);
        return 1;
    }
    Savedatamanager::Shapes shapes;
    auto record = Savedatamanager::decode(*bytes, shapes);
    if (!record) {
        bh::log_line("save dump: " + path + ": " + record.error);
        return 1;
    }
    std::puts(to_json(**record).dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    return 0;
}

void add_data_dir(CLI::App& app) {
    app.add_option_function<std::string>(
        "--data-dir", [](const std::string& dir) { bh::storage::set_data_dir_override(dir); },
        "Folder for the save file instead of the usual data folder");
}

}  // namespace

void add_save_tools(CLI::App& cli, ToolAction& action) {
    add_data_dir(cli);
    auto* save = cli.add_subcommand("save", "Save file tools");
    // Extras are kept to name an unknown subcommand, which CLI11 would report as a missing one.
    save->require_subcommand(0, 1);
    save->allow_extras();
    save->callback([save] {
        const std::vector<std::string> extra = save->remaining();
        if (!save->get_subcommands().empty()) {
            if (!extra.empty()) throw CLI::ExtrasError(extra);
            return;
        }
        if (!extra.empty())
            throw CLI::ValidationError("save", "unknown subcommand \"" + extra.front() + "\"; expected dump");
        throw CLI::ValidationError("save", "expected a subcommand: dump");
    });
    auto* dump_cmd = save->add_subcommand("dump", "Print a save file as JSON (the current save if no FILE)");
    dump_cmd->allow_extras(false);  // a subcommand inherits its parent's leniency
    add_data_dir(*dump_cmd);        // `save dump --data-dir D` as well as `--data-dir D save dump`
    // Owned by the command line rather than static, so each parse starts with no FILE.
    auto file = std::make_shared<std::string>();
    dump_cmd->add_option("FILE", *file, "Save file to print");
    dump_cmd->callback([&action, file] { action = [file] { return dump(*file); }; });
}

}  // namespace app
