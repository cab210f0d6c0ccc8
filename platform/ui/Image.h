#pragma once
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace bh {

enum class FillMethod { None, Horizontal, Radial360 };
/// Horizontal fills grow from Left or Right; radial fills start at Bottom, Left, Top or Right.
enum class FillOrigin { Left, Right, Bottom, Top };

/// A sprite (or a flat colour without one) stretched over its rect, optionally shown only in part.
class Image : public Graphic {
  public:
    SpriteRef sprite;
    FillMethod fill_method = FillMethod::None;
    FillOrigin fill_origin = FillOrigin::Left;
    bool clockwise = true;

    /// The shown share, 0..1; values outside are clamped and NaN counts as empty.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    void draw(DrawContext& ctx, const Rect& screen, float scale) override;

  private:
    float fill_amount_ = 1;
};

/// The shown part of a rect as a fan of vertices around the first one (uv 0..1 over the rect), for a
/// fill method, origin and amount. Empty when nothing shows.
std::vector<DrawVertex> fill_shape(const Rect& r, FillMethod method, FillOrigin origin, bool clockwise,
                                   float amount);

}  // namespace bh
