#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Reference.h"

namespace bh {

/// An orthographic 2D camera looking down -z. The view is 16:9; the window letterboxes to it, so
/// screen positions are given in pixels of the 1280x720 reference screen, y downwards.
class Camera : public Component {
  public:
    /// The camera that draws `world` and converts pointer positions: its first enabled one.
    static Camera* main(const World& world);

    /// Half the view's height in world units.
    float orthographic_size = 5.0f;
    float aspect() const { return static_cast<float>(kReferenceWidth) / kReferenceHeight; }
    float half_width() const { return orthographic_size * aspect(); }

    /// Reference-screen pixels (origin top left, y down) to a world point.
    Vec3 screen_to_world(Vec2 screen) const;
    Vec2 world_to_screen(Vec3 world) const;
    /// Moves what the camera draws, not the camera: a shake of the view that leaves pointer
    /// positions, and all the world works out from them, as they are. World units.
    Vec2 draw_offset{};
    /// Where a world point is drawn: world_to_screen with draw_offset applied.
    Vec2 world_to_drawn(Vec3 world) const { return world_to_screen(world - Vec3(draw_offset)); }
    float pixels_per_unit() const { return kReferenceHeight / (2.0f * orthographic_size); }

    void on_enable() override;
    void on_disable() override;
};

}  // namespace bh
