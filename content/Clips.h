#pragma once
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

}  // namespace content
