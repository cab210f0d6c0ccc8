#include "content/templates/Templates.h"

#include <string>

#include "content/Art.h"
#include "content/Clips.h"
#include "content/Layers.h"
#include "content/templates/UiBits.h"
#include "content/views/AimArc.h"
#include "content/views/AlarmFit.h"
#include "content/views/CrowdBar.h"
#include "content/views/FlameLook.h"
#include "content/views/FloatingTextLook.h"
#include "content/views/GaugeLook.h"
#include "content/views/PlayOnEnable.h"
#include "content/views/RiseAndFade.h"
#include "content/views/SoundOnEnable.h"
#include "content/views/TriggerMirror.h"
#include "game/battle/self_destoyed.h"
#include "game/combat/BowCharacter.h"
#include "game/combat/CoinScript.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/ThunderEffect.h"
#include "game/combat/arrowScript.h"
#include "game/combat/bombarrow_effect.h"
#include "game/combat/diamondarrow_Script.h"
#include "game/combat/firearroweffect.h"
#include "game/common/BowType.h"
#include "game/common/Names.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Translate.h"
#include "platform/ui/Canvas.h"

namespace content {

bh::GameObject& child(bh::GameObject& parent, const std::string& name, bh::Vec3 local) {
    auto& o = parent.world().create_object(name, &parent.transform());
    o.transform().set_local_position(local);
    return o;
}

bh::SpriteRenderer& add_sprite(bh::GameObject& o, bh::SpriteRef s, int layer, int order) {
    auto& r = o.add_component<bh::SpriteRenderer>(std::move(s));
    r.sorting_layer = layer;
    r.order_in_layer = order;
    return r;
}

namespace {

/// Sorting layers of the world, back to front.
namespace sort {
constexpr int monster = 3;
constexpr int archer = 5;
constexpr int arrow = 6;
constexpr int coin = 7;
}  // namespace sort

/// Arrows fall as the world pulls them; the aim guide draws its arc with the same pull.
constexpr float kArrowGravityScale = 1.0f;

void self_remove(bh::GameObject& o, float seconds) {
    o.add_component<self_destoyed>().time = seconds;
}

/// A bar in a world canvas: frame, and a fill cropped from the left. Returns the fill.
bh::Image& world_bar(bh::GameObject& parent, bh::Vec3 local, float screen_width,
                     const std::string& fill_art) {
    auto& canvas_obj = child(parent, "HPBar", local);
    auto& canvas = canvas_obj.add_component<bh::Canvas>();
    canvas.set_mode(bh::CanvasMode::World);
    // 128 canvas pixels of the frame shown `screen_width` reference pixels wide.
    canvas.world_units_per_pixel = screen_width / 128.0f / kScreenPixelsPerUnit;
    auto& root = canvas_obj.add_component<bh::RectTransform>();
    root.set_size_delta({128, 20});
    add_image(ui_fill(canvas_obj, "Frame"), "hpbar_frame");
    auto& fill_obj =
        ui_child(canvas_obj, {.name = "Fill", .pivot = {0, 0}, .pos = {4, 4}, .size = {120, 12}});
    auto& fill = add_image(fill_obj, fill_art);
    fill.fill_method = bh::FillMethod::Horizontal;
    fill.fill_origin = bh::FillOrigin::Left;
    return fill;
}

}  // namespace

// --- the archer ---------------------------------------------------------------------------------

bh::Template archer_template() {
    return {
        "Archer", [](bh::GameObject& root) {
            root.set_tag(game_common::tag::Player);
            root.set_layer(layer::Player);
            bh::Rigidbody2DDef def;
            def.mass = 2.5f;  // the tap-to-start push of 400 makes a hop of about half a unit
            def.fixed_rotation = true;
            auto& rb = root.add_component<bh::Rigidbody2D>(def);
            auto& box = root.add_component<bh::BoxCollider2D>(bh::Vec2{0.8f, 2.0f});
            box.set_offset({0, 1.0f});
            box.set_friction(1.0f);

            const bh::Vec2 body_size{96, 128}, body_pivot{48, 128};
            auto& body = child(root, "Body");
            add_sprite(body, art_sprite("archer_body", body_size, body_pivot), sort::archer, 0);

            // The bow turns about the mount in front of the chest.
            auto& bow = child(root, "Bow", art_offset({66, 84}, body_pivot));
            auto& bow_img = child(bow, "BowImage");
            auto& bow_ren = add_sprite(bow_img, art_sprite("bow_0", {48, 96}, {27, 48}), sort::archer, 2);
            const bh::Vec3 nock = art_offset({10.5f, 48}, {27, 48});
            auto& nocked = child(bow, "NockedArrow", {nock.x + 42.0f / kScreenPixelsPerUnit, 0, 0});
            auto& arrow_ren = add_sprite(nocked, art_sprite("arrow_0", {96, 24}, {48, 12}), sort::archer, 3);
            // The hand is drawn back by up to one unit of its parent's x; a short parent scale
            // keeps that pull on the string, within the bow's reach.
            constexpr float kDrawScale = 0.4f;
            auto& hand_anchor = child(bow, "HandAnchor", nock);
            hand_anchor.transform().set_local_scale({kDrawScale, kDrawScale, 1});
            auto& hand = child(hand_anchor, "Hand");
            hand.transform().set_local_scale({1 / kDrawScale, 1 / kDrawScale, 1});
            add_sprite(hand, art_sprite("archer_hand", {24, 24}, {12, 12}), sort::archer, 4);
            hand.set_active(false);

            // The guide: the arc the arrow would fly if let go now, shown while a drag lasts.
            auto& guide = child(bow, "TargetLine");
            auto& arc = guide.add_component<AimArc>();
            arc.from = &bow_img;
            arc.gravity_scale = kArrowGravityScale;
            for (int i = 0; i < arc.shape.max_dots; ++i) {
                auto& dot = child(guide, "Dot" + std::to_string(i));
                arc.dots.emplace_back(
                    &add_sprite(dot, art_sprite("aim_dot", {16, 16}, {8, 8}), sort::archer, 1));
            }
            guide.set_active(false);

            // The charge gauge has a place of its own beside the archer's head, in the open sky:
            // clear of the column's HP bar below and of the HUD's board above.
            auto& gauge = child(root, "Gauge", {1.9f, 1.5f, 0});
            auto& canvas = gauge.add_component<bh::Canvas>();
            canvas.set_mode(bh::CanvasMode::World);
            canvas.world_units_per_pixel = 0.75f / kScreenPixelsPerUnit;
            gauge.add_component<bh::RectTransform>().set_size_delta({160, 32});
            add_image(ui_fill(gauge, "Frame"), "gauge_frame");
            const UiDef fill_rect{.name = "Fill", .pivot = {0, 0}, .pos = {8, 8}, .size = {144, 16}};
            auto& fill = add_image(ui_child(gauge, fill_rect), "gauge_fill");
            fill.fill_method = bh::FillMethod::Horizontal;
            fill.set_fill_amount(0);
            auto& flash_rect =
                ui_child(gauge, {.name = "Flash", .pivot = {0, 0}, .pos = {8, 8}, .size = {144, 16}});
            auto& flash = add_image(flash_rect, "", {1, 1, 1, 0});
            add_shadowed_text(ui_child(gauge, {.name = "Label",
                                               .anchor_max = {1, 0},
                                               .pivot = {0.5f, 1},
                                               .pos = {0, -2},
                                               .size = {0, 30}}),
                              {.text = bh::tr("POWER"),
                               .size = 24,
                               .colour = colour::dark_red,
                               .offset = 2,
                               .shadow = colour::light_shadow});
            auto& look = gauge.add_component<GaugeLook>();
            look.fill = &fill;
            look.flash = &flash;

            auto& bc = root.add_component<BowCharacter>();
            bc.gagebar_image = &fill;
            bc.bowTrans = &bow;
            bc.bowImgObj = &bow_img;
            bc.bow_targetline = &guide;
            bc.hand = &hand;
            bc.bowspriteren = &bow_ren;
            bc.arrowspriteren = &arrow_ren;
            bc.rigid = &rb;
        }};
}

// --- arrows -------------------------------------------------------------------------------------

namespace {

using game_common::BowType;
using game_common::is_bow;

/// The area effect of the fire, bomb and thunder arrows: a child at the arrowhead on the arrows'
/// layer with its own circle trigger, riding on the arrow's body. Null for the other bows.
/// Built before the arrow's own tip collider, so that when both first touch a monster in the same
/// step the area lists it before the tip's hit sets the blast off.
bh::GameObject* effect_area(bh::GameObject& root, int bowNum) {
    if (!is_bow(bowNum, BowType::firebow) && !is_bow(bowNum, BowType::bombbow) &&
        !is_bow(bowNum, BowType::thunderbow))
        return nullptr;
    auto& area = child(root, "EffectArea", {0.45f, 0, 0});
    area.set_layer(layer::Arrow);
    // Radii in world units (a slime is 1.3 wide): the fire licks its neighbours, the bomb's
    // blast takes in a small crowd, the lightning strikes close around its point.
    const float radius = is_bow(bowNum, BowType::firebow)   ? 1.5f
                         : is_bow(bowNum, BowType::bombbow) ? 1.6f
                                                            : 1.3f;
    area.add_component<bh::CircleCollider2D>(radius).set_trigger(true);
    return &area;
}

/// Puts the effect of the bow on its area, aimed at the arrow, with the values the game is tuned to.
void add_effect(bh::GameObject& area, int bowNum, arrowScript& arrow) {
    if (is_bow(bowNum, BowType::firebow)) {
        auto& fire = area.add_component<firearroweffect>();
        fire.arrowscript = &arrow;
        fire.damageinterval = 0.05f;  // a burn every third frame of the flight
        fire.damage_percent = 0.5f;   // it does not pierce: its burn must beat the Black Bow in a crowd
        auto& flame = child(area, "Flame", {-0.1f, -0.15f, 0});
        add_sprite(flame, art_sprite("fire", {128, 160}, {64, 150}, 0.35f), sort::arrow, 1);
        flame.add_component<FlameLook>().arrow = &arrow;
    } else if (is_bow(bowNum, BowType::bombbow)) {
        auto& bomb = area.add_component<bombarrow_effect>();
        bomb.arrowscript = &arrow;
        bomb.damage_percent = 1.0;
    } else {
        auto& thunder = area.add_component<ThunderEffect>();
        thunder.arrowscript = &arrow;
        thunder.damage_percent = 1.5;
    }
}

}  // namespace

bh::Template arrow_template(int bowNum) {
    return {"Arrow" + std::to_string(bowNum),
            [bowNum](bh::GameObject& root) {
                root.set_tag(game_common::tag::Arrow);
                root.set_layer(layer::Arrow);
                bh::Rigidbody2DDef def;
                def.mass = 0.1f;
                def.bullet = true;
                def.gravity_scale = kArrowGravityScale;
                def.fixed_rotation = true;  // the arrow's script points it along its flight
                auto& rb = root.add_component<bh::Rigidbody2D>(def);
                bh::GameObject* area = effect_area(root, bowNum);
                // The point of the arrow does the hitting.
                auto& tip = root.add_component<bh::BoxCollider2D>(bh::Vec2{0.36f, 0.14f});
                tip.set_offset({0.42f, 0});
                tip.set_trigger(true);
                auto& sprite = child(root, "Sprite");
                add_sprite(sprite, art_sprite("arrow_" + std::to_string(bowNum), {96, 24}, {48, 12}, 0.75f),
                           sort::arrow);
                if (is_bow(bowNum, BowType::blackbow)) {  // the piercing arrow
                    auto& d = root.add_component<diamondarrow_Script>();
                    d.coll = &tip;
                    d.rigid = &rb;
                    d._trans = &root;
                    d.damageMultiplier = 1.0;
                } else {
                    auto& a = root.add_component<arrowScript>();
                    a.coll = &tip;
                    a.rigid = &rb;
                    a._trans = &root;
                    a.arrowNum = bowNum;
                    if (area) add_effect(*area, bowNum, a);
                }
                // Arrows in the ground (or lost off screen) clear away; one stuck in a monster
                // goes with the monster first.
                self_remove(root, 5.0f);
            },
            bh::Reuse::Pooled};
}

// --- monsters -----------------------------------------------------------------------------------

namespace {

/// How a monster kind looks and fights; the HP and EXP come from the tables.
struct MonsterLook {
    const char* name = "";
    const char* art = "";
    bh::Vec2 size{}, pivot{};  // the art's pixel size and its pivot in pixels
    bool flies = false;
    AttackType attack = AttackType::butt;
    float interval = 1, range = 1, speed = 1;
    bh::Vec2 body_size{};     // the "Enemy" trigger, world units
    float body_centre_y = 0;  // above the pivot
    float bar_y = 0;          // HP bar above the pivot
};

/// Fliers keep their body this far above their path, so one at height 0 still clears the ground.
constexpr float kLift = 0.7f;

MonsterLook look_of(MonsterKind k) {
    switch (k) {
        case MonsterKind::walk:
            return {.name = "Slime",
                    .art = "monster_walk",
                    .size = {96, 80},
                    .pivot = {48, 78},
                    .attack = AttackType::butt,
                    .interval = 1.2f,
                    .range = 1.9f,
                    .speed = 1.3f,
                    .body_size = {1.3f, 1.1f},
                    .body_centre_y = 0.6f,
                    .bar_y = 1.6f};
        case MonsterKind::wing:
            return {.name = "Bat",
                    .art = "monster_wing",
                    .size = {80, 64},
                    .pivot = {40, 32},
                    .flies = true,
                    .attack = AttackType::butt,
                    .interval = 1.0f,
                    .range = 1.8f,
                    .speed = 1.6f,
                    .body_size = {1.0f, 0.8f},
                    .body_centre_y = kLift,
                    .bar_y = kLift + 0.9f};
        case MonsterKind::onewing:
            return {.name = "Bird",
                    .art = "monster_onewing",
                    .size = {88, 64},
                    .pivot = {44, 32},
                    .flies = true,
                    .attack = AttackType::butt,
                    .interval = 0.9f,
                    .range = 1.8f,
                    .speed = 2.0f,
                    .body_size = {1.2f, 0.8f},
                    .body_centre_y = kLift,
                    .bar_y = kLift + 0.9f};
        case MonsterKind::humanwalk:
            return {.name = "Soldier",
                    .art = "monster_humanwalk",
                    .size = {96, 128},
                    .pivot = {48, 128},
                    .attack = AttackType::sworddown,
                    .interval = 1.5f,
                    .range = 2.1f,
                    .speed = 1.0f,
                    .body_size = {1.1f, 1.9f},
                    .body_centre_y = 1.0f,
                    .bar_y = 2.45f};
        case MonsterKind::yetiwalk:
            return {.name = "Yeti",
                    .art = "monster_yetiwalk",
                    .size = {144, 144},
                    .pivot = {72, 144},
                    .attack = AttackType::butt,
                    .interval = 1.8f,
                    .range = 2.3f,
                    .speed = 0.8f,
                    .body_size = {2.0f, 2.0f},
                    .body_centre_y = 1.1f,
                    .bar_y = 2.7f};
    }
    return look_of(MonsterKind::walk);
}

bh::Clip move_clip(MonsterKind k) {
    switch (k) {
        case MonsterKind::walk:
            return clips::walk();
        case MonsterKind::wing:
            return clips::wing();
        case MonsterKind::onewing:
            return clips::onewing();
        case MonsterKind::humanwalk:
            return clips::humanwalk();
        case MonsterKind::yetiwalk:
            return clips::yetiwalk();
    }
    return clips::walk();
}

/// A limb that follows the body animator's triggers with its own clips.
bh::Animator& limb_animator(bh::GameObject& limb, bh::Animator& body) {
    auto& a = limb.add_component<bh::Animator>();
    a.picture_only = true;
    limb.add_component<TriggerMirror>().source = &body;
    return a;
}

/// The later stages' breed of each kind: a name and a tint over the kind's own art.
struct Breed {
    const char* name;
    bh::Color tint;
};

Breed later_breed(MonsterKind k) {
    switch (k) {
        case MonsterKind::walk:
            return {"Ember Slime", bh::Color(1.0f, 0.55f, 0.45f)};
        case MonsterKind::wing:
            return {"Dusk Bat", bh::Color(0.7f, 0.6f, 1.0f)};
        case MonsterKind::onewing:
            return {"Sun Bird", bh::Color(1.0f, 0.85f, 0.45f)};
        case MonsterKind::humanwalk:
            return {"Shade Soldier", bh::Color(0.6f, 0.62f, 0.8f)};
        case MonsterKind::yetiwalk:
            return {"Frost Yeti", bh::Color(0.7f, 0.9f, 1.0f)};
    }
    return {"", bh::Color(1, 1, 1)};
}

bh::Template monster_template(MonsterKind kind, const Breed& breed) {
    const MonsterLook look = look_of(kind);
    const bh::Color tint = breed.tint;
    return {
        breed.name,
        [kind, look, tint](bh::GameObject& root) {
            auto tinted = [&tint](bh::GameObject & o, bh::SpriteRef sprite, int layer, int order) -> auto& {
                auto& r = add_sprite(o, std::move(sprite), layer, order);
                r.color = tint;
                return r;
            };
            root.set_tag(game_common::tag::Enemy);
            root.set_layer(layer::Monster);
            bh::Rigidbody2DDef def;
            def.mass = 1.0f;
            def.gravity_scale = look.flies ? 0.0f : 1.0f;
            def.angular_damping = 0.5f;
            // A walker steps along its own axes: tipped over by a push it would walk off the field
            // and its battle would never end. It turns only once dead (the fly-away).
            def.fixed_rotation = true;
            auto& rb = root.add_component<bh::Rigidbody2D>(def);
            auto& body_trigger = root.add_component<bh::BoxCollider2D>(look.body_size);
            body_trigger.set_offset({0, look.body_centre_y});
            body_trigger.set_trigger(true);

            auto& foot = child(root, "Foot");
            foot.set_layer(layer::MonsterFoot);
            auto& foot_box = foot.add_component<bh::BoxCollider2D>(bh::Vec2{look.body_size.x * 0.6f, 0.2f});
            foot_box.set_offset({0, look.flies ? 0.3f : 0.1f});
            foot_box.set_friction(0.0f);

            auto& centre = child(root, "BodyCenter", {0, look.body_centre_y, 0});

            // The picture and its animator live on a child, so clips never fight the body.
            auto& visual = child(root, "Visual", {0, look.flies ? kLift : 0.0f, 0});
            tinted(visual, art_sprite(look.art, look.size, look.pivot), sort::monster, 0);
            auto& anim = visual.add_component<bh::Animator>();
            anim.picture_only = true;
            anim.add_clip(to_string(static_cast<MovingType>(kind)), move_clip(kind));
            anim.add_clip("calm", look.flies ? move_clip(kind) : clips::calm());
            anim.add_clip(to_string(look.attack),
                          look.attack == AttackType::sworddown ? clips::sworddown() : clips::butt());

            if (kind == MonsterKind::wing) {
                auto& back = child(visual, "WingBack", art_offset({36, 24}, look.pivot));
                back.transform().set_local_euler_angles({0, 0, 20});
                tinted(back, art_sprite("monster_wing_wing_back", {80, 56}, {8, 48}), sort::monster, -1);
                auto& front = child(visual, "WingFront", art_offset({44, 30}, look.pivot));
                tinted(front, art_sprite("monster_wing_wing", {80, 56}, {8, 48}), sort::monster, 1);
                for (auto* w : {&back, &front}) {
                    auto& a = limb_animator(*w, anim);
                    a.add_clip("wing", clips::wing_flap());
                    a.add_clip("calm", clips::wing_flap());
                }
            } else if (kind == MonsterKind::onewing) {
                auto& w = child(visual, "Wing", art_offset({48, 30}, look.pivot));
                tinted(w, art_sprite("monster_onewing_wing", {64, 48}, {10, 40}), sort::monster, 1);
                auto& a = limb_animator(w, anim);
                a.add_clip("onewing", clips::onewing_flap());
                a.add_clip("calm", clips::onewing_flap());
            } else if (kind == MonsterKind::humanwalk) {
                auto& sword = child(visual, "Sword", art_offset({14, 90}, look.pivot));
                tinted(sword, art_sprite("monster_humanwalk_sword", {48, 112}, {24, 92}), sort::monster, 1);
                limb_animator(sword, anim).add_clip("sworddown", clips::sword_chop());
            }

            auto& bar = world_bar(root, {0, look.bar_y, 0}, 64, "hpbar_fill");

            auto& m = root.add_component<Monster>();
            m.HPbar_Img = &bar;
            m.rigid = &rb;
            m.bodycoll = &centre;
            m.footcoll = &foot_box;
            m.animator = &anim;
            m.attacktype = look.attack;
            m.attack_interval = look.interval;
            m.attack_range = look.range;
            m.movingtype = static_cast<MovingType>(kind);
            m.moveSpeed = look.speed;

            auto& crowd = root.add_component<CrowdBar>();
            crowd.monster = &m;
            crowd.bar = &bar.transform().parent()->game_object();
            crowd.rest = {0, look.bar_y, 0};

            // Set going by the spawner; carried from the start so that a pooled monster has it.
            root.add_component<Monster_Controller>();
        },
        bh::Reuse::Pooled};
}

}  // namespace

bh::Template monster_template(MonsterKind kind) {
    return monster_template(kind, Breed{look_of(kind).name, bh::Color(1, 1, 1)});
}

bh::Template monster_template(int number) {
    const auto kind = static_cast<MonsterKind>(number % kMonsterKinds);
    return number < kMonsterKinds ? monster_template(kind) : monster_template(kind, later_breed(kind));
}

// --- coin, texts, effects -----------------------------------------------------------------------

bh::Template coin_template() {
    return {"Coin",
            [](bh::GameObject& root) {
                root.set_layer(layer::Coin);
                bh::Rigidbody2DDef def;
                def.mass = 2.0f;  // a drop push of 400-500 throws it about a unit up
                auto& rb = root.add_component<bh::Rigidbody2D>(def);
                auto& circle = root.add_component<bh::CircleCollider2D>(0.25f);
                circle.set_bounciness(0.35f);
                auto& sprite = child(root, "Sprite");
                add_sprite(sprite, art_sprite("coin", {64, 64}, {32, 32}, 0.6f), sort::coin);
                sprite.add_component<bh::Animator>().add_clip("spin", clips::coin_spin());
                sprite.add_component<PlayOnEnable>("spin");
                auto& c = root.add_component<CoinScript>();
                c.rigid = &rb;
                c.coll = &circle;
                c.approach_scaler = 4.0f;
            },
            bh::Reuse::Pooled};
}

bh::Template floating_text_template() {
    return {"FloatingText",
            [](bh::GameObject& root) {
                root.set_layer(layer::Effect);
                bh::Rigidbody2DDef def;
                def.gravity_scale = 0.5f;
                def.fixed_rotation = true;
                root.add_component<bh::Rigidbody2D>(def);
                auto& canvas = root.add_component<bh::Canvas>();
                canvas.set_mode(bh::CanvasMode::World);
                canvas.world_units_per_pixel = 0.009f;
                canvas.set_sort_order(5);
                root.add_component<bh::RectTransform>().set_size_delta({600, 100});
                // Child 0 carries the text the game sets; the root draws its shadow.
                root.add_component<FloatingTextLook>().text = &add_shadowed_text(
                    root, {.size = 50, .colour = colour::red, .offset = 4, .shadow = colour::cream});
                self_remove(root, 0.9f);
            },
            bh::Reuse::Pooled};
}

bh::Template alarm_text_template() {
    return {"AlarmText", [](bh::GameObject& root) {
                // Mid-screen, under the titles of the panels that open over the battle (the result
                // ribbon, the shop's windows), and rising no higher than their lower edge.
                auto& rt = root.add_component<bh::RectTransform>();
                rt.set_anchors({0.5f, 0.55f});
                rt.set_size_delta({900, 96});
                auto& band = root.add_component<bh::Image>();
                band.color = bh::Color(0.23f, 0.14f, 0.09f, 0.55f);
                // Child 0 carries the text the game sets; the root draws the band and the shadow.
                root.add_component<AlarmFit>().text =
                    &add_shadowed_text(root, {.size = 52, .colour = colour::gold, .offset = 3});
                root.add_component<RiseAndFade>().speed = 40;
                self_remove(root, 1.6f);
            }};
}

bh::Template levelup_effect_template() {
    return {"LevelUpEffect", [](bh::GameObject& root) {
                root.add_component<bh::RectTransform>().set_size_delta({200, 200});
                add_image(root, "levelup_burst");
                root.add_component<bh::Animator>().add_clip("burst", clips::burst());
                root.add_component<PlayOnEnable>("burst");
                auto& sound = root.add_component<SoundOnEnable>();
                sound.clip = "levelup";
                sound.min_gap = 0.45f;  // about the clip's length
                self_remove(root, 1.0f);
            }};
}

}  // namespace content
