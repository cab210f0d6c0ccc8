#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <utility>
#include <vector>

#include <string>

#include "game/combat/arrowScript.h"
#include "platform/core/Template.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"

namespace content {

/// Moves a UI element up the screen and fades its graphics out over its last part, for alarm texts.
class RiseAndFade : public bh::Component {
public:
    /// Canvas pixels per second, upwards.
    float speed = 50;
    /// Seconds before the fade starts, and its length.
    float hold = 0.9f;
    float fade = 0.6f;
    void update() override;

private:
    float t_ = 0;
    std::vector<std::pair<bh::Tinted*, float>> base_;  // each graphic's own alpha, taken on the first frame
    bool captured_ = false;
};

/// Grows its object from `from` to `to` times its authored scale over `grow` seconds, and fades
/// every sprite under it to nothing over the last `fade` seconds of `life`: the blast looks.
class BurstLook : public bh::Component {
public:
    float from = 0.3f, to = 1.0f;
    float grow = 0.18f;
    float life = 0.5f, fade = 0.3f;
    void update() override;

private:
    float t_ = 0;
    bh::Vec3 base_scale_{1, 1, 1};
    std::vector<std::pair<bh::Tinted*, float>> base_;
    bool captured_ = false;
};

/// Keeps its object unturned in the world, whichever way its parent points, and flickers it a
/// little: the flame riding on a fire arrow. It goes out when the arrow hits, as the burning stops.
class FlameLook : public bh::Component {
public:
    bh::Ref<arrowScript> arrow;
    void update() override;

private:
    float t_ = 0;
};

/// Plays one effect clip by name when its object appears.
class SoundOnEnable : public bh::Component {
public:
    std::string clip;
    void on_enable() override;
};

/// The bomb arrow's explosion (GameManager's BombObj): a burst that grows, fades and removes itself.
bh::Template bomb_blast_template();
/// The thunder arrow's lightning (GameManager's ThunderObj): a bolt from the sky down to the strike
/// point at its origin, with a flash there; fades and removes itself.
bh::Template thunder_strike_template();

}  // namespace content
