#include "app/Tools.h"

namespace app {

void add_content_tools(CLI::App&, ToolAction&) {}

}  // namespace app
