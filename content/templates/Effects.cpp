#include "content/templates/Effects.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Color.h"

namespace content {

void RiseAndFade::update() {
    float dt = world().time().delta_time();
    t_ += dt;
    if (auto* rt = get_component<bh::RectTransform>()) rt->anchored_position.y -= speed * dt;
    if (!captured_) {
        captured_ = true;
        for (auto* g : game_object().get_components_in_children<bh::Tinted>(true)) base_.emplace_back(g, g->color.a);
    }
    float a = t_ <= hold ? 1.0f : std::clamp(1.0f - (t_ - hold) / fade, 0.0f, 1.0f);
    for (auto& [g, base] : base_) g->color.a = base * a;
}

}  // namespace content

#include <cmath>

#include "content/Art.h"
#include "game/battle/self_destoyed.h"
#include "game/screens/AudioManager.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

namespace {
/// Blasts draw above arrows and coins.
constexpr int kBlastLayer = 8;

void capture_alphas(bh::GameObject& o, std::vector<std::pair<bh::Tinted*, float>>& out) {
    for (auto* g : o.get_components_in_children<bh::Tinted>(true)) out.emplace_back(g, g->color.a);
}
}  // namespace

void BurstLook::update() {
    if (!captured_) {
        captured_ = true;
        base_scale_ = transform().local_scale();
        capture_alphas(game_object(), base_);
    }
    t_ += world().time().delta_time();
    const float g = grow > 0 ? std::clamp(t_ / grow, 0.0f, 1.0f) : 1.0f;
    // Ease out: fast at first, as a blast is.
    const float s = from + (to - from) * (1.0f - (1.0f - g) * (1.0f - g));
    transform().set_local_scale(base_scale_ * s);
    const float a = fade > 0 ? std::clamp((life - t_) / fade, 0.0f, 1.0f) : 1.0f;
    for (auto& [r, base] : base_) r->color.a = base * a;
}

void FlameLook::update() {
    if (arrow && (arrow->is_damage_after || arrow->is_ground_after)) {
        game_object().set_active(false);
        return;
    }
    t_ += world().time().delta_time();
    transform().set_euler_angles({0, 0, 0});
    const float k = 1.0f + 0.08f * std::sin(t_ * 37.0f) + 0.05f * std::sin(t_ * 23.0f);
    transform().set_local_scale({1.0f / k, k, 1});
}

void SoundOnEnable::on_enable() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->Playeffectsound(std::string_view(clip));
}

namespace {
struct BurstTiming {
    float from, to, grow, life, fade;
};

/// One sprite of a blast on its own child, with its grow-and-fade timing.
bh::SpriteRenderer& burst_part(bh::GameObject& root, const std::string& name, bh::SpriteRef sprite, BurstTiming t) {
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
    return {"BombObj", [](bh::GameObject& root) {
                // 256 px of art over about 3.4 world units at full size: the bomb area's width.
                burst_part(root, "Burst", art_sprite("explosion", {256, 256}, {128, 128}), {0.3f, 0.8f, 0.16f, 0.55f, 0.3f});
                sound_and_lifetime(root, "blast_bomb", 0.6f);
            }};
}

bh::Template thunder_strike_template() {
    return {"ThunderObj", [](bh::GameObject& root) {
                // The bolt comes at full length at once and only thickens a little; a flash spreads
                // where it strikes.
                burst_part(root, "Bolt", art_sprite("lightning", {96, 384}, {48, 382}, 1.2f), {0.85f, 1.0f, 0.06f, 0.45f, 0.25f});
                burst_part(root, "Flash", art_sprite("hit_spark", {96, 96}, {48, 48}), {0.6f, 1.6f, 0.12f, 0.35f, 0.2f})
                    .order_in_layer = 1;
                sound_and_lifetime(root, "blast_thunder", 0.5f);
            }};
}

}  // namespace content
