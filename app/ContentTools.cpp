#include <cstdio>
#include <string>

#include "app/Tools.h"
#include "content/Tables.h"

namespace app {

void add_content_tools(CLI::App& cli, ToolAction& action) {
    auto* cmd = cli.add_subcommand("check-content", "Check the design tables and name every fault");
    auto dir = std::make_shared<std::string>(content::default_tables_dir().string());
    cmd->add_option("DIR", *dir, "Folder of the table CSV files (default: the built-in tables)");
    cmd->callback([&action, dir] {
        action = [dir] {
            const content::TablesLoad load = content::load_tables(*dir);
            for (const auto& p : load.problems) std::fprintf(stderr, "%s\n", p.text().c_str());
            if (!load.problems.empty()) {
                std::fprintf(stderr, "%zu problem%s in %s\n", load.problems.size(),
                             load.problems.size() == 1 ? "" : "s", dir->c_str());
                return 1;
            }
            const auto& t = load.tables;
            std::printf("tables ok: %zu stages, %zu ability levels, %zu bows, %zu monster letters in %s\n",
                        t.stageTable->param.size(), t.per_abilitylv_Table->param.size(), t.per_bowtable->param.size(),
                        t.monstertranstable->param.size(), dir->c_str());
            return 0;
        };
    });
}

}  // namespace app
