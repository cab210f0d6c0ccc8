#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OrderedRefs.h"

namespace bh {

enum class CanvasMode {
    /// Covers the 1280x720 reference screen; the window scale is applied by the renderer.
    Screen,
    /// Sits in the world at its object's transform (HP bars, floating texts); its rect is centred on
    /// the transform by its pivot, and one canvas pixel is `world_units_per_pixel` world units.
    World,
};

/// Where a canvas stands in the drawing order: screen canvases over world ones, then by sort
/// order, the persistent scene's before the loaded scene's, then the older first.
struct CanvasRank {
    int screen = 0;
    int sort_order = 0;
    int loaded_scene = 0;
    uint64_t object_id = 0;
    auto operator<=>(const CanvasRank&) const = default;
};

/// The root of a UI tree. Its children with a rect transform are laid out in it and drawn over the
/// world: world canvases first, then screen canvases, each group by its sort order.
class Canvas final : public Component {
  public:
    float world_units_per_pixel = 0.01f;

    CanvasMode mode() const { return mode_; }
    void set_mode(CanvasMode mode);
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order);

    /// Every enabled canvas on an active object of `world`; the UI keeps this list instead of
    /// searching every object each frame.
    static const OrderedRefs<Canvas>& enabled_canvases(const World& world);
    void on_enable() override;
    void on_disable() override;

  private:
    friend class UiSystem;
    /// What the UI last laid this canvas out by: the camera, where it stood and how far it saw,
    /// the canvas's own place in the world and its settings. When any of it differs, every rect and
    /// written-back position in the canvas is worked out again.
    struct Placement {
        const Component* camera = nullptr;
        CanvasMode mode = CanvasMode::Screen;
        std::array<float, 12> figures{};
        bool operator==(const Placement&) const;
    };
    void reranked();

    Placement placed_;
    bool placed_known_ = false;
    CanvasMode mode_ = CanvasMode::Screen;
    int sort_order_ = 0;
    // Whether the UI's drawing order holds this canvas, waits to put it in, or neither, and the rank
    // it holds it under.
    enum class Listed : uint8_t { No, Arriving, Ranked };
    Listed listed_ = Listed::No;
    CanvasRank listed_rank_;
};

}  // namespace bh
