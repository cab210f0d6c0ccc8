#pragma once
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"

namespace testing_support {

/// Runs the app's command line as `bowhold <args>`; returns its exit code.
inline int run_app(std::vector<std::string> args) {
    args.insert(args.begin(), "bowhold");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::run(static_cast<int>(argv.size()), argv.data());
}

/// What a command line with one service option made of its settings, or the parse error.
template <class Settings>
struct ParsedOption {
    bool ok = false;
    std::string error;
    Settings settings;
};

/// Parses `args` with only the option that `add` puts on the command line, as the app reports errors.
template <class Settings>
ParsedOption<Settings> parse_option(void (*add)(CLI::App&, Settings&), Settings start,
                                    std::vector<std::string> args) {
    ParsedOption<Settings> p{false, {}, std::move(start)};
    CLI::App cli{"t"};
    add(cli, p.settings);
    args.insert(args.begin(), "bowhold");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
        p.ok = true;
    } catch (const CLI::ParseError& e) {
        p.error = e.what();
    }
    return p;
}

/// A whole file as text (empty when it cannot be read), e.g. a trace to compare.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// `name` in a folder of this test process's own under the system's temporary folder, so runs of
/// the suite side by side never share files; the folder is made, `name` is not.
inline std::filesystem::path scratch_in(const std::string& folder, const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

/// How often `what` occurs in `text`, e.g. an event in a trace.
inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace testing_support
