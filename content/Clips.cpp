/*
 * Builds the fixed animation clips of the main screen. Each function returns a new clip made of a
 * list of tweens and a flag: true for a loop, false for a clip that plays once. A tween takes its
 * from and to values, a start time, a duration and an optional ease, so a movement is chained by
 * starting the next tween at the time and value where the last one ended. Tweens on different
 * properties run side by side on the clip's one clock. A looping clip has to end on its starting
 * values, or it would jump at the seam.
 */
#include "content/Clips.h"

#include "content/Art.h"

namespace content {

namespace clips {

using bh::Ease;
using bh::Tween;

namespace {
// Turns screen pixels into world units, so 8 * px is an offset of eight screen pixels whatever the
// scale constant is.
constexpr float px = 1.0f / kScreenPixelsPerUnit;
}

// The hop starts at 0.18, when the squash is deepest, and lands at 0.46, while the stretch is
// still easing back to rest at 0.54. Retiming the scale tweens means retiming the hop too.
bh::Clip walk() {
    return {{Tween::scale({1, 1, 1}, {1.06f, 0.9f, 1}, 0, 0.18f, Ease::InOut),
             Tween::scale({1.06f, 0.9f, 1}, {0.96f, 1.06f, 1}, 0.18f, 0.18f, Ease::InOut),
             Tween::scale({0.96f, 1.06f, 1}, {1, 1, 1}, 0.36f, 0.18f, Ease::InOut),
             Tween::position({0, 0, 0}, {0, 8 * px, 0}, 0.18f, 0.14f, Ease::Out),
             Tween::position({0, 8 * px, 0}, {0, 0, 0}, 0.32f, 0.14f, Ease::InOut)},
            true};
}

bh::Clip wing() {
    return {{Tween::position({0, 0, 0}, {0, 7 * px, 0}, 0, 0.2f, Ease::InOut),
             Tween::position({0, 7 * px, 0}, {0, 0, 0}, 0.2f, 0.2f, Ease::InOut)},
            true};
}

// One cycle lasts 0.4 (0.1 + 0.15 + 0.15), the same as wing(), so body and wings started together
// stay in step.
bh::Clip wing_flap() {
    return {{Tween::rotation(0, 25, 0, 0.1f, Ease::Out), Tween::rotation(25, -35, 0.1f, 0.15f, Ease::InOut),
             Tween::rotation(-35, 0, 0.25f, 0.15f, Ease::InOut)},
            true};
}

bh::Clip onewing() {
    return {{Tween::position({0, 0, 0}, {0, 5 * px, 0}, 0, 0.3f, Ease::InOut),
             Tween::position({0, 5 * px, 0}, {0, 0, 0}, 0.3f, 0.3f, Ease::InOut),
             Tween::rotation(0, -4, 0, 0.3f, Ease::InOut), Tween::rotation(-4, 0, 0.3f, 0.3f, Ease::InOut)},
            true};
}

// One cycle is 0.4 against 0.6 for onewing(), so three flaps fit into two bobs and the pair lines
// up again every 1.2.
bh::Clip onewing_flap() {
    return {{Tween::rotation(0, 30, 0, 0.12f, Ease::Out), Tween::rotation(30, -30, 0.12f, 0.16f, Ease::InOut),
             Tween::rotation(-30, 0, 0.28f, 0.12f, Ease::InOut)},
            true};
}

// One tilt to both sides takes 0.6 and spans two bobs of 0.3 each, one for each side.
bh::Clip humanwalk() {
    return {{Tween::rotation(0, 4, 0, 0.15f, Ease::InOut), Tween::rotation(4, -4, 0.15f, 0.3f, Ease::InOut),
             Tween::rotation(-4, 0, 0.45f, 0.15f, Ease::InOut),
             Tween::position({0, 0, 0}, {0, 5 * px, 0}, 0, 0.15f, Ease::Out),
             Tween::position({0, 5 * px, 0}, {0, 0, 0}, 0.15f, 0.15f, Ease::InOut),
             Tween::position({0, 0, 0}, {0, 5 * px, 0}, 0.3f, 0.15f, Ease::Out),
             Tween::position({0, 5 * px, 0}, {0, 0, 0}, 0.45f, 0.15f, Ease::InOut)},
            true};
}

bh::Clip yetiwalk() {
    return {{Tween::rotation(0, 3, 0, 0.25f, Ease::InOut), Tween::rotation(3, -3, 0.25f, 0.5f, Ease::InOut),
             Tween::rotation(-3, 0, 0.75f, 0.25f, Ease::InOut),
             Tween::scale({1, 1, 1}, {1.03f, 0.96f, 1}, 0, 0.25f, Ease::InOut),
             Tween::scale({1.03f, 0.96f, 1}, {1, 1, 1}, 0.25f, 0.25f, Ease::InOut),
             Tween::scale({1, 1, 1}, {1.03f, 0.96f, 1}, 0.5f, 0.25f, Ease::InOut),
             Tween::scale({1.03f, 0.96f, 1}, {1, 1, 1}, 0.75f, 0.25f, Ease::InOut)},
            true};
}

// From and to are equal, so this puts position, rotation and scale at rest instead of moving them
// there. Colour is not among them.
bh::Clip calm() {
    return {{Tween::position({0, 0, 0}, {0, 0, 0}, 0, 0.1f), Tween::rotation(0, 0, 0, 0.1f),
             Tween::scale({1, 1, 1}, {1, 1, 1}, 0, 0.1f)},
            false};
}

// Draws back 6 pixels to the right, then lunges to 20 pixels on the left, the column's side. No
// tween covers 0.25 to 0.35, between the hit and the return; position and rotation share that gap
// and must keep the same times.
bh::Clip butt() {
    return {{Tween::position({0, 0, 0}, {6 * px, 0, 0}, 0, 0.15f, Ease::Out),
             Tween::position({6 * px, 0, 0}, {-20 * px, -2 * px, 0}, 0.15f, 0.1f, Ease::InOut),
             Tween::position({-20 * px, -2 * px, 0}, {0, 0, 0}, 0.35f, 0.25f, Ease::InOut),
             Tween::rotation(0, -4, 0, 0.15f, Ease::Out), Tween::rotation(-4, 10, 0.15f, 0.1f, Ease::InOut),
             Tween::rotation(10, 0, 0.35f, 0.25f, Ease::InOut)},
            false};
}

// The turning points at 0.15, 0.27 and 0.57 are those of sword_chop(), which keeps the lean and
// the blade together.
bh::Clip sworddown() {
    return {{Tween::rotation(0, -3, 0, 0.15f, Ease::Out), Tween::rotation(-3, 6, 0.15f, 0.12f, Ease::InOut),
             Tween::rotation(6, 0, 0.27f, 0.3f, Ease::InOut)},
            false};
}

bh::Clip sword_chop() {
    return {
        {Tween::rotation(0, -20, 0, 0.15f, Ease::Out), Tween::rotation(-20, 100, 0.15f, 0.12f, Ease::InOut),
         Tween::rotation(100, 0, 0.27f, 0.3f, Ease::InOut)},
        false};
}

// The shudder ends at 0.2, while the red tint goes on fading until 0.3.
bh::Clip rock() {
    return {{Tween::position({0, 0, 0}, {5 * px, 0, 0}, 0, 0.04f),
             Tween::position({5 * px, 0, 0}, {-5 * px, 0, 0}, 0.04f, 0.06f),
             Tween::position({-5 * px, 0, 0}, {3 * px, 0, 0}, 0.1f, 0.05f),
             Tween::position({3 * px, 0, 0}, {0, 0, 0}, 0.15f, 0.05f),
             Tween::color({1, 1, 1, 1}, {1, 0.55f, 0.5f, 1}, 0, 0.05f),
             Tween::color({1, 0.55f, 0.5f, 1}, {1, 1, 1, 1}, 0.05f, 0.25f)},
            false};
}

// These offsets are world units, not pixels: 0.08 is under one percent of the 12-unit view height.
bh::Clip camera_rock() {
    return {{Tween::position({0, 0, 0}, {0.12f, 0.08f, 0}, 0, 0.04f),
             Tween::position({0.12f, 0.08f, 0}, {-0.1f, -0.06f, 0}, 0.04f, 0.05f),
             Tween::position({-0.1f, -0.06f, 0}, {0.06f, -0.04f, 0}, 0.09f, 0.05f),
             Tween::position({0.06f, -0.04f, 0}, {0, 0, 0}, 0.14f, 0.06f)},
            false};
}

bh::Clip pulse() {
    return {{Tween::scale({1, 1, 1}, {1.08f, 1.08f, 1}, 0, 0.6f, Ease::InOut),
             Tween::scale({1.08f, 1.08f, 1}, {1, 1, 1}, 0.6f, 0.6f, Ease::InOut)},
            true};
}

// The colour tween from white to white holds the effect opaque until 0.5; the fade then runs to
// 0.95 and leaves alpha at 0.
bh::Clip burst() {
    return {{Tween::scale({0.3f, 0.3f, 1}, {1.2f, 1.2f, 1}, 0, 0.35f, Ease::Out),
             Tween::scale({1.2f, 1.2f, 1}, {1.0f, 1.0f, 1}, 0.35f, 0.3f, Ease::InOut),
             Tween::color({1, 1, 1, 1}, {1, 1, 1, 1}, 0, 0.5f),
             Tween::color({1, 1, 1, 1}, {1, 1, 1, 0}, 0.5f, 0.45f)},
            false};
}

// Works on scale alone: it overshoots to 1.1 and settles at 1 by 0.25.
bh::Clip alarm_rise() {
    return {{Tween::scale({0.6f, 0.6f, 1}, {1.1f, 1.1f, 1}, 0, 0.15f, Ease::Out),
             Tween::scale({1.1f, 1.1f, 1}, {1, 1, 1}, 0.15f, 0.1f)},
            false};
}

bh::Clip float_fade() {
    return {{Tween::scale({0.6f, 0.6f, 1}, {1.15f, 1.15f, 1}, 0, 0.12f, Ease::Out),
             Tween::scale({1.15f, 1.15f, 1}, {1, 1, 1}, 0.12f, 0.1f)},
            false};
}

// Only x narrows, and to 0.25 rather than 0, so the coin keeps a visible edge at mid-turn.
bh::Clip coin_spin() {
    return {{Tween::scale({1, 1, 1}, {0.25f, 1, 1}, 0, 0.25f, Ease::InOut),
             Tween::scale({0.25f, 1, 1}, {1, 1, 1}, 0.25f, 0.25f, Ease::InOut)},
            true};
}

}  // namespace clips

}  // namespace content
