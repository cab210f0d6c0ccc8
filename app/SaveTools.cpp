#include "app/Tools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "game/data/Savedatamanager.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

std::string number(double v) {
    if (!std::isfinite(v)) return "null";  // JSON has no infinities
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;  // shortest text that reads back exactly
    return std::string(buf, end);
}

/// Every saved field under its member name, lists in order.
std::string to_json(const UserDataClass& u) {
    std::ostringstream o;
    auto b = [](bool v) { return v ? "true" : "false"; };
    o << "{\n  \"is_BgmSoundoff\": " << b(u.is_BgmSoundoff) << ",\n  \"is_EffectSoundoff\": " << b(u.is_EffectSoundoff)
      << ",\n  \"left_rewardad_time\": " << u.left_rewardad_time << ",\n  \"CurrentBowList\": ";
    if (!u.CurrentBowList) {
        o << "null";
    } else {
        o << "[";
        for (size_t i = 0; i < u.CurrentBowList->size(); ++i) o << (i ? ", " : "") << (*u.CurrentBowList)[i];
        o << "]";
    }
    o << ",\n  \"selectedBowNum\": " << u.selectedBowNum << ",\n  \"STRLv\": " << u.STRLv << ",\n  \"STRExp\": " << number(u.STRExp)
      << ",\n  \"castleLv\": " << u.castleLv << ",\n  \"Coin\": " << number(u.Coin) << ",\n  \"stageNum\": " << u.stageNum
      << ",\n  \"UserStageList\": [";
    for (size_t i = 0; i < u.UserStageList.size(); ++i)
        o << (i ? "," : "") << "\n    {\"stageNum\": " << u.UserStageList[i]->stageNum
          << ", \"defeatCount\": " << u.UserStageList[i]->defeatCount << "}";
    o << (u.UserStageList.empty() ? "" : "\n  ") << "],\n  \"UserEventList\": [";
    for (size_t i = 0; i < u.UserEventList.size(); ++i)
        o << (i ? "," : "") << "\n    {\"stageNum\": " << u.UserEventList[i]->stageNum
          << ", \"is_activated\": " << b(u.UserEventList[i]->is_activated) << "}";
    o << (u.UserEventList.empty() ? "" : "\n  ") << "]\n}\n";
    return o.str();
}

int dump(const std::string& given) {
    std::string path = given.empty() ? Savedatamanager::save_path() : given;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!bh::storage::read_file(path, bytes, error)) {
        std::fprintf(stderr, "bowhold save dump: %s\n", error.c_str());
        return 1;
    }
    Savedatamanager::Shapes shapes;
    auto record = Savedatamanager::decode(bytes, shapes, error);
    if (!record) {
        std::fprintf(stderr, "bowhold save dump: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::fputs(to_json(*record).c_str(), stdout);
    return 0;
}

}  // namespace

void add_save_tools(CLI::App& cli, ToolAction& action) {
    cli.add_option_function<std::string>(
        "--data-dir", [](const std::string& dir) { bh::storage::set_data_dir_override(dir); },
        "Folder for the save file instead of the usual data folder");
    auto* save = cli.add_subcommand("save", "Save file tools");
    save->require_subcommand(1);
    auto* dump_cmd = save->add_subcommand("dump", "Print a save file as JSON (the current save if no FILE)");
    static std::string file;
    dump_cmd->add_option("FILE", file, "Save file to print");
    dump_cmd->callback([&action] { action = [] { return dump(file); }; });
}

}  // namespace app
