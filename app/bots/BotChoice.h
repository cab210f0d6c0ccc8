#pragma once
#include <cstdint>
#include <string>

#include "app/bots/Autoplay.h"

namespace CLI {
class App;
}

namespace app {

/// How the bot should play, as the command line gives it: a skill preset, or its two numbers,
/// and the purchase and ad policies. The game's --autoplay and the simulator take the same.
struct BotChoice {
    std::string skill = "perfect";
    float aim_error = -1, reaction = -1;  // -1: the skill's own
    std::string buy = "never";
    std::string watch_ads;  // empty: the skill's own (a human watches what is offered)
};

/// Adds --skill, --aim-error, --reaction, --buy and --watch-ads to `cli`.
void add_bot_options(CLI::App& cli, BotChoice& choice);

/// The bot's settings for a choice; the seed is left as it is.
BotOptions bot_options(const BotChoice& choice);

/// The seed of the bot's own chance for a run of the game seeded with `game_seed`: a stream of its
/// own, so that a window run and a simulated run with one seed are the same run.
inline uint64_t bot_seed(uint64_t game_seed) {
    return game_seed ^ 0x9E3779B97F4A7C15ull;
}

}  // namespace app
