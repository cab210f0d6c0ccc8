/*
 * Runs a drag-and-release throwing game as a state machine. update() reads the pointer and moves
 * between states, ball_script reports the contacts that decide a throw, and the routines to_fail
 * and to_Goalin show the outcome before going back to the start or on to the next step. The drag
 * from Firstpos becomes velvec, which feeds both the preview balls and SHOT. curDistanceNum
 * selects the ball's start and the camera's place and size. The time bar runs beside this as its
 * own routine and follows the state.
 */
#include "game/sidemodes/basketball/basketball_manager.h"

#include <algorithm>

#include "game/common/Instance.h"
#include "game/common/Sounds.h"
#include "game/monetisation/AdManager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Trajectory.h"
#include "platform/text/Translate.h"

using State = basketball_manager::State;

const char* basketball_manager::state_name(State s) {
    switch (s) {
        case State::게임시작전:
            return "게임시작전";
        case State::탭대기모드:
            return "탭대기모드";
        case State::발사준비모드:
            return "발사준비모드";
        case State::리얼발사준비모드:
            return "리얼발사준비모드";
        case State::지켜보기:
            return "지켜보기";
        case State::Fail:
            return "Fail";
        case State::GoalIn:
            return "GoalIn";
    }
    return "?";
}

// A stored line reads like "best 7.25"; a number above 1000 is refused on loading.
const BestScoreFile::Format basketball_manager::kBestFormat{
    .file = "basketball_best.txt", .prefix = "best ", .decimals = 2, .max = 1000};

void basketball_manager::awake() {
    instance = this;
    // There are three outcomes: a number is taken over, a missing file leaves best_distance_ as it
    // was, and a failed load is only logged, so the game still starts.
    const auto best = BestScoreFile(kBestFormat, bestPath).load();
    if (best && *best) best_distance_ = static_cast<float>(**best);
    if (!best) bh::log_line("basketball best distance: " + best.error);
}

void basketball_manager::start() {
    world().time().set_target_frame_rate(60);
    // The state the screen opens in, so a trace's states read from the beginning.
    bh::trace(world(), "basket_state", {{"value", state_name(state)}});
}

// World coordinates, or the origin when there is no input service.
bh::Vec2 basketball_manager::finger_point() const {
    const bh::Input* in = world().service<bh::Input>();
    return in ? in->pointer_world() : bh::Vec2{};
}

void basketball_manager::update() {
    const bh::Input* in = world().service<bh::Input>();
    const bool pressed = in && in->pointer_down();
    const bool released = in && in->pointer_up();
    // A drag held when the game paused is over: back to waiting for a tap, nothing thrown.
    if (in && in->pointer_cancelled() && (state == State::발사준비모드 || state == State::리얼발사준비모드)) {
        if (state == State::리얼발사준비모드) show_previews(false);
        to_tapwaitMode(curDistanceNum);
        return;
    }
    // One state is handled per frame, so the press that leaves 게임시작전 does not also begin a drag;
    // that takes another press.
    switch (state) {
        case State::게임시작전:
            if (pressed) to_tapwaitMode(0);
            break;
        case State::탭대기모드:
            if (pressed) to_readytoLaunchMode();
            break;
        case State::발사준비모드:
            if (released) {
                // Also when this last frame's drag crossed the threshold: a flick that never showed
                // its path throws nothing, and no finger is left to throw later.
                to_tapwaitMode(curDistanceNum);
            } else if (bh::distance(Firstpos, finger_point()) > threshold_val) {
                to_RealLaunchMode();
                aim();  // the path is there in the frame it appears, on the ball
            } else if (basketball) {
                // While the drag is still short the ball is held on its start position, where the
                // preview path begins.
                basketball->transform().set_position({start_position().x, start_position().y, 0});
            }
            break;
        case State::리얼발사준비모드:
            // Pulling back inside the threshold withdraws the aim but keeps Firstpos, so the same
            // drag can go out again.
            if (bh::distance(Firstpos, finger_point()) < threshold_val) {
                to_readytoLaunchMode();
            } else {
                // The release frame's own drag: the throw is the one the player let go of.
                aim();
                if (released) {
                    SHOT(velvec);
                    to_JustLookMode();
                }
            }
            break;
        case State::지켜보기:
            // Whatever the court catches, a throw always ends: one still in the air after this
            // long has left the court and counts as missed.
            flight_seconds_ += world().time().fixed_delta_time();
            // The limit counts one fixed step per update, as the trace dots do. to_fail leaves
            // 지켜보기 as its first step, which ends this check.
            if (flight_seconds_ > kLongestFlightSeconds) start_routine(to_fail(FaileComment_notgoal));
            break;
        case State::Fail:
        case State::GoalIn:
            break;
    }
}

void basketball_manager::aim() {
    // The throw goes opposite to the drag, like a slingshot: from (0, 0) to (-2, -1) with a scaler
    // of 3 gives (6, 3). It must be set before place_previews(), which reads it.
    velvec = (Firstpos - finger_point()) * velScaler;
    place_previews();
}

// Steps the ball back by one fixed step to see where it came from. With the rim at 3.05, a centre
// at 3.0 falling at 5 with a step of 0.02 was at 3.1, above the rim, and counts; one that came in
// from the side below the rim does not. Only height is tested here, as the trigger contact covers
// the rest.
bool basketball_manager::comes_down_through_hoop(bh::Vec2 centre, bh::Vec2 velocity) const {
    const bh::Vec2 before = centre - velocity * world().time().fixed_delta_time();
    return velocity.y < 0 && before.y > hoop_rim.y;
}

void basketball_manager::keep_best_distance() {
    BestScoreFile file(kBestFormat, bestPath);
    // Rounded as the file rounds it, then narrowed to float as in awake(), so a repeat of the
    // stored distance compares equal and writes nothing.
    const auto distance = static_cast<float>(file.kept(hoop_rim.x - start_position().x));
    if (best_distance_ && distance <= *best_distance_) return;
    if (auto stored = file.store(distance)) {
        // Taken over only after the file is written; after a failed save the next goal from the
        // same distance tries again.
        best_distance_ = distance;
        best_error_.clear();
    } else {
        best_error_ = stored.error;
        bh::log_line("basketball best distance could not be saved: " + stored.error);
    }
}

void basketball_manager::place_previews() {
    const bh::TrajectoryPredictor path = bh::TrajectoryPredictor::of(world());
    // Start, velocity and gravity scale must match what SHOT gives the body, or the preview would
    // show another path.
    const bh::ThrowDef shot{
        .position = start_position(), .velocity = velvec, .gravity_scale = basketball_gravityscale};
    for (size_t i = 0; i < trajectoryballs_List.size(); ++i) {
        if (!trajectoryballs_List[i]) continue;
        // With a first time of 0.1 and an interval of 0.05, the third ball shows the point at 0.2
        // seconds. An empty entry still uses up its time slot.
        const float t = trajectory_first_elapsedtime + static_cast<float>(i) * trajectory_interval_time;
        const bh::Vec2 p = path.ballistic_position(shot, t);
        trajectoryballs_List[i]->transform().set_position({p.x, p.y, 0});
    }
}

void basketball_manager::show_previews(bool shown) {
    for (auto& ball : trajectoryballs_List)
        if (ball) ball->set_active(shown);
}

// The transitions below change the state through here, so each one is traced. Those that depend on
// the old state must test it before this call.
void basketball_manager::set_state(State s) {
    state = s;
    bh::trace(world(), "basket_state", {{"value", state_name(s)}});
}

// Steps past the end stay on the last entry: with 5 entries, step 7 gives 4. A count of 0 also
// gives 0, which is no valid index, so callers check for an empty list first.
size_t basketball_manager::step_index(int32_t distNum, size_t count) {
    if (count == 0 || distNum < 0) return 0;
    return std::min(static_cast<size_t>(distNum), count - 1);
}

bh::Vec2 basketball_manager::start_position() const {
    if (startpos_List.empty()) return {};
    return startpos_List[step_index(curDistanceNum, startpos_List.size())].xy();
}

// Built from the authored scale, not the body's own, because that is 0 while the ball waits.
bh::Vec2 basketball_manager::flight_gravity() const {
    return bh::TrajectoryPredictor::of(world()).gravity() * basketball_gravityscale;
}

// --- transitions ---------------------------------------------------------------------------------

void basketball_manager::to_GameStartBefore() {
    // An ad is shown only if already loaded; otherwise one is requested, for a later return to the
    // start.
    if (AdManager* ads = AdManager::instance.get()) {
        if (ads->interstitialAd && ads->interstitialAd->is_loaded())
            ads->showInterstitialAd();
        else
            ads->requestInterstitialAd();
    }
    setballto_DistNum(0);
    if (beforeObj) beforeObj->set_active(true);
    set_state(State::게임시작전);
    curDistanceNum = 0;
}

void basketball_manager::to_tapwaitMode(int32_t distancemodeNum) {
    // Only a new step or a new game gets a fresh time bar. Coming back from an abandoned drag
    // keeps the old one running, so letting go wins no time.
    if (state == State::GoalIn || state == State::게임시작전) {
        // An old routine still waiting for its frame would find a running state again and take
        // time off the same lefttime.
        timebar_ienumerator.stop();
        timebar_ienumerator = start_routine(StartTimebar());
    }
    setballto_DistNum(distancemodeNum);
    if (beforeObj) beforeObj->set_active(false);
    set_state(State::탭대기모드);
}

void basketball_manager::to_readytoLaunchMode() {
    // Firstpos is set only by the tap; coming back from aiming must keep the drag's origin.
    if (state == State::탭대기모드)
        Firstpos = finger_point();
    else if (state == State::리얼발사준비모드)
        show_previews(false);
    set_state(State::발사준비모드);
}

void basketball_manager::to_RealLaunchMode() {
    if (state == State::발사준비모드) show_previews(true);
    set_state(State::리얼발사준비모드);
}

void basketball_manager::to_JustLookMode() {
    if (state == State::리얼발사준비모드) show_previews(false);
    // Without this, the time of earlier throws would count towards the flight limit.
    flight_seconds_ = 0;
    set_state(State::지켜보기);
}

void basketball_manager::SHOT(bh::Vec2 vel) {
    // The previewed points are traced with the throw, so they can be compared with the "ball"
    // positions that ball_script traces.
    std::vector<std::pair<double, double>> preview;
    for (auto& ball : trajectoryballs_List)
        if (ball) preview.emplace_back(ball->transform().position().x, ball->transform().position().y);
    const bh::Vec2 at = basketball ? basketball->transform().position().xy() : bh::Vec2{};
    bh::trace(world(), "throw",
              {{"vx", vel.x}, {"vy", vel.y}, {"x", at.x}, {"y", at.y}, {"preview", preview}});
    if (basketball_rb) {
        // setballto_DistNum turned gravity off to hold the ball; without this it would fly in a
        // straight line.
        basketball_rb->set_gravity_scale(basketball_gravityscale);
        basketball_rb->set_velocity(vel);
    }
    game_common::play_effect(throw_sound);
}

void basketball_manager::setballto_DistNum(int32_t distNum) {
    // Needed when time runs out in the middle of aiming: that way here passes no release, so the
    // previews are still showing.
    show_previews(false);
    if (basketball_rb) {
        // Speed, spin and gravity all go to zero, so the ball hangs at its start until SHOT.
        basketball_rb->set_velocity({0, 0});
        basketball_rb->set_angular_velocity(0);
        basketball_rb->set_gravity_scale(0);
    }
    // Missing per-step entries are a fault of the authored screen: leave ball and camera be.
    if (basketball && !startpos_List.empty())
        basketball->transform().set_position(startpos_List[step_index(distNum, startpos_List.size())]);
    // Each list is clamped to its own length, so a shorter one stays on its last entry while the
    // others go on.
    if (maincamera && !camerapos_List.empty())
        maincamera->transform().set_position(camerapos_List[step_index(distNum, camerapos_List.size())]);
    if (maincamera && !camera_orthogonalsize_List.empty())
        maincamera->orthographic_size =
            camera_orthogonalsize_List[step_index(distNum, camera_orthogonalsize_List.size())];
}

// --- timed routines ------------------------------------------------------------------------------

bh::Routine basketball_manager::to_fail(std::string failComment, std::string reason) {
    // Comes first because it closes the throw: ball_script ignores further contacts, and
    // StartTimebar ends at its next check.
    set_state(State::Fail);
    bh::trace(world(), "fail", {{"reason", reason}, {"text", failComment}});
    if (DisplayText) DisplayText->text = failComment;
    if (DisplayObj) DisplayObj->set_active(true);
    if (timeObj) timeObj->set_active(false);
    game_common::play_effect(fail_sound);
    // The state stays Fail during the wait, and update() ignores presses in it.
    co_await bh::wait_seconds(whenFail_delaytime);
    if (DisplayObj) DisplayObj->set_active(false);
    to_GameStartBefore();
}

bh::Routine basketball_manager::to_Goalin() {
    set_state(State::GoalIn);
    bh::trace(world(), "goal", {{"step", curDistanceNum}});
    // Must run before curDistanceNum grows, since the distance is measured from the current start
    // position.
    keep_best_distance();
    if (DisplayText) DisplayText->text = SuccessComment;
    if (DisplayObj) DisplayObj->set_active(true);
    if (timeObj) timeObj->set_active(false);
    game_common::play_effect(goal_sound);
    co_await bh::wait_seconds(whenSuccess_delaytime);
    if (DisplayObj) DisplayObj->set_active(false);
    curDistanceNum += 1;
    // The state is still GoalIn here, which is what makes to_tapwaitMode start a full time bar.
    to_tapwaitMode(curDistanceNum);
}

bh::Routine basketball_manager::StartTimebar() {
    if (timeObj) timeObj->set_active(true);
    lefttime = maxtime;
    bool half = false;
    // to_tapwaitMode starts this routine before it changes the state; without the wait the first
    // check could still see GoalIn or 게임시작전 and end at once.
    co_await bh::next_frame();
    for (;;) {
        if (state == State::GoalIn || state == State::Fail || state == State::게임시작전) {
            if (timeObj) timeObj->set_active(false);
            co_return;
        }
        // The clock stands still during a flight, so a throw released just in time can still
        // score.
        if (state != State::지켜보기) {
            lefttime -= world().time().delta_time();
            if (timebarimg) timebarimg->set_fill_amount(lefttime / maxtime);
            // half lets the trigger and the trace happen once: with a maxtime of 10, in the first
            // counted frame below 5.
            if (!half && lefttime < maxtime * 0.5f) {
                half = true;
                if (timeObj_ani) timeObj_ani->set_trigger("swingstart");
                bh::trace(world(), "countdown_half");
            }
            if (lefttime < 0) {
                start_routine(to_fail(bh::tr("Time is Up!"), "time"));
                co_return;
            }
        }
        co_await bh::next_frame();
    }
}
