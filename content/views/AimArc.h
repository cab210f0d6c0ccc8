#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Trajectory.h"
#include "platform/render/SpriteRenderer.h"

namespace content {

/// Where the guide's dots go: along the path the arrow's fixed steps will fly, one dot every
/// `spacing` world units of that path, until `max_dots`, `max_steps` or the ground line `floor_y`.
struct ArcShape {
    float spacing = 0.55f;
    int max_dots = 48;
    int max_steps = 250;
    float floor_y = 0.0f;
};
std::vector<bh::Vec2> arc_points(const bh::TrajectoryPredictor& predictor, const bh::ThrowDef& shot,
                                 const ArcShape& shape);
/// The same into `points`, which keeps its room from one frame to the next.
void arc_points(const bh::TrajectoryPredictor& predictor, const bh::ThrowDef& shot, const ArcShape& shape,
                std::vector<bh::Vec2>& points);

/// The aim guide on the bow: shows, while a drag lasts, the arc the arrow would fly if let go now,
/// at the present charge. The dots fade and shrink along the arc; those it does not need hide.
class AimArc : public bh::Component {
  public:
    /// Where the arrow leaves the bow.
    bh::Ref<bh::GameObject> from;
    /// The arrow's gravity scale.
    float gravity_scale = 1.0f;
    ArcShape shape;
    std::vector<bh::Ref<bh::SpriteRenderer>> dots;

    void update() override;

  private:
    std::vector<bh::Vec2> points_;
};

}  // namespace content
