#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace bh {

namespace {

template <class T>
T* enabled(const GameObject& o) {
    T* c = o.get_component<T>();
    return c && c->is_active_and_enabled() ? c : nullptr;
}

Camera* camera_for(World& world) {
    return Camera::main(world);
}

// Canvases in drawing order: world canvases under screen canvases, each by sort order.
// Ties keep the order in which the objects were made, persistent ones first, as a walk of the
// scenes would meet them.
std::vector<Canvas*> canvases(World& world) {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : Canvas::enabled_canvases(world)) out.push_back(c.get());
    Scene* persistent = &world.persistent_scene();
    std::sort(out.begin(), out.end(), [persistent](Canvas* a, Canvas* b) {
        auto key = [persistent](Canvas* c) {
            const GameObject& o = c->game_object();
            return std::tuple(c->mode == CanvasMode::Screen ? 1 : 0, c->sort_order,
                              &o.scene() == persistent ? 0 : 1, o.id());
        };
        return key(a) < key(b);
    });
    return out;
}

struct Frame {
    Rect rect;
    Vec2 origin;
    float scale;
};

void lay_out_children(Transform& parent, const Frame& f, Camera* cam) {
    const bool grids = GridLayoutGroup::any_enabled(parent.game_object().world());
    GridLayoutGroup* grid = grids ? enabled<GridLayoutGroup>(parent.game_object()) : nullptr;
    int count = 0;
    if (grid)
        for (Transform* c : parent.children())
            if (c->game_object().active_self() && c->game_object().get_component<RectTransform>()) ++count;
    int index = 0;
    for (Transform* child : parent.children()) {
        GameObject& o = child->game_object();
        if (!o.active_self()) continue;
        RectTransform* rt = o.get_component<RectTransform>();
        if (!rt) {
            lay_out_children(*child, f, cam);  // a plain object passes its parent's rect on
            continue;
        }
        if (GridLayoutGroup* own = grids ? enabled<GridLayoutGroup>(o) : nullptr; own && own->fit_content) {
            int n = 0;
            for (Transform* c : child->children())
                if (c->game_object().active_self() && c->game_object().get_component<RectTransform>()) ++n;
            Rect probe = rt->compute(f.rect);
            rt->size_delta = own->preferred_size(n, probe.w);
        }
        Rect r = grid ? grid->cell_rect(index++, count, f.rect) : rt->compute(f.rect);
        Vec2 p{r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
        float s = child->local_scale().x;
        Frame mine{r, f.origin + p * (f.scale * (1 - s)), f.scale * s};
        rt->set_layout(r, mine.origin, mine.scale);
        if (cam) {
            Vec3 w = cam->screen_to_world(f.origin + p * f.scale);
            child->set_position({w.x, w.y, child->position().z});
        }
        lay_out_children(*child, mine, cam);
    }
}

void draw_tree(Transform& t, DrawContext& ctx) {
    GameObject& o = t.game_object();
    if (!o.active_self()) return;
    if (RectTransform* rt = o.get_component<RectTransform>()) {
        Color tint;
        if (Button* b = enabled<Button>(o))
            tint = !b->interactable ? b->disabled_tint : b->pressed() ? b->pressed_tint : Color{};
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->is_active_and_enabled()) continue;
            g->state_tint = tint;
            g->draw(ctx, rt->screen_rect(), rt->screen_scale());
        }
    }
    for (Transform* child : t.children()) draw_tree(*child, ctx);
}

// What can take a press, in drawing order, so the last one hit is the one on top. A shown modal
// window hides everything drawn before it.
struct Targets {
    std::vector<Button*> buttons;
    std::vector<ScrollView*> scrolls;
    bool modal = false;
};

void collect(Transform& t, Targets& out) {
    GameObject& o = t.game_object();
    if (!o.active_self()) return;
    if (RectTransform* rt = o.get_component<RectTransform>()) {
        if (rt->modal) {
            out.buttons.clear();
            out.scrolls.clear();
            out.modal = true;
        }
        if (Button* b = enabled<Button>(o)) out.buttons.push_back(b);
        if (ScrollView* s = enabled<ScrollView>(o)) out.scrolls.push_back(s);
    }
    for (Transform* c : t.children()) collect(*c, out);
}

bool hit(const Component& c, Vec2 p) {
    RectTransform* rt = c.game_object().get_component<RectTransform>();
    return rt && rt->screen_rect().contains(p);
}

// A disabled button holds a press as an enabled one does.
bool any_hit(const std::vector<Button*>& buttons, Vec2 p) {
    return std::any_of(buttons.begin(), buttons.end(), [p](Button* b) { return hit(*b, p); });
}

}  // namespace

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

void UiSystem::layout(World& world) {
    lay_out(canvases(world), world);
}

void UiSystem::lay_out(const std::vector<Canvas*>& roots, World& world) {
    Camera* cam = camera_for(world);
    for (Canvas* canvas : roots) {
        Transform& t = canvas->transform();
        RectTransform* root = canvas->get_component<RectTransform>();
        Frame f{{0, 0, static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)}, {0, 0}, 1};
        if (canvas->mode == CanvasMode::World) {
            if (!cam) continue;  // nowhere to place it
            Vec2 size = root ? root->size_delta : Vec2{100, 100};
            Vec2 pivot = root ? root->pivot : Vec2{0.5f, 0.5f};
            f.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
            f.origin = cam->world_to_screen(t.position());
            f.scale = canvas->world_units_per_pixel * t.lossy_scale().x * cam->pixels_per_unit();
        }
        if (root) root->set_layout(f.rect, f.origin, f.scale);
        lay_out_children(t, f, cam);
    }
}

void UiSystem::update(World& world) {
    const std::vector<Canvas*> roots = canvases(world);
    lay_out(roots, world);
    press_taken_ = false;
    Targets targets;
    for (Canvas* c : roots) collect(c->transform(), targets);
    const std::vector<Button*>& buttons = targets.buttons;
    const std::vector<ScrollView*>& scrolls = targets.scrolls;
    Vec2 p = pointer_.position;
    auto layout_point = [p](ScrollView& s) {
        RectTransform* rt = s.game_object().get_component<RectTransform>();
        return rt->screen_to_layout(p);
    };
    float dt = world.time().unscaled_delta_time();

    if (pointer_.down) {
        pressed_button_ = nullptr;
        pressed_scroll_ = nullptr;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (hit(**it, p)) {
                if ((*it)->interactable) pressed_button_ = *it;
                break;  // the topmost button takes the press, even a disabled one
            }
        for (auto it = scrolls.rbegin(); it != scrolls.rend(); ++it)
            if (hit(**it, p)) {
                pressed_scroll_ = *it;
                break;
            }
        if (pressed_button_) pressed_button_->pressed_ = true;
        if (pressed_scroll_) pressed_scroll_->begin_press(layout_point(*pressed_scroll_));
        press_taken_ = targets.modal || pressed_scroll_ || any_hit(buttons, p);
    } else if (pointer_.held && pressed_scroll_) {
        if (pressed_scroll_->drag_to(layout_point(*pressed_scroll_), dt) && pressed_button_) {
            pressed_button_->pressed_ = false;  // a drag is not a click
            pressed_button_ = nullptr;
        }
    }
    if (pointer_.up) {
        if (pressed_scroll_) pressed_scroll_->release();
        if (Button* b = pressed_button_.get()) {
            b->pressed_ = false;
            if (b->interactable && b->is_active_and_enabled() && hit(*b, p)) b->click();
        }
        pressed_button_ = nullptr;
        pressed_scroll_ = nullptr;
    }
    for (ScrollView* s : scrolls) s->glide(dt);
    layout(world);
    pointer_.down = pointer_.up = false;
}

void UiSystem::draw(World& world, DrawContext& ctx) {
    layout(world);
    for (Canvas* c : canvases(world)) draw_tree(c->transform(), ctx);
}

}  // namespace bh
