#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sidemodes/BestScoreFile.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// Runs the basketball screen: press, drag away and release to throw the ball the other way, with
/// a row of preview balls on the exact path while the drag is long enough. A goal moves the ball one
/// distance step further and restarts the countdown; touching the floor or running out of time shows
/// a message and goes back to the before-start screen, which asks the ad controller for an
/// interstitial. The farthest distance a basket was scored from is kept in its own file.
///
/// Every reference and the values from threshold_val to whenSuccess_delaytime are authored by the
/// scene builder. Main thread only.
class basketball_manager : public bh::Component {
  public:
    enum class State : int32_t {
        게임시작전 = 0,        // before game start: the before-start screen is up
        탭대기모드 = 1,        // tap-wait: the ball waits at the start position for a press
        발사준비모드 = 2,      // launch-ready: pressed, drag still within the threshold
        리얼발사준비모드 = 3,  // real launch-ready: drag beyond the threshold, preview shown
        지켜보기 = 4,          // watching: the ball is in flight
        Fail = 5,
        GoalIn = 6,
    };
    /// The value's own name, as traces write it.
    static const char* state_name(State s);

    // --- authored references ---------------------------------------------------------------------
    bh::Ref<bh::GameObject> basketball;
    bh::Ref<bh::Rigidbody2D> basketball_rb;
    /// The preview balls, in path order.
    std::vector<bh::Ref<bh::GameObject>> trajectoryballs_List;
    /// The trace dot dropped during flight.
    bh::Template traceObj;
    bh::Ref<bh::Camera> maincamera;
    bh::Ref<bh::GameObject> timeObj;
    bh::Ref<bh::Image> timebarimg;
    /// Gets "swingstart" once per countdown, when less than half the time is left.
    bh::Ref<bh::Animator> timeObj_ani;
    bh::Ref<bh::GameObject> beforeObj;
    bh::Ref<bh::GameObject> DisplayObj;
    bh::Ref<bh::Text> DisplayText;
    /// Effect clips by name, played through the audio manager like every other effect sound.
    std::string throw_sound, rim_sound, goal_sound, fail_sound;

    // --- authored values -------------------------------------------------------------------------
    /// Drag length in world units that separates launch-ready from real launch-ready.
    float threshold_val = 0;
    /// Drag-to-velocity factor.
    float velScaler = 0;
    /// Gravity scale of the ball in flight, also used by the preview.
    float basketball_gravityscale = 0;
    float trajectory_first_elapsedtime = 0;
    float trajectory_interval_time = 0;
    /// Per distance step: ball start, camera position, camera orthographic size.
    std::vector<bh::Vec3> startpos_List;
    std::vector<bh::Vec3> camerapos_List;
    std::vector<float> camera_orthogonalsize_List;
    float maxtime = 5.0f;
    std::string FaileComment_notgoal;
    float whenFail_delaytime = 0;
    std::string SuccessComment;
    float whenSuccess_delaytime = 0;
    /// The middle of the ring, at the rim's height: a goal is a ball that comes down through it,
    /// and a goal's distance is counted from it.
    bh::Vec2 hoop_rim{};
    /// Where the best distance is kept; empty for the data folder's.
    std::string bestPath;

    // --- run-time state --------------------------------------------------------------------------
    State state = State::게임시작전;
    /// Goals in a row; the per-step lists are read at this index, the last entry standing for every
    /// step beyond them.
    int32_t curDistanceNum = 0;
    float lefttime = 0;
    /// The live manager; a new one simply takes the place.
    static inline bh::Ref<basketball_manager> instance;
    /// The countdown now running, if any.
    bh::RoutineHandle timebar_ienumerator;

    /// The best distance's file: `basketball_best.txt`, "best <world units>" to the hundredth.
    static const BestScoreFile::Format kBestFormat;

    /// instance becomes this; the best distance is read.
    void awake() override;
    /// The screen runs at 60 frames a second.
    void start() override;
    /// The per-frame rules of the current state.
    void update() override;

    void to_GameStartBefore();
    void to_tapwaitMode(int32_t distancemodeNum);
    void to_readytoLaunchMode();
    void to_RealLaunchMode();
    void to_JustLookMode();
    /// Fail message, then the before-start screen. `reason` ("floor" or "time") is for the trace.
    bh::Routine to_fail(std::string failComment, std::string reason = "floor");
    /// Goal message, then the next distance step.
    bh::Routine to_Goalin();
    void SHOT(bh::Vec2 vel);
    void setballto_DistNum(int32_t distNum);
    /// The countdown; it stands still while the ball is in flight.
    bh::Routine StartTimebar();

    /// The list entry for a distance step: steps past the authored ones repeat the last.
    static size_t step_index(int32_t distNum, size_t count);
    bh::Vec2 start_position() const;
    /// The pull on the ball in flight: the world's gravity times basketball_gravityscale.
    bh::Vec2 flight_gravity() const;
    /// The press point and the launch velocity (read by tests and the bot).
    bh::Vec2 get_Firstpos() const { return Firstpos; }
    bh::Vec2 get_velvec() const { return velvec; }
    /// A ball touching the goal trigger counts only coming down through the ring: moving down, its
    /// centre above the rim at the start of the step that brought it in. A flat throw under the
    /// rim reaches the trigger from the side, and that is no basket.
    bool comes_down_through_hoop(bh::Vec2 centre, bh::Vec2 velocity) const;
    /// The farthest a basket was scored from, from the hoop's middle; none before the first.
    std::optional<float> best_distance() const { return best_distance_; }
    /// Why the last best distance could not be written; empty when it was (or none was due).
    const std::string& best_error() const { return best_error_; }

  private:
    void set_state(State s);
    void show_previews(bool shown);
    void place_previews();
    bh::Vec2 finger_point() const;
    /// The launch velocity of the drag the player sees, with the preview on its path.
    void aim();
    /// Keeps the goal's distance if it is the farthest yet.
    void keep_best_distance();

    bh::Vec2 Firstpos{};
    bh::Vec2 velvec{};
    std::optional<float> best_distance_;
    std::string best_error_;
    /// Far longer than any throw at the court takes to land (about two seconds from the farthest
    /// step): a ball still in flight then has left the court.
    static constexpr float kLongestFlightSeconds = 8;
    float flight_seconds_ = 0;
};
