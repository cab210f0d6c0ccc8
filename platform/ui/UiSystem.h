#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerState.h"

namespace bh {

class Button;
class Canvas;
class RectTransform;
class ScrollView;
class World;

/// Lays out, drives and draws every canvas of a world. Fed the pointer once a frame through
/// `set_pointer`; buttons and scroll views react in `update`.
class UiSystem {
  public:
    /// Makes a UI system the world's service, runs its update in the frame's UI phase, and draws it
    /// over the world when a renderer is installed (install the renderer first).
    static UiSystem& install(World& world);

    /// The pointer for the next update; its down and up flags count for that update only.
    void set_pointer(const PointerState& pointer) { pointer_ = pointer; }
    const PointerState& pointer() const { return pointer_; }
    /// The last update's press landed on a button or a scroll view, or came while a modal window
    /// was shown.
    bool press_taken() const { return press_taken_; }

    /// Layout, then pointer handling (presses, clicks, drags, glides), then layout again when a
    /// click or a moved scroll content may have changed a rect.
    void update(World& world);
    /// Brings every rect up to date and writes each element's world position into its transform,
    /// working out again only what changed since the last call: a subtree whose transforms,
    /// rects, activity and children are as they were, in a canvas that stands where it stood
    /// under the same camera, keeps its figures.
    void layout(World& world);
    /// Told by canvases as they are enabled, disabled or change their rank, so that the drawing
    /// order is kept up to date without sorting every canvas each frame.
    void canvas_arrived(Canvas& c);
    void canvas_left(Canvas& c);
    void canvas_reranked(Canvas& c);

    /// How many rects the layout has worked out so far, for telling a steady frame from a busy one.
    uint64_t rects_laid_out() const { return rects_laid_out_; }
    void draw(World& world, DrawContext& ctx);

  private:
    struct Frame;
    struct Place;
    struct Walk;
    /// A part that can take a press, where the last layout pass reached it.
    template <class T>
    struct Target {
        uint32_t order;
        T* part;
        RectTransform* rect;
    };

    /// Brings the drawing order up to date: arrivals merged in, departures taken out.
    void gather_canvases(World& world);
    void rank_all(World& world);
    /// `unseen_world`: leave the world canvases to a draw (see bh::Unseen).
    void lay_out(World& world, bool unseen_world);
    void lay_out_canvas(Canvas& canvas, Walk& walk);
    void lay_out_children(Transform& parent, const Place& at, const Frame& f, Walk& walk, bool all);
    Walk reach();
    void gather_targets(World& world, const Walk& walk);
    void draw_tree(Transform& t, DrawContext& ctx);

    // Kept between frames so a frame builds none of them anew.
    struct Ranked {
        CanvasRank rank;
        Canvas* canvas;
    };
    std::vector<Canvas*> roots_;     // the enabled canvases in drawing order
    std::vector<Ranked> ranked_;     // the same with their ranks, as of the last gathering
    std::vector<Canvas*> arriving_;  // enabled since the order was last brought up to date
    std::vector<Ranked> leaving_;    // ranked ones disabled since, to be taken out of `ranked_`
    std::vector<Ranked> fresh_, merged_;
    bool ranks_known_ = false;  // until the first gathering, the canvases are ranked all at once
    uint64_t scene_moves_ranked_ = 0;
    std::vector<Target<Button>> buttons_;
    std::vector<Target<ScrollView>> scrolls_;
    uint64_t passes_ = 0;
    uint64_t rects_laid_out_ = 0;
    PointerState pointer_;
    bool press_taken_ = false;
    Ref<Button> pressed_button_;
    Ref<ScrollView> pressed_scroll_;
};

}  // namespace bh
