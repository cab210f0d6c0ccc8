#include "app/Tools.h"

namespace app {

void add_save_tools(CLI::App&, ToolAction&) {}

}  // namespace app
