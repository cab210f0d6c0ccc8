#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrbf_test {

inline std::vector<uint8_t> load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline std::vector<uint8_t> sample(const std::string& name) {
    return load(std::string(BOWHOLD_SAMPLES_DIR) + "/" + name);
}

}  // namespace nrbf_test
