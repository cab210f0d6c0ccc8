#include "app/bots/BotChoice.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

struct Skill {
    const char* name;
    float aim_error_degrees, reaction_seconds;
};
/// The perfect player never misses nor waits; a human is a few degrees off and takes about a
/// third of a second between shots; a poor player, new to the game, twice as far off and slower.
constexpr Skill kSkills[] = {{"perfect", 0.0f, 0.0f}, {"human", 3.0f, 0.35f}, {"poor", 6.0f, 0.6f}};

const Skill& skill_of(const std::string& name) {
    for (const Skill& s : kSkills)
        if (name == s.name) return s;
    return kSkills[0];
}

// CLI11's range check lets "nan" through: it is neither below nor above anything.
CLI::Validator number_from(float lo, float hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            if (!s.empty() && *end == '\0' && std::isfinite(v) && v >= lo && v <= hi) return {};
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(lo), static_cast<double>(hi));
            return "'" + s + "' is not a number from " + range;
        },
        "X");
}

}  // namespace

void add_bot_options(CLI::App& cli, BotChoice& c) {
    cli.add_option("--skill", c.skill, "Bot skill: perfect, human (3°, 0.35 s) or poor (6°, 0.6 s)")
        ->check(CLI::IsMember({"perfect", "human", "poor"}));
    cli.add_option("--aim-error", c.aim_error, "Spread of the bot's aim in degrees (overrides --skill)")
        ->check(number_from(0.0f, 45.0f));
    cli.add_option("--reaction", c.reaction,
                   "Mean seconds the bot waits before each shot (overrides --skill)")
        ->check(number_from(0.0f, 10.0f));
    cli.add_option("--buy", c.buy, "Purchase policy: never or affordable")
        ->check(CLI::IsMember({"never", "affordable"}));
    cli.add_option("--watch-ads", c.watch_ads,
                   "Rewarded ads: never, or offered (watch each one offered; the default for human and "
                   "poor players)")
        ->check(CLI::IsMember({"never", "offered"}));
}

BotOptions bot_options(const BotChoice& c) {
    const Skill& skill = skill_of(c.skill);
    BotOptions b;
    b.aim_error_degrees = c.aim_error >= 0 ? c.aim_error : skill.aim_error_degrees;
    b.reaction_seconds = c.reaction >= 0 ? c.reaction : skill.reaction_seconds;
    b.purchases =
        c.buy == "affordable" ? BotOptions::Purchases::WhenAffordable : BotOptions::Purchases::Never;
    const bool watches = c.watch_ads.empty() ? c.skill != "perfect" : c.watch_ads == "offered";
    b.watch_ads = watches ? BotOptions::Ads::Offered : BotOptions::Ads::Never;
    return b;
}

}  // namespace app
