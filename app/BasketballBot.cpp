#include "app/BasketballBot.h"

#include <cmath>

#include "game/common/Names.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/World.h"
#include "platform/render/Reference.h"

namespace app {

namespace {

using State = basketball_manager::State;

constexpr int kTapDelay = 30;   // frames on the before-start screen before tapping
constexpr int kAimDelay = 18;   // frames at tap-wait before pressing
constexpr int kDragFrames = 8;  // frames the finger takes from the press to the aim
constexpr int kRestFrames = 3;  // frames the finger rests on the aim before letting go
constexpr float kMissShare = 0.25f;
constexpr float kSitOutShare = 0.1f;  // tap-waits left to run out of time
constexpr float kHoleDepth = 0.2f;    // how far under the rim the path crosses the hoop's middle

/// Steeper throws from near, flatter from far, so the ball always drops into the ring.
float launch_angle(float dx) {
    return dx < 6 ? 62.0f : dx < 12 ? 56.0f : 52.0f;
}

}  // namespace

std::optional<bh::Vec2> throw_velocity(bh::Vec2 from, bh::Vec2 to, float angle_deg, bh::Vec2 gravity,
                                       float step) {
    const float g = -gravity.y;
    const float dx = to.x - from.x;
    const float a = angle_deg * 3.14159265f / 180.0f;
    const float rise = dx * std::tan(a) - (to.y - from.y);  // how far the pull must bring it down
    if (g <= 0 || std::fabs(dx) < 1e-3f || rise <= 0) return std::nullopt;
    // Stepped flight falls g t (t + step) / 2 after t seconds; solve that for t.
    const float t = (-0.5f * g * step + std::sqrt(0.25f * g * g * step * step + 2 * g * rise)) / g;
    const float speed = dx / (t * std::cos(a));
    return bh::Vec2{speed * std::cos(a), speed * std::sin(a)};
}

bool BasketballBot::close_ad(std::vector<bh::InputEvent>& out) {
    bh::AdNetwork* ads = world_.service<bh::AdNetwork>();
    if (!ads || !ads->display().overlay_shown()) return false;
    const bh::AdOverlayView view = ads->display().overlay();
    if (view.close_visible) {
        const bh::Vec2 at{view.close_button.x + view.close_button.w / 2,
                          view.close_button.y + view.close_button.h / 2};
        out.push_back({0, bh::InputEvent::Kind::Down, at, {}, false});
        up_pending_ = true;
        up_at_ = at;
    }
    return true;
}

std::optional<bh::Vec2> goal_throw(const basketball_manager& m, const bh::World& world) {
    const bh::GameObject* goal = world.find_with_tag(game_common::tag::Goalin);
    if (!goal) return std::nullopt;
    const bh::Vec2 from = m.start_position();
    const bh::Vec2 to = goal->transform().position().xy() + bh::Vec2{0, kHoleDepth};
    return throw_velocity(from, to, launch_angle(to.x - from.x), m.flight_gravity(),
                          world.time().fixed_delta_time());
}

bool BasketballBot::plan_throw(basketball_manager& m) {
    if (!m.maincamera || m.velScaler <= 0) return false;
    auto v = goal_throw(m, world_);
    if (!v) return false;
    if (world_.random().value() < kMissShare) {
        // Short or long by enough to find the rim or the floor.
        ++misses_planned_;
        *v = *v * (world_.random().value() < 0.5f ? 0.86f : 1.12f);
    }
    // Press and finger either side of the screen's middle, so both stay on screen.
    const bh::Vec2 pull = *v / m.velScaler;
    const bh::Vec2 pull_px = bh::Vec2{pull.x, -pull.y} * m.maincamera->pixels_per_unit();
    const bh::Vec2 centre{bh::kReferenceWidth * 0.5f, bh::kReferenceHeight * 0.55f};
    press_ = centre + pull_px * 0.5f;
    finger_ = centre - pull_px * 0.5f;
    return true;
}

void BasketballBot::poll(uint64_t, std::vector<bh::InputEvent>& out) {
    if (up_pending_) {
        out.push_back({0, bh::InputEvent::Kind::Up, up_at_, {}, false});
        up_pending_ = false;
        return;
    }
    if (close_ad(out)) return;
    basketball_manager* m = basketball_manager::instance.get();
    if (!m) return;
    switch (phase_) {
        case Phase::Drag: {
            ++frames_;
            const float k = static_cast<float>(frames_) / kDragFrames;
            out.push_back({0, bh::InputEvent::Kind::Move, press_ + (finger_ - press_) * k, {}, false});
            if (frames_ >= kDragFrames) {
                phase_ = Phase::Rest;
                frames_ = 0;
            }
            return;
        }
        case Phase::Rest:
            if (++frames_ >= kRestFrames) phase_ = Phase::Release;
            return;
        case Phase::Release:
            out.push_back({0, bh::InputEvent::Kind::Up, finger_, {}, false});
            ++throws_;
            phase_ = Phase::Idle;
            return;
        case Phase::Idle:
            break;
    }
    switch (m->state) {
        case State::게임시작전:
            sitting_out_ = false;
            if (++waited_ < kTapDelay) return;
            waited_ = 0;
            up_at_ = {bh::kReferenceWidth * 0.7f, bh::kReferenceHeight * 0.6f};
            out.push_back({0, bh::InputEvent::Kind::Down, up_at_, {}, false});
            up_pending_ = true;
            return;
        case State::탭대기모드:
            if (sitting_out_) return;
            if (++waited_ < kAimDelay) return;
            waited_ = 0;
            if (world_.random().value() < kSitOutShare) {
                sitting_out_ = true;
                return;
            }
            if (!plan_throw(*m)) return;
            out.push_back({0, bh::InputEvent::Kind::Down, press_, {}, false});
            phase_ = Phase::Drag;
            frames_ = 0;
            return;
        default:
            waited_ = 0;
            return;
    }
}

}  // namespace app
