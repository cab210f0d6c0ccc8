// libFuzzer target: a folder of design tables made from the input, checked as check-content and
// start-up check them. The input holds the seven CSV files in a fixed order, separated by NUL
// bytes (fuzz/table-seeds/ holds such inputs made from the test fixtures). Any input must be
// refused with problems or accepted, without crashing and in bounded memory.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "content/Tables.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 7> kFiles = {
    "stage_Table.csv",  "Perstage_monsterhpTable.csv", "monstertransTable.csv", "stageDefeatEvent_Table.csv",
    "Per_BowTable.csv", "Per_AbilityLv.csv",           "Per_CharacterTable.csv"};

fs::path folder() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("bowhold-table-fuzz-" + std::to_string(::getpid()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = folder();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : kFiles) {
        if (rest.empty()) break;  // the tables that follow are missing, which must be reported too
        size_t end = rest.find('\0');
        std::string_view text = rest.substr(0, end);
        std::ofstream(dir / name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const content::TablesLoad load = content::load_tables(dir);
    if (load.problems.empty() && load.tables.stageTable->param.empty())
        std::abort();  // accepted, yet nothing to play
    return 0;
}
