#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrbf_test {

namespace fs = std::filesystem;

inline std::vector<uint8_t> load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline bool on_path(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool mono_available() {
    return on_path("mcs") && on_path("mono");
}

inline std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

/// A scratch folder beside the test binary, removed when the process ends. CTest runs tests in
/// parallel processes, so each has a folder of its own rather than racing on shared files.
inline const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d =
            fs::read_symlink("/proc/self/exe").parent_path() / "nrbf-interop" / std::to_string(::getpid());
        fs::create_directories(d);
        return d;
    }();
    static struct Sweep {
        ~Sweep() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } sweep;
    return dir;
}

/// The C# program tests/data/nrbf/<name>.cs compiled as <name>.exe (its assembly name is the
/// library name its files carry); empty if it does not compile.
inline fs::path compiled(const std::string& name) {
    fs::path out = scratch() / (name + ".exe");
    if (!fs::exists(out)) {
        std::string src = std::string(BOWHOLD_TEST_DATA_DIR) + "/nrbf/" + name + ".cs";
        run("mcs -nowarn:649 -out:" + out.string() + " " + src + " 2>&1");
    }
    return fs::exists(out) ? out : fs::path{};
}

/// The reference files that .NET's serializer (Mono's) writes from Samples.cs, made once per
/// process.
inline const fs::path& samples_dir() {
    static const fs::path dir = [] {
        fs::path d = scratch() / "samples";
        fs::path exe = compiled("Samples");
        if (!exe.empty()) run("mono " + exe.string() + " " + d.string() + " 2>&1");
        return d;
    }();
    return dir;
}

inline std::vector<uint8_t> sample(const std::string& name) {
    return load((samples_dir() / name).string());
}

}  // namespace nrbf_test
