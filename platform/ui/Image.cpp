/*
 * Draws a sprite whole, or the part its fill amount shows. `draw` hands partial fills to
 * `fill_shape`, which returns a quad for horizontal fills and a fan around the centre for radial
 * ones. Texture coordinates follow position, so a partial fill uncovers the picture instead of
 * squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace bh {

void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(DrawContext& ctx, const Rect& screen, float /*scale*/) {
    if (fill_method == FillMethod::None || fill_amount_ >= 1) {
        ctx.sprite(sprite.get(), screen, 0, {}, drawn_color());
        return;
    }
    ctx.polygon(sprite.get(), fill_shape(screen, fill_method, fill_origin, clockwise, fill_amount_),
                drawn_color());
}

namespace {

DrawVertex at(const Rect& r, Vec2 p) {
    return {p, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}};
}

// Where a ray from the rect's centre at `deg` (y down, so growing angles turn clockwise on screen)
// leaves the rect.
Vec2 edge_point(const Rect& r, float deg) {
    Vec2 d{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Distance along the ray to the vertical sides, then the horizontal ones; the nearer is where
    // it leaves. A ray parallel to a side gets a huge distance instead of a division by zero.
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return r.center() + d * std::min(tx, ty);
}

// Degrees with y down, so 90 points to the bottom.
float start_angle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Bottom:
            return 90;
        case FillOrigin::Left:
            return 180;
        case FillOrigin::Top:
            return 270;
        case FillOrigin::Right:
            break;
    }
    return 0;
}

}  // namespace

std::vector<DrawVertex> fill_shape(const Rect& r, FillMethod method, FillOrigin origin, bool clockwise,
                                   float amount) {
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return {};
    if (method != FillMethod::Radial360) {
        float w = method == FillMethod::Horizontal ? r.w * amount : r.w;
        float x0 = (method == FillMethod::Horizontal && origin == FillOrigin::Right) ? r.x + r.w - w : r.x;
        return {at(r, {x0, r.y}), at(r, {x0 + w, r.y}), at(r, {x0 + w, r.y + r.h}), at(r, {x0, r.y + r.h})};
    }
    // The boundary between two corners is straight, so the start, the corners passed and the end
    // describe the swept part exactly.
    float start = start_angle(origin), sweep = amount * 360.0f, sign = clockwise ? 1.0f : -1.0f;
    float corner = std::atan2(r.h, r.w) * kRad2Deg;
    std::vector<float> steps{0};
    for (float c : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // Degrees swept before reaching this corner; adding 720 keeps fmod() positive. In a square
        // filled clockwise from the top, the corner at 315 gives 315 - 270 = 45, inside a quarter
        // fill's sweep of 90.
        float rel = std::fmod((c - start) * sign + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    // Larger than every step kept, so the list stays sorted.
    steps.push_back(sweep);
    std::vector<DrawVertex> fan{at(r, r.center())};
    for (float s : steps) fan.push_back(at(r, edge_point(r, start + s * sign)));
    return fan;
}

}  // namespace bh
