/*
 * Plays the flight side mode by feeding key events into the input. Each poll either taps space to
 * start a run, waits out the result panel, or steers. Steering simulates every candidate key
 * against the missiles in flight and holds the one that keeps them farthest away. The held key and
 * the space state persist between polls, so a press is matched by a later release.
 */
#include "app/FlightBot.h"

#include <algorithm>
#include <limits>

#include "game/sidemodes/flight/FlightGame.h"
#include "game/sidemodes/flight/FlightMath.h"
#include "game/sidemodes/flight/MissileScript.h"
#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace app {

namespace {

struct SimMissile {
    flight::MissileTuning tuning;
    flight::MissileTurn turn;
    bh::Vec2 at, velocity;
};

/// Frames the bot looks at the result panel before it flies again.
constexpr int kPanelFrames = 75;

bh::InputEvent key_event(const std::string& key, bool down) {
    bh::InputEvent e;
    e.kind = bh::InputEvent::Kind::Key;
    e.key = key;
    e.key_down = down;
    return e;
}

/// The nearest any missile comes to the plane while `key` is held for the lookahead.
float closest_approach(const Wing_Player& plane, const std::vector<SimMissile>& start, const std::string& key,
                       float dt) {
    const auto target = flight::target_heading(key == "a", key == "w", key == "s", key == "d");
    bh::Vec2 at = plane.transform().position().xy();
    bh::Vec2 velocity = plane.rgd2d->velocity();
    // Works on a copy, so each key is tried from the same missile positions and turns.
    std::vector<SimMissile> missiles = start;
    float closest = std::numeric_limits<float>::max();
    for (int step = 0; step < FlightBot::kLookahead; ++step) {
        const flight::PlaneStep p =
            flight::plane_step(velocity, target, dt, plane.Player_Speed, plane.Player_Angle_Speed);
        velocity = p.velocity;
        for (SimMissile& m : missiles) {
            // Missiles home on the plane's position from before this step's move; the distance is
            // measured once both have moved.
            const flight::MissileStep s = flight::missile_step(m.tuning, m.turn, m.at, m.velocity, at, dt);
            m.turn = s.turn;
            m.velocity = s.velocity;
            m.at += m.velocity * dt;
        }
        at += velocity * dt;
        for (const SimMissile& m : missiles) closest = std::min(closest, bh::distance(m.at, at));
    }
    return closest;
}

}  // namespace

// Returns the key to hold next, or "" to steer nowhere. Without a plane, its body or a game it
// returns the held key, which makes hold() send nothing.
std::string FlightBot::choose() const {
    const Wing_Player* plane = Wing_Player::instance.get();
    const FlightGame* game = world_.find_object_of_type<FlightGame>();
    if (!plane || !plane->rgd2d || !game) return held_;
    std::vector<SimMissile> missiles;
    for (const MissileScript* m : game->missiles()) {
        const auto* body = m->get_component<bh::Rigidbody2D>();
        if (!body) continue;
        missiles.push_back({m->tuning(),
                            {m->vel_angle_rad(), m->vel_angle_speed()},
                            m->transform().position().xy(),
                            body->velocity()});
    }
    if (missiles.empty()) return "";
    const float dt = world_.time().fixed_delta_time();
    // The present choice sets the bar, so a tie keeps it and the plane does not wobble.
    std::string best = held_;
    float best_score = closest_approach(*plane, missiles, held_, dt);
    for (const char* key : {"", "a", "w", "s", "d"}) {
        if (key == held_) continue;
        const float score = closest_approach(*plane, missiles, key, dt);
        // The margin is added to the best score so far: with the held key at 2.0, a score of
        // 2.00005 changes nothing, while 2.1 wins and becomes the new bar.
        if (score > best_score + 1e-4f) {
            best_score = score;
            best = key;
        }
    }
    return best;
}

void FlightBot::hold(const std::string& key, std::vector<bh::InputEvent>& out) {
    if (key == held_) return;
    // The old key goes up before the new one goes down, so two steering keys are never held
    // together.
    if (!held_.empty()) out.push_back(key_event(held_, false));
    if (!key.empty()) out.push_back(key_event(key, true));
    held_ = key;
}

void FlightBot::fly_again(std::vector<bh::InputEvent>& out) {
    // A press from an earlier poll is released first, in a poll of its own. The panel count then
    // starts again from zero if the run is still over.
    if (space_down_) {
        out.push_back(key_event("space", false));
        space_down_ = false;
        return;
    }
    hold("", out);
    // The 75th call in a row presses space; the earlier ones only wait with no steering key held.
    if (++ended_frames_ < kPanelFrames) return;
    ended_frames_ = 0;
    out.push_back(key_event("space", true));
    space_down_ = true;
}

void FlightBot::poll(uint64_t, std::vector<bh::InputEvent>& out) {
    const FlightGame* game = world_.find_object_of_type<FlightGame>();
    if (game && !game->started()) {
        // Space starts the run without steering, so the first steps fly straight up.
        out.push_back(key_event("space", !space_down_));
        space_down_ = !space_down_;
        return;
    }
    if (game && game->ended()) {
        fly_again(out);
        return;
    }
    // With space still down, this call only releases it and returns before the panel count.
    if (space_down_) fly_again(out);
    ended_frames_ = 0;
    // Between decisions the last key simply stays down.
    if (++since_decision_ < kDecideEvery) return;
    since_decision_ = 0;
    hold(choose(), out);
}

}  // namespace app
