#pragma once
#include <cstdint>

namespace bh {

/// Frame and physics clocks of one world. Scaled time stops at time scale 0.
class Time {
  public:
    /// Seconds of scaled time of this frame; inside a physics step, the fixed step.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ * time_scale_ : delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    float fixed_delta_time() const { return fixed_delta_time_; }
    void set_fixed_delta_time(float dt) { fixed_delta_time_ = dt > 0 ? dt : fixed_delta_time_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    /// Scaled seconds since the world began, as of the current frame.
    float time() const { return static_cast<float>(time_); }
    double time_precise() const { return time_; }
    float unscaled_time() const { return static_cast<float>(unscaled_time_); }
    /// Frames begun so far; the first frame is 1.
    uint64_t frame_count() const { return frame_count_; }
    int target_frame_rate() const { return target_frame_rate_; }
    /// Frames per second the windowed loop aims at; 0 or less means as fast as it can.
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    bool in_fixed_step() const { return in_fixed_step_; }

  private:
    friend class World;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    float fixed_delta_time_ = 0.02f;
    float time_scale_ = 1;
    double time_ = 0;
    double unscaled_time_ = 0;
    uint64_t frame_count_ = 0;
    int target_frame_rate_ = 60;
    bool in_fixed_step_ = false;
};

}  // namespace bh
