// A workbench scene that exercises every backend at once: bodies falling onto a ground, a trigger
// zone, a button, a text in Korean and English, a sound, SVG sprites and an animator trigger.
#include <string>

#include "content/Art.h"
#include "content/sounds/SoundLibrary.h"
#include "game/common/Names.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

/// A sprite of the art at a point of the world: `ppu` art pixels to a unit, pivoted at `pivot`.
struct SpriteDef {
    const char* name = "";
    const char* art = "";
    // Art pixels to a world unit, so a larger value draws the same art smaller: 160 pixels span 1
    // unit at 160 and 2 units at 80.
    float ppu = 100;
    bh::Vec3 at{};
    // Higher layers are drawn over lower ones: the sky is at -10, the ground tiles at -5, the
    // column and rocks at the default 0, the bat at 2 and the coins at 3.
    int layer = 0;
    bh::Vec2 pivot{0.5f, 0.5f};
};

bh::GameObject& sprite_object(bh::World& w, const SpriteDef& def) {
    auto& o = w.create_object(def.name);
    o.transform().set_position(def.at);
    auto& r = o.add_component<bh::SpriteRenderer>(bh::make_sprite(art_path(def.art), def.ppu, def.pivot));
    r.sorting_layer = def.layer;
    return o;
}

// Counts what falls through it and tells the bat to flap harder.
class TriggerZone : public bh::Component {
  public:
    // Set only once the status text exists, later than the zone itself; the null check in
    // on_trigger_enter covers the time before.
    bh::Text* label = nullptr;
    bh::Animator* bat = nullptr;
    // Counts entries, not bodies: one that bounces out and falls back in counts again. Rocks and
    // coins both count, as the handler does not look at the collider.
    int entered = 0;
    void on_trigger_enter(bh::Collider&) override {
        ++entered;
        if (label) label->text = "Trigger zone: " + std::to_string(entered);
        if (bat) bat->set_trigger("flap");
    }
};

// Drops a rock every half second, so the ground fills up.
class Dropper : public bh::Component {
  public:
    int count = 0;
    void on_enable() override { start_routine(drop()); }
    // Waits before each drop, so the first rock falls after 0.5 s and the 24th after about 12 s,
    // when the routine ends. The count lives in the component and is raised by spawn_rock, so
    // enabling it again does not begin a new 24.
    bh::Routine drop() {
        while (count < 24) {
            co_await bh::wait_seconds(0.5f);
            // The ground's box spans x from -10 to 10, so a rock from this range has ground under
            // it. The trigger zone spans only -2 to 2, so some rocks fall past it uncounted.
            spawn_rock(world().random().range_float(-5.5f, 5.5f));
        }
    }
    void spawn_rock(float x) {
        auto& rock = sprite_object(world(), {.name = "Rock", .art = "rock", .ppu = 160, .at = {x, 7.0f, 0}});
        rock.add_component<bh::Rigidbody2D>();
        rock.add_component<bh::BoxCollider2D>(bh::Vec2{0.55f, 0.4f});
        ++count;
    }
};

// The anchor doubles as the pivot, so `pos` is the offset between the same point of the element
// and of its parent. The drop button, at anchor {1, 0} with x -32 and width 256, covers x 992 to
// 1248 of the 1280-wide canvas. Adds the RectTransform itself, so call it once for an object.
bh::RectTransform& ui_rect(bh::GameObject& o, bh::Vec2 anchor, bh::Vec2 pos, bh::Vec2 size) {
    auto& rt = o.add_component<bh::RectTransform>();
    rt.set_anchors(anchor);
    rt.set_pivot(anchor);
    rt.set_anchored_position(pos);
    rt.set_size_delta(size);
    return rt;
}

}  // namespace

void build_sandbox_scene(bh::World& world) {
    auto& cam = world.create_object("Main Camera");
    cam.transform().set_position({0, 2.5f, -10});
    cam.add_component<bh::Camera>().orthographic_size = 5;

    sprite_object(world, {.name = "Sky", .art = "sky", .ppu = 72, .at = {0, 2.5f, 0}, .layer = -10});
    auto& ground = world.create_object("Ground");
    ground.set_tag(game_common::tag::Ground);
    ground.transform().set_position({0, -1.5f, 0});
    ground.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{bh::BodyType::Static});
    // One unit high and centred on y -1.5, the box has its top at -1. The tiles hang from that
    // height by their top edge and the column stands on it, so the three must move together.
    ground.add_component<bh::BoxCollider2D>(bh::Vec2{20, 1});
    for (int i = -4; i <= 4; ++i) {
        auto& tile = sprite_object(world, {.name = "GroundTile",
                                           .art = "ground",
                                           .ppu = 128,
                                           .at = {i * 2.0f, -1.0f, 0},
                                           .layer = -5,
                                           .pivot = {0.5f, 1.0f}});
        tile.transform().set_parent(&ground.transform());
    }
    sprite_object(world,
                  {.name = "Column", .art = "column", .ppu = 84, .at = {-7, -1, 0}, .pivot = {0.5f, 0}});

    auto& bat = sprite_object(
        world, {.name = "Bat", .art = "monster_wing", .ppu = 80, .at = {3, 4.5f, 0}, .layer = 2});
    auto& anim = bat.add_component<bh::Animator>();
    bh::Clip hover;
    hover.loop = true;
    // The second tween ends where the first began, so the 1.2 s loop repeats without a jump.
    hover.tweens = {bh::Tween::position({0, 0, 0}, {0, 0.4f, 0}, 0, 0.6f, bh::Ease::InOut),
                    bh::Tween::position({0, 0.4f, 0}, {0, 0, 0}, 0.6f, 0.6f, bh::Ease::InOut)};
    anim.add_clip("wing", hover);
    bh::Clip flap;
    // The turn and the stretch both come back to rest at 0.3 s (0.1 + 0.2 and 0.15 + 0.15), so a
    // flap does not leave the bat tilted or enlarged.
    flap.tweens = {bh::Tween::rotation(0, 15, 0, 0.1f), bh::Tween::rotation(15, 0, 0.1f, 0.2f),
                   bh::Tween::scale({1, 1, 1}, {1.2f, 1.2f, 1}, 0, 0.15f),
                   bh::Tween::scale({1.2f, 1.2f, 1}, {1, 1, 1}, 0.15f, 0.15f)};
    anim.add_clip("flap", flap);

    auto& zone = world.create_object("TriggerZone");
    zone.transform().set_position({0, 2.0f, 0});
    zone.add_component<bh::BoxCollider2D>(bh::Vec2{4, 0.5f}).set_trigger(true);
    auto& band = zone.add_component<bh::LineRenderer>();
    // Draws the collider, which has no picture of its own: 4 wide and 0.5 high around y 2. A
    // change of the zone's size or place has to be made here too.
    band.points = {bh::Vec3{-2, 2, 0}, bh::Vec3{2, 2, 0}};
    band.width = 0.5f;
    band.color = {1, 0.9f, 0.2f, 0.35f};
    auto& counter = zone.add_component<TriggerZone>();
    counter.bat = &anim;

    world.create_object("Dropper").add_component<Dropper>();

    auto& canvas = world.create_object("Canvas");
    canvas.add_component<bh::Canvas>();
    ui_rect(canvas, {0, 0}, {0, 0}, {1280, 720});
    auto& title = world.create_object("Title", &canvas.transform());
    ui_rect(title, {0.5f, 0}, {0, 24}, {1000, 60});
    auto& tt = title.add_component<bh::Text>("활 쏘기 연습장 · Bowhold sandbox", 44);
    tt.alignment = bh::TextAnchor::UpperCenter;
    tt.color = {0.15f, 0.12f, 0.25f};
    auto& status = world.create_object("Status", &canvas.transform());
    ui_rect(status, {0, 0}, {32, 100}, {500, 40});
    auto& st = status.add_component<bh::Text>("Trigger zone: 0", 28);
    st.color = {0.15f, 0.12f, 0.25f};
    counter.label = &st;

    auto& sound = world.create_object("Speaker");
    auto& speaker = sound.add_component<bh::AudioSource>();
    auto clips = render_sound_library();
    speaker.clip = clips["getcoin"];
    // Copied out because the map of clips ends with this function, while the click handler runs
    // later and needs the clip then.
    bh::AudioClip rock_clip = clips["rock"];

    auto& button = world.create_object("DropButton", &canvas.transform());
    ui_rect(button, {1, 0}, {-32, 96}, {256, 96});
    button.add_component<bh::Image>().sprite = bh::make_sprite(art_path("button"));
    auto& label = world.create_object("Label", &button.transform());
    ui_rect(label, {0.5f, 0.5f}, {0, -6}, {240, 60}).set_pivot({0.5f, 0.5f});
    auto& lt = label.add_component<bh::Text>("동전 · Coin", 30);
    lt.alignment = bh::TextAnchor::MiddleCenter;
    lt.color = {1, 1, 1};
    bh::World* w = &world;
    // The handler does not own the world or the speaker, so both must outlast the button. The
    // knock is passed to play_one_shot, which leaves speaker.clip as the coin sound for the next
    // click.
    button.add_component<bh::Button>().add_listener([w, &speaker, rock_clip] {
        auto& coin = sprite_object(*w, {.name = "Coin",
                                        .art = "coin",
                                        .ppu = 160,
                                        .at = {w->random().range_float(-3, 3), 7, 0},
                                        .layer = 3});
        coin.add_component<bh::Rigidbody2D>().set_angular_velocity(w->random().range_float(-360, 360));
        coin.add_component<bh::CircleCollider2D>(0.2f);
        speaker.play();
        speaker.play_one_shot(rock_clip, 0.5f);
    });
    anim.set_trigger("wing");
}

}  // namespace content
