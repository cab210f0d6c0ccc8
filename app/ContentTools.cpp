/*
 * Adds the check-content subcommand, which loads a folder of design tables and either logs each
 * problem and returns 1, or prints the row counts and returns 0.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Tools.h"
#include "content/Tables.h"
#include "platform/core/Log.h"

namespace app {

void add_content_tools(CLI::App& cli, ToolAction& action) {
    auto* cmd = cli.add_subcommand("check-content", "Check the design tables and name every fault");
    // Shared, because parsing writes to this string and the stored action reads it after this
    // function has returned; each lambda holds its own pointer to it.
    auto dir = std::make_shared<std::string>(content::default_tables_dir().string());
    cmd->add_option("DIR", *dir, "Folder of the table CSV files (default: the built-in tables)")
        ->check(CLI::Validator(
            [](std::string& d) { return std::filesystem::is_directory(d) ? "" : "there is no folder " + d; },
            ""));
    cmd->callback([&action, dir] {
        // Only stores the work. The caller runs it once the whole command line has been accepted.
        action = [dir] {
            const content::TablesLoad load = content::load_tables(*dir);
            for (const auto& p : load.problems) bh::log_line(p.text());
            // A single problem is enough to fail.
            if (!load.problems.empty()) {
                const size_t n = load.problems.size();
                bh::log_line(std::to_string(n) + (n == 1 ? " problem in " : " problems in ") + *dir);
                return 1;
            }
            const auto& t = load.tables;
            std::printf("tables ok: %zu stages, %zu ability levels, %zu bows, %zu monster letters in %s\n",
                        t.stageTable->param.size(), t.per_abilitylv_Table->param.size(),
                        t.per_bowtable->param.size(), t.monstertranstable->param.size(), dir->c_str());
            return 0;
        };
    });
}

}  // namespace app
