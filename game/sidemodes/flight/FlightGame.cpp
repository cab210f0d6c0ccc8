/*
 * Runs one flight from prompt to result panel, moved on by a fixed physics step and a frame update
 * that share the started, ended and panel flags. The fixed step decides collisions, launches
 * missiles and counts survival time; the frame update reads input, refreshes the clock and times
 * the panel after the end. The missile list holds references that may already be dead or marked
 * for destruction, so it is filtered before use. Flying again reloads the scene, and a static flag
 * carries the request across to the next instance.
 */
#include "game/sidemodes/flight/FlightGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/common/Sounds.h"
#include "game/data/Records.h"
#include "game/data/UserDataClass.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/text/Translate.h"

namespace {

std::string one_decimal(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
    return text;
}

// Drops z, so the hit distances are measured in the flight plane alone.
bh::Vec2 position_of(const bh::Component& c) {
    return c.transform().position().xy();
}

}  // namespace

std::vector<MissileScript*> FlightGame::missiles() const {
    std::vector<MissileScript*> out;
    gather_missiles(out);
    return out;
}

// Keeps launch order and skips missiles already marked for destruction, which may still be
// referenced within the same step. The pointers do not own their objects, so gather again rather
// than keep them across steps.
void FlightGame::gather_missiles(std::vector<MissileScript*>& out) const {
    out.clear();
    for (const auto& m : missiles_)
        if (m && !m->game_object().destroy_requested()) out.push_back(m.get());
}

const BestScoreFile::Format FlightGame::kBestFormat{
    .file = "flight_best.txt", .prefix = "best ", .decimals = 2, .max = 24 * 60 * 60};

void FlightGame::awake() {
    // The load has three outcomes: a stored time, no time yet, or an error. The last two both
    // leave `best_` unset, so any finished run then counts as a new best; only the error is
    // logged.
    const auto best = BestScoreFile(kBestFormat, bestPath).load();
    if (best && *best) best_ = static_cast<float>(**best);
    if (!best) bh::log_line("flight best time: " + best.error);
    // The plane waits for the start; its first run then comes with its first flying step.
    if (player) player->set_enabled(false);
    // The static flag is cleared as it is read, so a later load of the scene by another route
    // shows the prompt again.
    const bool at_once = start_at_once_;
    start_at_once_ = false;
    if (at_once) begin_run();
}

void FlightGame::start() {
    if (resultPanel) resultPanel->set_active(false);
}

// A second call does nothing, so the immediate start and the prompt cannot both start the engine
// sound.
void FlightGame::begin_run() {
    if (started_) return;
    started_ = true;
    if (startPrompt) startPrompt->set_active(false);
    if (player) player->set_enabled(true);
    if (engine && effects_on()) engine->play();
    bh::trace(world(), "flight_start");
}

bool FlightGame::start_pressed() const {
    const bh::Input* input = world().service<bh::Input>();
    if (!input) return false;
    if (input->pointer_down()) return true;
    for (const char* key : kStartKeys)
        if (input->key_down(key)) return true;
    return false;
}

// With no user record, effects count as on.
bool FlightGame::effects_on() const {
    const UserDataClass* rec = game_common::record();
    return !(rec && rec->Get_is_EffectSoundoff());
}

// Spawns relative to where the plane is now: with the default distance of 13, a plane at x = 5
// gets its missile at x = -8. Without a prefab or a plane it returns before resetting the launch
// timer.
void FlightGame::launch_missile() {
    if (!missilePrefab || !player) return;
    const bh::Vec2 at = position_of(*player);
    const float dy = world().random().range_float(-spawnSpread, spawnSpread);
    bh::GameObject& m = world().instantiate(missilePrefab, bh::Vec3{at.x - spawnDistance, at.y + dy, 0}, 0);
    if (auto* missile = m.get_component<MissileScript>()) {
        missile->id = ++launched_;
        missiles_.emplace_back(missile);
    }
    since_launch_ = 0;
    game_common::play_effect(launchSound);
    bh::trace(world(), "flight_launch", {{"id", launched_}, {"x", at.x - spawnDistance}, {"y", at.y + dy}});
}

// Destruction is requested here, and the other methods test for that request, so a missile that
// has exploded takes no further part in the step.
void FlightGame::explode(bh::GameObject& missile) {
    if (explosionPrefab) world().instantiate(explosionPrefab, missile.transform().position(), 0);
    world().destroy(missile);
}

void FlightGame::check_missile_pairs() {
    std::vector<MissileScript*>& live = live_;  // kept from step to step, so a step allocates nothing
    gather_missiles(live);
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            auto& a = live[i]->game_object();
            auto& b = live[j]->game_object();
            // The gathered list is not refreshed while pairs explode, so this check stops one
            // missile from being used twice. If three are within range of one another, the first
            // two go and the third flies on.
            if (a.destroy_requested() || b.destroy_requested()) continue;
            if (bh::distance(position_of(*live[i]), position_of(*live[j])) > missileHitRadius) continue;
            explode(a);
            explode(b);
            game_common::play_effect(explosionSound);
        }
}

// Setting `ended_` first stops further fixed steps from simulating the run. The position comes in
// as a value because the plane itself is destroyed here.
void FlightGame::end_run(bh::Vec2 at) {
    ended_ = true;
    if (explosionPrefab) world().instantiate(explosionPrefab, bh::Vec3{at.x, at.y, 0}, 0);
    game_common::play_effect(explosionSound);
    if (player) world().destroy(player->game_object());
    bh::trace(world(), "flight_end", {{"seconds", seconds_}});
    if (steerPad) steerPad->set_active(false);
    // Compared as the file keeps it, so a time equal to the best to the hundredth is no new best.
    BestScoreFile file(kBestFormat, bestPath);
    const auto kept = static_cast<float>(file.kept(seconds_));
    // `best_` changes only after a successful write. On failure it keeps the old value and the
    // error text selects the panel's "not saved" message.
    if (!best_ || kept > *best_) {
        const auto stored = file.store(seconds_);
        new_best_ = bool(stored);
        best_error_ = stored.error;
        if (new_best_)
            best_ = kept;
        else
            bh::log_line("flight best time could not be saved: " + stored.error);
    }
}

void FlightGame::show_result() {
    panel_shown_ = true;
    // The clock's holder carries its shadow too.
    if (clockText) {
        bh::Transform* holder = clockText->transform().parent();
        (holder ? holder->game_object() : clockText->game_object()).set_active(false);
    }
    if (resultText) resultText->text = bh::format_text(bh::tr("SURVIVED {0} s"), {one_decimal(seconds_)});
    // The failed save is tested before the plain best, since `best_` then still holds the older,
    // shorter time or none.
    if (bestText)
        bestText->text = new_best_ ? bh::tr("NEW BEST!")
                         : !best_error_.empty()
                             ? bh::tr("BEST NOT SAVED")
                             : bh::format_text(bh::tr("BEST {0} s"), {one_decimal(best_.value_or(0))});
    if (resultPanel) resultPanel->set_active(true);
}

void FlightGame::fixed_update() {
    if (!started_ || ended_ || !player) return;
    const float dt = world().time().fixed_delta_time();
    std::erase_if(missiles_, [](const bh::Ref<MissileScript>& m) { return !m; });
    // Missile pairs are settled before the plane is tested, so two missiles that meet in this step
    // cannot also end the run.
    check_missile_pairs();
    const bh::Vec2 at = position_of(*player);
    for (MissileScript* m : missiles()) {
        if (bh::distance(position_of(*m), at) > hitRadius) continue;
        explode(m->game_object());
        end_run(at);
        // Leaving at once keeps a second missile in range from ending the run twice, and the step
        // of the hit is not added to the survival time.
        return;
    }
    // With the defaults, one missile is allowed below 12 seconds, two from 12, three from 24 and
    // four from 36, where the cap holds.
    const int allowed = std::min(maxMissiles, 1 + static_cast<int>(seconds_ / joinInterval));
    // The first launch waits on total flight time, later ones on the time since the last launch.
    // Being due is not enough: a free place under the limit is needed too, so a missile lost long
    // after the last launch is replaced without further delay.
    const bool due = launched_ == 0 ? seconds_ >= firstLaunch : since_launch_ >= relaunchDelay;
    if (due) {
        // Gathered anew because missiles may have exploded earlier in this step, which frees their
        // places.
        gather_missiles(live_);
        if (static_cast<int>(live_.size()) < allowed) launch_missile();
    }
    seconds_ += dt;
    since_launch_ += dt;
}

void FlightGame::update() {
    if (!started_) {
        if (start_pressed()) begin_run();
        return;
    }
    if (!ended_) {
        // The clock shows tenths, so its text is made anew only when the tenth it shows changes:
        // the float's tenfold is exact in a double, and rounds as the formatting rounds it.
        const double tenths = std::nearbyint(static_cast<double>(seconds_) * 10.0);
        // The shown value starts at -1, so the first frame of a run writes the clock even at 0
        // seconds. At 12.34 seconds the tenths are 123, and the text stays untouched until they
        // become 124.
        if (clockText && tenths != shown_tenths_) {
            clockText->text = bh::format_text(bh::tr("{0} s"), {one_decimal(seconds_)});
            shown_tenths_ = tenths;
        }
        return;
    }
    since_end_ += world().time().delta_time();
    if (!panel_shown_ && since_end_ >= panelDelay) show_result();
    const bh::Input* input = world().service<bh::Input>();
    if (input && panel_shown_ && (input->key_down("space") || input->key_down("return"))) fly_again();
}

// The click sounds even when the request to fly again is refused for coming too early.
void FlightGame::again_onclick() {
    game_common::play_effect(game_common::EffectSound::buttonclick);
    fly_again();
}

void FlightGame::fly_again() {
    // A finger still on a steering arrow when the panel opens must not fly again at once.
    if (ended_ && (!panel_shown_ || since_end_ < againDelay)) return;
    // Must be static and set before the load, because the new scene's own instance reads it in
    // `awake`.
    start_at_once_ = true;
    world().load_scene("FlightScene");
}
