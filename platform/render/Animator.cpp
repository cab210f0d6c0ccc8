/*
 * Poses an object from the clip bound to the last known trigger. A trigger rewinds the clock, each
 * update moves it on through seek, and apply turns the clock into a pose. Position and rotation
 * are applied as the difference from the previous pose, scale and colour as multiples of values
 * captured once. The current clip is cached as a pointer into the shared map, so code that changes
 * the trigger or the map must also clear that pointer.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Unseen.h"

namespace bh {

namespace {
Color c3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Vec3 v3(Color c) {
    return {c.r, c.g, c.b};
}

float eased(Ease e, float t) {
    switch (e) {
        case Ease::InOut:
            return t * t * (3 - 2 * t);
        case Ease::Out:
            return 1 - (1 - t) * (1 - t);
        case Ease::Linear:
            break;
    }
    return t;
}

std::vector<Tinted*> tinted_of(GameObject& o) {
    std::vector<Tinted*> out;
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<Tinted*>(c.get())) out.push_back(t);
    return out;
}
}  // namespace

Tween Tween::position(Vec3 f, Vec3 t, float s, float d, Ease e) {
    return {TweenProperty::LocalPosition, c3(f), c3(t), s, d, e};
}
Tween Tween::rotation(float f, float t, float s, float d, Ease e) {
    return {TweenProperty::Rotation, {f, 0, 0, 0}, {t, 0, 0, 0}, s, d, e};
}
Tween Tween::scale(Vec3 f, Vec3 t, float s, float d, Ease e) {
    return {TweenProperty::Scale, c3(f), c3(t), s, d, e};
}
Tween Tween::color(Color f, Color t, float s, float d, Ease e) {
    return {TweenProperty::Color, f, t, s, d, e};
}

Color Tween::value_at(float t) const {
    if (t <= start) return from;
    // Testing the duration first keeps the division below from meeting zero; a tween without
    // length jumps to its end value just after its start.
    if (duration <= 0 || t >= start + duration) return to;
    // With InOut from 0 to 10, start 1 and duration 2, t = 1.5 is a quarter of the way, eased to
    // 0.156, giving about 1.56.
    return lerp(from, to, eased(ease, (t - start) / duration));
}

float Clip::length() const {
    float len = 0;
    for (auto& t : tweens) len = std::max(len, t.start + std::max(t.duration, 0.0f));
    return len;
}

void Animator::add_clip(std::string trigger, Clip clip) {
    // Changing a copy leaves animators that share the old map untouched. The swap may free that
    // map, so the cached clip pointer has to go too.
    auto clips = std::make_shared<Clips>(*clips_);
    (*clips)[std::move(trigger)] = std::move(clip);
    clips_ = std::move(clips);
    found_ = nullptr;
}

void Animator::set_trigger(const std::string& name) {
    triggers_.push_back(name);
    if (!clips_->count(name)) return;
    // Must come before the first pose, or the clip's own scale and colour would be taken for the
    // object's.
    capture_rest();
    current_ = name;
    found_ = nullptr;
    time_ = 0;
    playing_ = true;
    apply();
}

bool Animator::was_triggered(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::update() {
    if (!playing_ || (picture_only && unseen(world()))) return;
    seek(time_ + world().time().delta_time());
}

const Clip* Animator::current_clip_bound() {
    if (!found_) {
        auto it = clips_->find(current_);
        if (it == clips_->end()) return nullptr;
        found_ = &it->second;
        found_length_ = found_->length();
    }
    return found_;
}

void Animator::seek(float t) {
    const Clip* clip = current_clip_bound();
    if (!clip) return;
    const float len = found_length_;
    if (clip->loop && len > 0) {
        // In a clip of 2 seconds, 2.5 wraps to 0.5. A looping clip of zero length takes the other
        // branch and stops.
        time_ = std::fmod(t, len);
    } else {
        time_ = std::min(t, len);
        if (t >= len) playing_ = false;  // a once clip holds its last pose
    }
    apply();
}

void Animator::capture_rest() {
    // A later trigger may arrive while the object is still scaled or tinted; capturing again would
    // compound the effect.
    if (rest_captured_) return;
    rest_captured_ = true;
    rest_scale_ = transform().local_scale();
    for (Tinted* t : tinted_of(game_object())) rest_colors_.push_back(t->color);
}

void Animator::apply() {
    const Clip* clip = current_clip_bound();
    if (!clip) return;
    Vec3 offset{};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    Color tint;
    bool scales = false, tints = false;
    // Per property, the tween that started last speaks; before any has started, the first one's start.
    const Tween* speaking[4] = {};
    // With starts 0 and 1, the first tween drives until time 1, then the second. Once begun, the
    // later in the list wins a tie.
    for (const Tween& tw : clip->tweens) {
        const Tween*& slot = speaking[static_cast<int>(tw.property)];
        if (!slot || (tw.start <= time_ && tw.start >= slot->start) ||
            (slot->start > time_ && tw.start < slot->start))
            slot = &tw;
    }
    for (const Tween* tw : speaking) {
        if (!tw) continue;
        Color v = tw->value_at(time_);
        switch (tw->property) {
            case TweenProperty::LocalPosition:
                offset = v3(v);
                break;
            case TweenProperty::Rotation:
                rotation = v.r;
                break;
            case TweenProperty::Scale:
                scale = v3(v);
                scales = true;
                break;
            case TweenProperty::Color:
                tint = v;
                tints = true;
                break;
        }
    }
    Transform& tr = transform();
    // At x = 12 with 2 applied, a new offset of 3 gives 13, so movement by other code is kept.
    tr.set_local_position(tr.local_position() - applied_offset_ + offset);
    tr.set_local_euler_angles({0, 0, tr.local_euler_angles().z - applied_rotation_ + rotation});
    applied_offset_ = offset;
    applied_rotation_ = rotation;
    // Scale and colour are only written while a clip drives them (or once more, to put them back),
    // so code that sets them outside a clip keeps its values.
    if (scales || applied_scale_)
        tr.set_local_scale({rest_scale_.x * scale.x, rest_scale_.y * scale.y, rest_scale_.z * scale.z});
    if (tints || applied_color_) {
        auto tinted = tinted_of(game_object());
        // Colours pair with components by position; those beyond the captured count are left
        // alone.
        for (size_t i = 0; i < tinted.size() && i < rest_colors_.size(); ++i)
            tinted[i]->color = rest_colors_[i] * tint;
    }
    applied_scale_ = scales;
    applied_color_ = tints;
}

}  // namespace bh
