// Every test process plays in a data folder of its own: the game locks its data folder for the
// life of a run, so tests that leave the folder at its default must not share one with each other,
// or with a player's game on the same machine.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateDataHome {
    std::filesystem::path dir;
    PrivateDataHome() {
        dir = std::filesystem::temp_directory_path() / ("bowhold-tests-home-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~PrivateDataHome() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const PrivateDataHome home;

}  // namespace
