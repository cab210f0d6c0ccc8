#include "content/views/AimArc.h"

#include <algorithm>

#include "game/combat/Usercharacter_Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Unseen.h"

namespace content {

std::vector<bh::Vec2> arc_points(const bh::TrajectoryPredictor& predictor, const bh::ThrowDef& shot,
                                 const ArcShape& shape) {
    std::vector<bh::Vec2> points;
    arc_points(predictor, shot, shape, points);
    return points;
}

void arc_points(const bh::TrajectoryPredictor& predictor, const bh::ThrowDef& shot, const ArcShape& shape,
                std::vector<bh::Vec2>& points) {
    points.clear();
    bh::Vec2 last = shot.position;
    float since_dot = 0;
    for (int n = 1; n <= shape.max_steps && static_cast<int>(points.size()) < shape.max_dots; ++n) {
        const bh::Vec2 p = predictor.position_after_steps(shot, n);
        if (p.y < shape.floor_y) break;
        since_dot += (p - last).length();
        last = p;
        if (since_dot < shape.spacing) continue;
        points.push_back(p);
        since_dot = 0;
    }
}

void AimArc::update() {
    if (bh::unseen(world())) return;  // the dots are only a guide for the eye
    const Usercharacter_Controller* input = Usercharacter_Controller::instance.get();
    // A battle that ends in the middle of a drag leaves the guide as it was: shown, and showing the
    // arc of the moment the input stopped (it runs only while the guide is shown, in a drag).
    if (input && !input->isActivated) return;
    const std::optional<bh::Vec2> v = input ? input->launch_velocity() : std::nullopt;
    std::vector<bh::Vec2>& points = points_;
    points.clear();
    if (v && from) {
        const bh::ThrowDef shot{
            .position = from->transform().position().xy(), .velocity = *v, .gravity_scale = gravity_scale};
        arc_points(bh::TrajectoryPredictor::of(world()), shot, shape, points);
    }
    // The dots hang under the guide: its pose is worked out once for all of them, not per dot.
    const bh::WorldPose guide = transform().world_pose();
    const bh::Rotation guide_back = guide.turn_back();
    // The fade runs over the longest arc, so a weak shot's short arc stays bright.
    for (size_t i = 0; i < dots.size(); ++i) {
        bh::SpriteRenderer* dot = dots[i].get();
        if (!dot) continue;
        const bool used = i < points.size();
        dot->game_object().set_active(used);
        if (!used) continue;
        const float along = static_cast<float>(i) / static_cast<float>(std::max<size_t>(dots.size() - 1, 1));
        bh::Transform& t = dot->transform();
        if (t.parent() == &transform())
            t.set_position_under(guide, guide_back, bh::Vec3(points[i]));
        else
            t.set_position(bh::Vec3(points[i]));
        dot->color.a = 1.0f - 0.8f * along;
        const float s = 1.0f - 0.5f * along;
        t.set_local_scale({s, s, 1});
    }
}

}  // namespace content
