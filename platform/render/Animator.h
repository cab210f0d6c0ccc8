#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace bh {

/// What a tween drives on its object.
enum class TweenProperty { LocalPosition, Rotation, Scale, Color };

enum class Ease { Linear, InOut, Out };

/// One value moving from `from` to `to` over `duration` seconds, starting `start` seconds into its clip.
/// Position and rotation are offsets added to wherever the object is, so a clip never fights the code
/// that moves it; scale and colour multiply the values the object had when the animator first played.
/// Values are x, y, z (rotation uses x, in degrees) or r, g, b, a.
struct Tween {
    TweenProperty property = TweenProperty::LocalPosition;
    Color from{0, 0, 0, 0};
    Color to{0, 0, 0, 0};
    float start = 0;
    float duration = 0;
    Ease ease = Ease::Linear;

    static Tween position(Vec3 from, Vec3 to, float start, float duration, Ease e = Ease::Linear);
    static Tween rotation(float from_deg, float to_deg, float start, float duration, Ease e = Ease::Linear);
    static Tween scale(Vec3 from, Vec3 to, float start, float duration, Ease e = Ease::Linear);
    static Tween color(Color from, Color to, float start, float duration, Ease e = Ease::Linear);

    /// The value at `t` seconds into the clip: `from` before the start, `to` after the end.
    Color value_at(float t) const;
};

/// A small procedural clip: tweens played together, once or looping. Tweens of one property play in
/// sequence: the one that started last drives it.
struct Clip {
    std::vector<Tween> tweens;
    bool loop = false;
    /// The end of the last tween.
    float length() const;
};

/// Plays the clip bound to each trigger it gets. Every trigger is recorded, bound or not, so tests
/// and tools can read what the game asked for.
class Animator final : public Component {
  public:
    /// It poses only a picture (an object of its own that nothing but the draw reads): in a world
    /// no one sees (bh::Unseen) its clips stand still.
    bool picture_only = false;

    /// Binds a clip to a trigger name; a later binding of the same name replaces it.
    void add_clip(std::string trigger, Clip clip);
    /// Records the trigger and restarts the clip bound to it, if any; an unbound trigger changes nothing.
    void set_trigger(const std::string& name);

    const std::vector<std::string>& triggers() const { return triggers_; }
    bool was_triggered(const std::string& name) const;
    void clear_triggers() { triggers_.clear(); }
    /// The trigger whose clip plays (or held its last pose), empty before the first.
    const std::string& current_clip() const { return current_; }
    float clip_time() const { return time_; }
    bool playing() const { return playing_; }

    /// Advances the playing clip by scaled game time.
    void update() override;
    /// Moves the playing clip to `t` seconds and poses the object (tests and tools).
    void seek(float t);

  private:
    void capture_rest();
    void apply();
    /// The clip bound to the current trigger, or null; found once, not every frame.
    const Clip* current_clip_bound();

    using Clips = std::map<std::string, Clip>;
    // Bound at build time and read only after: copies of the animator (a pool's) share them, and a
    // later binding makes this animator a list of its own.
    std::shared_ptr<const Clips> clips_ = std::make_shared<const Clips>();
    std::vector<std::string> triggers_;
    std::string current_;
    // The current trigger's clip and its length, until the trigger or the bindings change (map
    // entries stay where they are).
    const Clip* found_ = nullptr;
    float found_length_ = 0;
    float time_ = 0;
    bool playing_ = false;
    bool rest_captured_ = false;
    Vec3 rest_scale_{1, 1, 1};
    std::vector<Color> rest_colors_;
    Vec3 applied_offset_{};
    float applied_rotation_ = 0;
    bool applied_scale_ = false;
    bool applied_color_ = false;
};

}  // namespace bh
