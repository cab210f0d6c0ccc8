#include "content/templates/Effects.h"

#include <string>

#include "content/Art.h"
#include "content/views/BurstLook.h"
#include "content/views/SoundOnEnable.h"
#include "game/battle/self_destoyed.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

namespace {
/// Blasts draw above arrows and coins.
constexpr int kBlastLayer = 8;

/// How a blast's part grows and fades, as BurstLook takes it.
struct BurstTiming {
    float from, to, grow, life, fade;
};

/// One sprite of a blast on its own child, with its grow-and-fade timing.
bh::SpriteRenderer& burst_part(bh::GameObject& root, const std::string& name, bh::SpriteRef sprite,
                               BurstTiming t) {
    auto& part = root.world().create_object(name, &root.transform());
    auto& r = part.add_component<bh::SpriteRenderer>(std::move(sprite));
    r.sorting_layer = kBlastLayer;
    auto& look = part.add_component<BurstLook>();
    look.from = t.from;
    look.to = t.to;
    look.grow = t.grow;
    look.life = t.life;
    look.fade = t.fade;
    return r;
}

/// The blast's sound, and its removal once the looks have faded.
void sound_and_lifetime(bh::GameObject& root, const char* clip, float seconds) {
    root.add_component<SoundOnEnable>().clip = clip;
    root.add_component<self_destoyed>().time = seconds;
}
}  // namespace

bh::Template bomb_blast_template() {
    return {"BombObj",
            [](bh::GameObject& root) {
                // 256 px of art over about 3.4 world units at full size: the bomb area's width.
                burst_part(root, "Burst", art_sprite("explosion", {256, 256}, {128, 128}),
                           {.from = 0.3f, .to = 0.8f, .grow = 0.16f, .life = 0.55f, .fade = 0.3f});
                sound_and_lifetime(root, "blast_bomb", 0.6f);
            },
            bh::Reuse::Pooled};
}

bh::Template thunder_strike_template() {
    return {"ThunderObj",
            [](bh::GameObject& root) {
                // The bolt comes at full length at once and only thickens a little; a flash spreads
                // where it strikes.
                burst_part(root, "Bolt", art_sprite("lightning", {96, 384}, {48, 382}, 1.2f),
                           {.from = 0.85f, .to = 1.0f, .grow = 0.06f, .life = 0.45f, .fade = 0.25f});
                burst_part(root, "Flash", art_sprite("hit_spark", {96, 96}, {48, 48}),
                           {.from = 0.6f, .to = 1.6f, .grow = 0.12f, .life = 0.35f, .fade = 0.2f})
                    .order_in_layer = 1;
                sound_and_lifetime(root, "blast_thunder", 0.5f);
            },
            bh::Reuse::Pooled};
}

bh::Template dead_puff_template() {
    return {"DeadEffectObj",
            [](bh::GameObject& root) {
                // A quick cloud about as wide as a slime, gone before the next one usually falls.
                burst_part(root, "Puff", art_sprite("puff", {96, 96}, {48, 48}),
                           {.from = 0.5f, .to = 1.3f, .grow = 0.25f, .life = 0.4f, .fade = 0.25f});
                sound_and_lifetime(root, "monster_death", 0.45f);
            },
            bh::Reuse::Pooled};
}

}  // namespace content
