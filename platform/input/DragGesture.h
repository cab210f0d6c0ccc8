#pragma once
#include "platform/core/Math.h"

namespace bh {

class Input;

/// What one frame of the primary pointer did to a drag; exactly one per frame. A drag that was in
/// progress when the game paused ends as Cancel on the frame it plays on: no shot comes of it.
enum class DragPhase { None, Press, Held, Release, Cancel };

/// A one-finger drag that aims a shot the way a slingshot is drawn: touch down, pull back, let
/// go. The pull is the press point minus the finger, so it points where the shot goes.
///
/// Each frame is read in this order: a press always starts a fresh drag (even over one that was
/// never released); a held pointer moves the finger only while a drag is in progress; a release
/// ends the drag and keeps the last pull, so the frame of letting go never moves the aim.
class DragGesture {
  public:
    /// Reads this frame's pointer edges with the finger point in world units.
    DragPhase read(bool went_down, bool held, bool went_up, Vec2 finger);
    /// Reads the input service's primary pointer through the main camera. A press the UI took
    /// (Input::press_taken) starts no drag and ends one in progress; a press cancelled by a pause
    /// (Input::pointer_cancelled) ends it as Cancel.
    DragPhase read(const Input& input);

    /// A press began and has not been released yet.
    bool dragging() const { return dragging_; }
    Vec2 press_point() const { return press_; }
    /// The finger at the last held frame (the press point until then).
    Vec2 finger() const { return finger_; }
    /// Press point minus finger; kept after release.
    Vec2 pull() const { return pull_; }
    float pull_length() const { return pull_.length(); }
    /// The direction of the pull in degrees.
    float angle() const { return angle_degrees(pull_); }
    /// Held frames since the press (0 when released on the frame after the press).
    int held_frames() const { return held_frames_; }

  private:
    bool dragging_ = false;
    Vec2 press_{};
    Vec2 finger_{};
    Vec2 pull_{};
    int held_frames_ = 0;
};

}  // namespace bh
