#pragma once
#include <string>
#include <vector>

namespace app {

/// Parses the command line and runs the game or one of its tools. Returns the process exit code:
/// 0 on success, 2 on a bad command line.
int run(int argc, char** argv);

}  // namespace app
