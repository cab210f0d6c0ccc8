#pragma once
#include <functional>
#include <string>

#include "game/common/FlyAway.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

/// The duel's enemy archer: a countdown bar from the moment it is enabled, a head shot that throws
/// it off to the right, a body shot that makes it shiver and come back. Fields in declaration
/// order; the first nine and the three start values are authored.
class enemy_character : public bh::Component {
  public:
    /// The enemy's body.
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The foot collider it stands on; a head shot removes it (the component only).
    bh::Ref<bh::Collider> footcoll;
    /// The enemy's bow; nothing here moves it.
    bh::Ref<bh::GameObject> bow_trans;
    /// The countdown bar and its fill.
    bh::Ref<bh::GameObject> timeleft_obj;
    bh::Ref<bh::Image> timeleft_img;
    /// Countdown length, seconds.
    float Maxtime = 0;
    /// Length of the body-shot shake, seconds, and the range of its sideways offsets.
    float shivering_time = 0;
    float shivering_min_dis = 0;
    float shivering_max_dis = 0;
    /// Remaining countdown (start value authored; enabling sets it to Maxtime).
    float timeleft = 0;
    bool is_headshot = false;
    bool is_bodyshot = false;
    /// Its own position handle, taken when enabled.
    bh::Ref<bh::GameObject> trans;
    /// The ranges of the head shot's push and spin.
    FlyAway flyaway;
    /// Shown at the enemy when it is thrown, and its sound (either may be empty).
    bh::Template flyawayEffect;
    std::string flyawaySound;
    /// Runs once when the countdown reaches 0 (the duel stops the player's bow then).
    std::function<void()> onTimeUp;

    /// timeleft = Maxtime, the countdown starts, trans = this object.
    void on_enable() override;
    /// The countdown bar: one frame at a time down to 0, or hidden as soon as a hit is seen.
    /// Traces `enemy_time` {left} when it stops either way.
    bh::Routine timedecrease();
    /// Thrown to the right, the camera shakes, the foot collider goes.
    void onHeadShotted();
    /// Starts the shake.
    void onBodyShotted();
    /// The shake: every frame a random step to alternate sides of the rest point, the first to the
    /// left, for shivering_time; then back on the rest point. Traces `shake` {steps, x, y}, the steps
    /// taken and the rest point it ended on.
    bh::Routine shivering();

  private:
    void take_damage() {}
    void shootToUser() {}
};
