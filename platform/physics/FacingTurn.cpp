// Bodies that fly facing their velocity (arrows) turn by Box2D's own integration rather than by
// hand after each step: this works out, operation for operation as Box2D 2.4.1's island solver
// integrates a free body (its b2_version reads 2.4.0), the angular and linear velocity that end the step
// exactly where a turn by hand would have put the body, so contacts see the body where it is drawn.
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

namespace {

// A turn of more than this in one step is left to a turn by hand after it, well short of the
// quarter turn at which Box2D cuts a step's rotation.
constexpr float kMaxTurn = 0.25f * b2_pi;

// The velocity Box2D ends a step with, for a dynamic body that nothing but gravity, damping and
// the push it was given moves: its own integration, operation for operation.
struct FreeFlight {
    float inv_mass_step, fv;
    b2Vec2 pull;
    b2Vec2 velocity(b2Vec2 v) const {
        return {(v.x + inv_mass_step * pull.x) * fv, (v.y + inv_mass_step * pull.y) * fv};
    }
};

FreeFlight free_flight(const b2Body& b, b2Vec2 gravity, Vec2 force, float h) {
    const float gm = b.GetGravityScale() * b.GetMass();
    return {h * (1.0f / b.GetMass()),
            1.0f / (1.0f + h * b.GetLinearDamping()),
            {gm * gravity.x + force.x, gm * gravity.y + force.y}};
}

// The rate, near the plain quotient `guess`, for which `land` gives exactly `to`; `land` grows
// with the rate. Walks from the guess in doubling steps until the landing passes the target, then
// halves the gap. Returns the guess when no rate lands exactly.
template <class Land>
float landing_rate(float guess, float to, Land land) {
    const float first = land(guess);
    if (first == to) return guess;
    const float dir = first < to ? 1.0f : -1.0f;
    auto short_of = [&](float at) { return (at - to) * dir < 0; };
    float lo = guess, hi = guess;
    float step = std::max(std::fabs(guess), 1e-6f) * 0x1p-23f;
    for (int i = 0; i < 64 && short_of(land(hi)); ++i, step *= 2) {
        lo = hi;
        hi = guess + dir * step;
    }
    for (int i = 0; i < 64; ++i) {
        const float mid = lo + (hi - lo) * 0.5f;
        if (mid == lo || mid == hi) break;
        const float at = land(mid);
        if (at == to) return mid;
        (short_of(at) ? lo : hi) = mid;
    }
    return land(hi) == to ? hi : guess;
}

}  // namespace

// Where a turn by hand would have the body after a step flown at velocity v: turned by hand
// before the step only when the flight's direction, as the game reads it, differs from the
// rotation it last read back. That body began the step with its centre of mass at `centre` and
// turned `a` radians.
PhysicsWorld::Impl::HandPose PhysicsWorld::Impl::hand_pose(const b2Body& b, b2Vec2 centre, float a, b2Vec2 v,
                                                           float h) {
    const b2Vec2 lc = b.GetLocalCenter();
    HandPose out;
    out.position = (centre + h * v) - b2Mul(b2Rot(a), lc);
    out.centre = centre + h * v;
    out.angle = a;
    const float deg = angle_degrees({v.x, v.y});
    if (deg != a * kRad2Deg) {
        out.angle = deg * kDeg2Rad;
        out.centre = b2Mul(b2Transform(out.position, b2Rot(out.angle)), lc);
    }
    return out;
}

// Lends the body the angular velocity that ends the step facing its flight, and the linear
// velocity that keeps its origin where a turn by hand would have kept it (Box2D turns a body about
// its centre of mass, the game about its origin).
void PhysicsWorld::Impl::start_turn(Rigidbody2D& rb, float h) {
    auto& st = *rb.state_;
    b2Body& b = *st.body;
    auto& turn = st.turn;
    turn.on = false;
    if (!b.IsAwake()) {
        turn.centre_known = false;  // asleep, it stays as it is
        return;
    }
    if (!turn.centre_known) turn.centre = b.GetWorldCenter();
    turn.centre_known = true;
    turn.angle = b.GetAngle();
    if (b.GetType() != b2_dynamicBody || b.GetAngularVelocity() != 0) return;
    const FreeFlight flight = free_flight(b, b2.GetGravity(), st.force, h);
    const b2Vec2 v = b.GetLinearVelocity();
    const b2Vec2 v1 = flight.velocity(v);
    const float a0 = turn.angle;
    const HandPose to = hand_pose(b, turn.centre, a0, v1, h);
    if (std::fabs(to.angle - a0) > kMaxTurn) return;

    const float fw = 1.0f / (1.0f + h * b.GetAngularDamping());
    const float w = to.angle == a0 ? 0.0f : landing_rate((to.angle - a0) / h / fw, to.angle, [&](float r) {
        return a0 + h * (r * fw);
    });
    const b2Vec2 offset = b2Mul(b2Rot(a0 + h * (w * fw)), b.GetLocalCenter());
    const b2Vec2 c = b.GetWorldCenter();
    // The velocity to fly the step at, sought as a whole: what is lent is small beside it.
    auto fly = [&](float c0, float pull, float off, float target) {
        const float step = flight.inv_mass_step * pull;
        auto land = [&](float u) { return (c0 + h * ((u + step) * flight.fv)) - off; };
        return landing_rate(((target + off) - c0) / h / flight.fv - step, target, land);
    };
    const b2Vec2 u{fly(c.x, flight.pull.x, offset.x, to.position.x),
                   fly(c.y, flight.pull.y, offset.y, to.position.y)};
    turn.lent = u - v;
    turn.flight = v1;
    turn.landing = flight.velocity(u);
    turn.on = true;
    b.SetLinearVelocity(u);
    b.SetAngularVelocity(w);
}

// Gives back what the turn lent, and puts the body where a turn by hand would have it wherever
// the turn fell short: the pose after the step is the same to the last bit either way. Returns
// the rotation its transform shows: the flight's direction in the game's own degrees, which the
// body's angle was made from.
float PhysicsWorld::Impl::end_turn(Rigidbody2D& rb, float h) {
    auto& st = *rb.state_;
    b2Body& b = *st.body;
    auto& turn = st.turn;
    b2Vec2 v = b.GetLinearVelocity();
    if (!turn.centre_known) return b.GetAngle() * kRad2Deg;
    if (turn.on) {
        turn.on = false;
        const float fv = 1.0f / (1.0f + h * b.GetLinearDamping());
        // Nothing else touched it in the step: it flies on as it would have without the loan.
        v = v == turn.landing ? turn.flight : v - fv * turn.lent;
        b.SetLinearVelocity(v);
        b.SetAngularVelocity(0);
    }
    const HandPose to = hand_pose(b, turn.centre, turn.angle, v, h);
    if (b.GetPosition() != to.position || b.GetAngle() != to.angle) {
        b.SetTransform(to.position, to.angle);
        ++hand_turns;
    }
    turn.centre = to.centre;
    return angle_degrees({v.x, v.y});
}

}  // namespace bh
