#include "content/views/FloatingTextLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Palette.h"
#include "content/views/TextShadow.h"
#include "game/combat/Battlefield.h"
#include "platform/core/GameObject.h"
#include "platform/text/Translate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace content {

std::optional<double> damage_of_text(std::string_view text) {
    if (text.size() < 2 || text[0] != '-') return std::nullopt;
    size_t i = 1;
    double n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    if (i == 1) return std::nullopt;
    // Each letter of the suffix is a step of a thousand from "b"; a run of "z" before it adds 26 each.
    int thousands = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 'a' || c > 'z') return std::nullopt;
        // "-12c" ends in c, two steps from a, so it reads as 12 * 1000^2 = 12,000,000.
        thousands += i + 1 < text.size() ? 26 : c - 'a';
    }
    return n * std::pow(1000.0, thousands);
}

float damage_text_scale(double damage, double usual) {
    if (!(damage > 0) || !(usual > 0)) return 1.0f;
    // Twice the usual damage gives 1.2 and half gives 0.8; the upper limit is reached at about 3.4
    // times.
    return std::clamp(1.0f + 0.2f * static_cast<float>(std::log2(damage / usual)), 0.8f, 1.35f);
}

void FloatingTextLook::update() {
    if (!text) return;
    if (!dressed_) dress();
    if (!shot_call_) return;
    const float rise = transform().position().y - start_y_;
    // Halfway up clear_rise the alpha is 0.3 + 0.7 * 0.5 = 0.65.
    text->color.a = 0.3f + 0.7f * std::clamp(rise / clear_rise, 0.0f, 1.0f);
}

void FloatingTextLook::dress() {
    dressed_ = true;
    if (text->text == bh::tr("SHOOT!")) {
        shot_call_ = true;
        start_y_ = transform().position().y;
        text->color = colour::gold;
        if (auto* shadow = get_component<TextShadow>()) {
            shadow->color = colour::outline;
            shadow->alpha = 1.0f;
            shadow->outline = true;
        }
        if (auto* canvas = get_component<bh::Canvas>()) canvas->set_sort_order(canvas->sort_order() - 1);
        // Drawn beside the bow rather than on it: clear of the archer's face and of the gauge
        // over her shoulder. Only the picture moves; the body the push acts on stays at the bow.
        if (auto* rect = get_component<bh::RectTransform>()) rect->set_pivot(shot_call_pivot);
        return;
    }
    // Damage numbers are read over bursts and smoke: a dark outline all round keeps them legible.
    if (auto* shadow = get_component<TextShadow>()) {
        shadow->color = colour::outline;
        shadow->alpha = 1.0f;
        shadow->outline = true;
    }
    if (std::optional<double> damage = damage_of_text(text->text)) {
        const float s = damage_text_scale(*damage, battlefield::current_damage());
        transform().set_local_scale({s, s, 1});
    }
}

}  // namespace content
