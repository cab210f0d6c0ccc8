#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"

namespace content {

/// The animation clips of the main screen, by the trigger that plays them. Position and rotation
/// are offsets, so each clip ends where it began.
namespace clips {
bh::Clip walk();          // slime: squash and stretch with a small hop
bh::Clip wing();          // bat body: bob
bh::Clip wing_flap();     // bat wings: flap about the shoulder
bh::Clip onewing();       // bird body: glide and bob
bh::Clip onewing_flap();  // bird wing
bh::Clip humanwalk();     // soldier: bob and tilt
bh::Clip yetiwalk();      // yeti: heavy sway
bh::Clip calm();          // any monster: back to rest
bh::Clip butt();          // yeti: lunge and head down
bh::Clip sworddown();     // soldier body: lean into the chop
bh::Clip sword_chop();    // the sword: wind up, chop, back
bh::Clip rock();          // column: shudder and flash
bh::Clip camera_rock();   // camera: short shake ("Rock")
bh::Clip pulse();         // prompts: breathe in and out
bh::Clip burst();         // level-up effect: grow and fade
bh::Clip alarm_rise();    // alarm text: rise and fade
bh::Clip float_fade();    // floating text: fade
bh::Clip coin_spin();     // coin: turn on its edge
}  // namespace clips

/// Sets one trigger on its object's animator when enabled, for clips that simply play.
class PlayOnEnable : public bh::Component {
public:
    explicit PlayOnEnable(std::string trigger = {}) : trigger(std::move(trigger)) {}
    std::string trigger;
    void on_enable() override;
};

/// Plays on its own object's animator every trigger that another animator receives, one frame
/// later, so the limbs of a monster follow the body's animator without a rig.
class TriggerMirror : public bh::Component {
public:
    bh::Ref<bh::Animator> source;
    void update() override;

private:
    size_t seen_ = 0;
};

}  // namespace content
