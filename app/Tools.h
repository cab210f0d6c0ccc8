#pragma once
#include <CLI/CLI.hpp>
#include <functional>

namespace app {

/// A whole number of 0 or more, said plainly (CLI11's own range check prints a double's range).
const CLI::Validator& whole_number();

/// What a chosen subcommand does once the command line has been parsed; returns the exit code.
using ToolAction = std::function<int()>;

/// `bowhold check-content [DIR]`: validates the design tables.
void add_content_tools(CLI::App& cli, ToolAction& action);
/// `bowhold simulate ...`: plays headless runs with the bot and writes per-stage figures.
void add_simulate_tool(CLI::App& cli, ToolAction& action);
/// `bowhold save dump [FILE]`: prints a save file as JSON.
void add_save_tools(CLI::App& cli, ToolAction& action);
/// `bowhold shots DIR` (the main screen's moments as pictures) and `bowhold record-first-win FILE`
/// (the bot's input up to its first victory, for a test to replay).
void add_look_tools(CLI::App& cli, ToolAction& action);

}  // namespace app
