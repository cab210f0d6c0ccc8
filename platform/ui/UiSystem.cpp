#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Unseen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace bh {

namespace {

// The UI's own parts are final classes, so these lookups ask no type queries.
RectTransform* rect_of(const GameObject& o) {
    return o.get_component<RectTransform>();
}

template <class T>
T* enabled(const GameObject& o) {
    T* c = o.get_component<T>();
    return c && c->is_active_and_enabled() ? c : nullptr;
}

int rect_children(const Transform& t) {
    int n = 0;
    for (Transform* c : t.children())
        if (c->game_object().active_self() && rect_of(c->game_object())) ++n;
    return n;
}

bool hit(const RectTransform* rt, Vec2 p) {
    return rt && rt->screen_rect().contains(p);
}

}  // namespace

struct UiSystem::Frame {
    Rect rect;
    Vec2 origin;
    float scale;
};

/// Where a parent sits in the world, with its turns worked out once for all its children.
struct UiSystem::Place {
    WorldPose pose;
    Rotation turn, turn_back;
};

/// One walk: what a layout needs at every level, or the order in which a reach meets the elements.
struct UiSystem::Walk {
    Camera* cam = nullptr;
    bool grids = false;
    /// World canvases (HP bars, floating texts) are left for the draw to lay out.
    bool skip_world = false;
    uint64_t pass = 0;
    uint32_t order = 0;
    /// The last modal window reached (its order), if any: nothing reached before it takes a press.
    bool modal = false;
    uint32_t modal_order = 0;

    /// `p` with its turns, worked out again only when the angle differs from the last one's.
    Place place(const WorldPose& p);
    bool turns_known = false;
    uint32_t turned_bits = 0;
    Rotation turn, turn_back;

    void visit(RectTransform& rt) {
        rt.mark_visit(pass, order);
        if (rt.modal) {
            modal = true;
            modal_order = order;
        }
        ++order;
    }
    // Reaches every element under `t` in drawing order (a world canvas with no camera to place it
    // by still holds its buttons).
    void visit_tree(Transform& t) {
        for (Transform* child : t.children()) {
            GameObject& o = child->game_object();
            if (!o.active_self()) continue;
            if (RectTransform* rt = rect_of(o)) visit(*rt);
            visit_tree(*child);
        }
    }
};

// Nearly every element of a canvas has the same world rotation (none), so the last angle's turns
// are kept: the same angle, bit for bit, gives the same cosine and sine without working them out.
UiSystem::Place UiSystem::Walk::place(const WorldPose& p) {
    const uint32_t bits = std::bit_cast<uint32_t>(p.rotation_degrees);
    if (!turns_known || bits != turned_bits) {
        turn = p.turn();
        turn_back = p.turn_back();
        turned_bits = bits;
        turns_known = true;
    }
    return {p, turn, turn_back};
}

// Places the children of `parent` in the frame `f`: every one of them when `all` (the parent's
// rect or place changed), else only those marked changed and the way down to what changed below.
// With a camera, each child's world position is written from its parent's place (`at`) rather than
// by climbing the chain again: the same figures as Transform::set_position gives. A child left as
// it was hands its children the frame it kept from its last layout.
void UiSystem::lay_out_children(Transform& parent, const Place& at, const Frame& f, Walk& walk, bool all) {
    GameObject& parent_object = parent.game_object();
    GridLayoutGroup* grid = walk.grids ? enabled<GridLayoutGroup>(parent_object) : nullptr;
    // A grid's cells follow from which of its children are shown, so a change below moves them all.
    if (grid) all = true;
    const int count = grid ? rect_children(parent) : 0;
    int index = 0;
    for (Transform* child : parent.children()) {
        GameObject& o = child->game_object();
        if (!o.active_self()) continue;
        if (!all && !child->changed() && !child->changed_below()) continue;
        bool mine = all || child->changed();
        RectTransform* rt = rect_of(o);
        if (!rt) {
            // A plain object passes its parent's rect on.
            lay_out_children(*child, walk.cam ? walk.place(child->pose_under(at.pose, at.turn)) : at, f, walk,
                             mine);
            child->clear_changes();
            continue;
        }
        GridLayoutGroup* own = walk.grids ? enabled<GridLayoutGroup>(o) : nullptr;
        if (own && own->fit_content) {
            mine = mine || child->changed_below();  // its size follows its children
            if (mine) {
                Rect probe = rt->compute(f.rect);
                rt->set_size_delta(own->preferred_size(rect_children(*child), probe.w));
            }
        }
        Frame kept{rt->rect(), rt->screen_origin(), rt->screen_scale()};
        if (mine) {
            Rect r = grid ? grid->cell_rect(index, count, f.rect) : rt->compute(f.rect);
            Vec2 p{r.x + rt->pivot().x * r.w, r.y + rt->pivot().y * r.h};
            float s = child->local_scale().x;
            kept = {r, f.origin + p * (f.scale * (1 - s)), f.scale * s};
            rt->set_layout(r, kept.origin, kept.scale);
            ++rects_laid_out_;
            if (walk.cam) {
                Vec3 w = walk.cam->screen_to_world(f.origin + p * f.scale);
                const float z = at.pose.position.z + child->local_position().z * at.pose.scale.z;  // world z
                child->set_position_under(at.pose, at.turn_back, {w.x, w.y, z});
            }
        }
        ++index;
        if (!walk.cam)
            lay_out_children(*child, at, kept, walk, mine);
        else if (!child->children().empty())
            lay_out_children(*child, walk.place(child->pose_under(at.pose, at.turn)), kept, walk, mine);
        child->clear_changes();
    }
}

UiSystem& UiSystem::install(World& world) {
    UiSystem& ui = world.set_service(std::make_shared<UiSystem>());
    world.phases().add(FramePhase::Ui, "ui", [&world, &ui] {
        // The UI sees the same pointer as the game, whatever its source (window, script, bot).
        Input* in = world.service<Input>();
        if (in)
            ui.set_pointer(
                {in->pointer_position(), in->pointer_down(), in->pointer_held(), in->pointer_up()});
        ui.update(world);
        if (in && ui.press_taken()) in->take_press();  // the game leaves a press the UI took
    });
    if (Renderer* r = world.service<Renderer>())
        r->add_overlay([&ui](World& w, DrawContext& c) { ui.draw(w, c); });
    return ui;
}

namespace {

// Ties of sort order keep the order in which the objects were made, persistent ones first, as a
// walk of the scenes would meet them.
CanvasRank rank_of(const Canvas& c) {
    const GameObject& o = c.game_object();
    return {c.mode() == CanvasMode::Screen ? 1 : 0, c.sort_order(),
            &o.scene() == &c.world().persistent_scene() ? 0 : 1, o.id()};
}

template <class R>
bool by_rank(const R& a, const R& b) {
    return a.rank < b.rank;
}

}  // namespace

void UiSystem::canvas_arrived(Canvas& c) {
    if (!ranks_known_) return;  // the first gathering ranks every enabled canvas
    c.listed_ = Canvas::Listed::Arriving;
    arriving_.push_back(&c);
}

void UiSystem::canvas_left(Canvas& c) {
    if (!ranks_known_) return;
    if (c.listed_ == Canvas::Listed::Ranked) {
        // Taken out at the next gathering, in the walk over the ranks that merges the arrivals: a
        // search of them now would miss the cache at nearly every step in a big battle.
        leaving_.push_back({c.listed_rank_, &c});
    } else if (c.listed_ == Canvas::Listed::Arriving) {
        auto it = std::find(arriving_.rbegin(), arriving_.rend(), &c);
        if (it != arriving_.rend()) arriving_.erase(std::next(it).base());
    }
    c.listed_ = Canvas::Listed::No;
}

void UiSystem::canvas_reranked(Canvas& c) {
    canvas_left(c);
    canvas_arrived(c);
}

void UiSystem::rank_all(World& world) {
    ranked_.clear();
    for (const Ref<Canvas>& c : Canvas::enabled_canvases(world)) ranked_.push_back({rank_of(*c), c.get()});
    std::sort(ranked_.begin(), ranked_.end(), by_rank<Ranked>);
    for (const Ranked& r : ranked_) {
        r.canvas->listed_ = Canvas::Listed::Ranked;
        r.canvas->listed_rank_ = r.rank;
    }
    arriving_.clear();
    leaving_.clear();
    ranks_known_ = true;
    scene_moves_ranked_ = world.scene_moves();
}

void UiSystem::gather_canvases(World& world) {
    // Canvases tell the UI when they come, go or change rank, so a frame in which none did sorts
    // nothing and reads none of them; one in which some did merges those in and leaves the rest.
    if (!ranks_known_ || world.scene_moves() != scene_moves_ranked_) {
        rank_all(world);
    } else if (!arriving_.empty() || !leaving_.empty()) {
        fresh_.clear();
        for (Canvas* c : arriving_) {
            fresh_.push_back({rank_of(*c), c});
            c->listed_ = Canvas::Listed::Ranked;
            c->listed_rank_ = fresh_.back().rank;
        }
        std::sort(fresh_.begin(), fresh_.end(), by_rank<Ranked>);
        std::sort(leaving_.begin(), leaving_.end(), by_rank<Ranked>);
        merged_.clear();
        auto at = fresh_.begin();
        auto gone = leaving_.begin();
        for (const Ranked& r : ranked_) {
            // A leaving canvas is the entry of its rank; its object's number makes ranks unique.
            if (gone != leaving_.end() && gone->rank == r.rank && gone->canvas == r.canvas) {
                ++gone;
                continue;
            }
            for (; at != fresh_.end() && by_rank(*at, r); ++at) merged_.push_back(*at);
            merged_.push_back(r);
        }
        merged_.insert(merged_.end(), at, fresh_.end());
        if (gone != leaving_.end()) {
            // Never expected: one left that was not where its rank says. Rank everything afresh
            // rather than draw a stray.
            rank_all(world);
        } else {
            ranked_.swap(merged_);
            arriving_.clear();
            leaving_.clear();
        }
    } else {
        return;
    }
    roots_.clear();
    for (const Ranked& r : ranked_) roots_.push_back(r.canvas);
}

void UiSystem::layout(World& world) {
    gather_canvases(world);
    lay_out(world, false);
}

namespace {

// A button held in a world canvas is pressed where its layout put it.
bool button_in_world_canvas(const World& world) {
    for (const Ref<Button>& b : Button::enabled_buttons(world))
        for (const Transform* t = b ? &b->transform() : nullptr; t; t = t->parent())
            if (const Canvas* c = t->game_object().get_component<Canvas>();
                c && c->mode() == CanvasMode::World)
                return true;
    return false;
}

}  // namespace

void UiSystem::lay_out(World& world, bool unseen_world) {
    Walk walk;
    // Nothing is drawn in an unseen world, and a world canvas is only ever looked at: unless it
    // holds a button, laying out its bars and texts would be work for no one.
    walk.skip_world = unseen_world && !button_in_world_canvas(world);
    walk.cam = Camera::main(world);
    walk.grids = GridLayoutGroup::any_enabled(world);
    if (walk.grids) GridLayoutGroup::note_changed_settings(world);
    for (Canvas* canvas : roots_) lay_out_canvas(*canvas, walk);
}

void UiSystem::lay_out_canvas(Canvas& canvas, Walk& walk) {
    Transform& t = canvas.transform();
    const bool in_world = canvas.mode() == CanvasMode::World;
    if (in_world && (!walk.cam || walk.skip_world)) {
        canvas.placed_known_ = false;  // the next pass that places it (a camera came, a draw) places it all
        return;
    }
    const WorldPose pose = walk.cam ? t.world_pose() : WorldPose{};
    Canvas::Placement placed{walk.cam, canvas.mode(), {}};
    if (walk.cam) {
        const Vec3 c = walk.cam->transform().position();
        placed.figures = {c.x,
                          c.y,
                          c.z,
                          walk.cam->orthographic_size,
                          pose.position.x,
                          pose.position.y,
                          pose.position.z,
                          pose.rotation_degrees,
                          pose.scale.x,
                          pose.scale.y,
                          pose.scale.z,
                          canvas.world_units_per_pixel};
    }
    const bool all = !canvas.placed_known_ || !(placed == canvas.placed_) || t.changed();
    if (!all && !t.changed_below()) return;
    canvas.placed_ = placed;
    canvas.placed_known_ = true;

    RectTransform* root = rect_of(canvas.game_object());
    Frame f{{0, 0, static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)}, {0, 0}, 1};
    if (in_world) {
        Vec2 size = root ? root->size_delta() : Vec2{100, 100};
        Vec2 pivot = root ? root->pivot() : Vec2{0.5f, 0.5f};
        f.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
        f.origin = walk.cam->world_to_screen(pose.position);
        f.scale = canvas.world_units_per_pixel * pose.scale.x * walk.cam->pixels_per_unit();
    }
    if (root && all) {
        root->set_layout(f.rect, f.origin, f.scale);
        ++rects_laid_out_;
    }
    lay_out_children(t, walk.cam ? walk.place(pose) : Place{}, f, walk, all);
    t.clear_changes();
}

// Reaches every element in drawing order without placing anything, for what takes a press.
UiSystem::Walk UiSystem::reach() {
    Walk walk;
    walk.pass = ++passes_;
    for (Canvas* canvas : roots_) {
        if (RectTransform* root = rect_of(canvas->game_object())) walk.visit(*root);
        walk.visit_tree(canvas->transform());
    }
    return walk;
}

// What can take a press, in drawing order, so the last one hit is the one on top: the enabled
// ones the last pass reached, after the last modal window it met.
void UiSystem::gather_targets(World& world, const Walk& walk) {
    auto reached = [&walk](const GameObject& o, uint32_t& order) {
        RectTransform* rt = rect_of(o);
        if (!rt || !rt->visited_in(walk.pass)) return static_cast<RectTransform*>(nullptr);
        if (walk.modal && rt->visit_order() < walk.modal_order) return static_cast<RectTransform*>(nullptr);
        order = rt->visit_order();
        return rt;
    };
    buttons_.clear();
    for (const Ref<Button>& b : Button::enabled_buttons(world)) {
        uint32_t order = 0;
        if (RectTransform* rt = reached(b->game_object(), order)) buttons_.push_back({order, b.get(), rt});
    }
    scrolls_.clear();
    for (const Ref<ScrollView>& s : ScrollView::enabled_scroll_views(world)) {
        uint32_t order = 0;
        if (RectTransform* rt = reached(s->game_object(), order)) scrolls_.push_back({order, s.get(), rt});
    }
    auto by_order = [](const auto& a, const auto& b) { return a.order < b.order; };
    std::sort(buttons_.begin(), buttons_.end(), by_order);
    std::sort(scrolls_.begin(), scrolls_.end(), by_order);
}

void UiSystem::update(World& world) {
    const bool unseen_world = unseen(world);
    gather_canvases(world);
    lay_out(world, unseen_world);
    // Only a press asks what lies on top, and only a scroll view glides: with neither, no walk.
    const bool reach_needed = pointer_.down || !ScrollView::enabled_scroll_views(world).empty();
    const Walk walk = reach_needed ? reach() : Walk{};
    if (reach_needed) {
        gather_targets(world, walk);
    } else {
        buttons_.clear();
        scrolls_.clear();
    }
    press_taken_ = false;
    Vec2 p = pointer_.position;
    auto layout_point = [p](ScrollView& s) { return rect_of(s.game_object())->screen_to_layout(p); };
    float dt = world.time().unscaled_delta_time();
    bool changed = false;  // by a click's handlers or a moved scroll content

    if (pointer_.down) {
        pressed_button_ = nullptr;
        pressed_scroll_ = nullptr;
        for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
            if (hit(it->rect, p)) {
                if (it->part->interactable) pressed_button_ = it->part;
                break;  // the topmost button takes the press, even a disabled one
            }
        for (auto it = scrolls_.rbegin(); it != scrolls_.rend(); ++it)
            if (hit(it->rect, p)) {
                pressed_scroll_ = it->part;
                break;
            }
        if (pressed_button_) pressed_button_->pressed_ = true;
        if (pressed_scroll_) pressed_scroll_->begin_press(layout_point(*pressed_scroll_));
        // A disabled button holds a press as an enabled one does.
        press_taken_ = walk.modal || pressed_scroll_ ||
                       std::any_of(buttons_.begin(), buttons_.end(),
                                   [p](const Target<Button>& b) { return hit(b.rect, p); });
    } else if (pointer_.held && pressed_scroll_) {
        const uint64_t moves = pressed_scroll_->moves();
        const bool dragging = pressed_scroll_->drag_to(layout_point(*pressed_scroll_), dt);
        changed = pressed_scroll_->moves() != moves;
        if (dragging && pressed_button_) {
            pressed_button_->pressed_ = false;  // a drag is not a click
            pressed_button_ = nullptr;
        }
    }
    if (pointer_.up) {
        if (pressed_scroll_) pressed_scroll_->release();
        if (Button* b = pressed_button_.get()) {
            b->pressed_ = false;
            if (b->interactable && b->is_active_and_enabled() && hit(rect_of(b->game_object()), p)) {
                changed = true;
                b->click();
            }
        }
        pressed_button_ = nullptr;
        pressed_scroll_ = nullptr;
    }
    for (const Target<ScrollView>& s : scrolls_) {
        const uint64_t moves = s.part->moves();
        s.part->glide(dt);
        changed = changed || s.part->moves() != moves;
    }
    // Pressing, holding and releasing change no rect; only a click's handlers or a moved content do.
    if (changed) {
        gather_canvases(world);
        lay_out(world, unseen_world);
    }
    pointer_.down = pointer_.up = false;
}

void UiSystem::draw_tree(Transform& t, DrawContext& ctx) {
    GameObject& o = t.game_object();
    if (!o.active_self()) return;
    if (RectTransform* rt = rect_of(o)) {
        Color tint;
        if (Button* b = enabled<Button>(o))
            tint = !b->interactable ? b->disabled_tint : b->pressed() ? b->pressed_tint : Color{};
        for (Graphic* g : rt->graphics()) {
            if (!g->is_active_and_enabled()) continue;
            g->state_tint = tint;
            g->draw(ctx, rt->screen_rect(), rt->screen_scale());
        }
    }
    for (Transform* child : t.children()) draw_tree(*child, ctx);
}

void UiSystem::draw(World& world, DrawContext& ctx) {
    layout(world);
    for (Canvas* c : roots_) draw_tree(c->transform(), ctx);
}

}  // namespace bh
