// The bow duel: the player's archer on the left, an enemy archer on the right who moves back a
// step each round and gives less time, the round's score and the best at the top, and a back
// button to the list of modes. The persistent managers come along, so the record stays intact.
#include <string>

#include "content/Art.h"
#include "content/Clips.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "content/scenes/ModeScreens.h"
#include "content/templates/Templates.h"
#include "content/templates/UiBits.h"
#include "content/views/BurstLook.h"
#include "content/views/PlayOnEnable.h"
#include "game/battle/self_destoyed.h"
#include "game/common/CameraManager.h"
#include "game/common/CameraShake.h"
#include "game/common/Names.h"
#include "game/sidemodes/duel/bow_character.h"
#include "game/sidemodes/duel/duel_manager.h"
#include "game/sidemodes/duel/enemy_body_collider.h"
#include "game/sidemodes/duel/enemy_character.h"
#include "game/sidemodes/duel/enemy_head_collider.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Translate.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {

using bh::Vec2;
using bh::Vec3;

// The view: 12 units high, the ground's line at y = 0 a third of the way up.
constexpr Vec3 kDuelCamera{0.0f, 4.0f, -10.0f};
// Applied to the body and head sprites of both archers, but not to the colliders, bow offsets or
// head heights, which are given directly in world units. Changing it means adjusting those by
// hand, or the drawn figure and its hit zones drift apart.
constexpr float kArcherScale = 1.25f;
// The sprites' pivots sit near the soles, so an archer's origin is the point where it stands. The
// enemy's aim point is derived from this too, so moving the player here moves the target along
// with him.
constexpr Vec2 kPlayerFeet{-7.5f, 0.0f};

namespace sort {
// Higher values draw in front: an arrow passes over the archers, a hit burst covers the arrow, and
// the press marker stays on top. Body, head and bow share one layer and are separated by the order
// passed to add_sprite (0, 1, 2).
constexpr int sky = -10;
constexpr int ground = 0;
constexpr int archer = 5;
constexpr int arrow = 6;
constexpr int effect = 8;
constexpr int marker = 9;
}  // namespace sort

// The object gets no parent, so the local position set here is also its world position.
bh::GameObject& object_at(bh::World& w, const std::string& name, Vec3 at) {
    auto& o = w.create_object(name);
    o.transform().set_local_position(at);
    return o;
}

/// A body and a head drawn apart, so the two hit zones read at a glance. Returns the body sprite.
bh::SpriteRenderer& archer_look(bh::GameObject& root, const std::string& who, float head_y) {
    // The body sits at the root's origin, the feet, while head_y lifts the head from there. On the
    // enemy, head_y has to stay close to the centre of HeadZone (2.05 against 2.1), since the
    // sprite itself hits nothing.
    auto& body = child(root, "Body", {});
    auto& sprite =
        add_sprite(body, art_sprite("duel_" + who + "_body", {96, 96}, {48, 94}, kArcherScale), sort::archer);
    auto& head = child(root, "Head", {0, head_y, 0});
    add_sprite(head, art_sprite("duel_" + who + "_head", {72, 72}, {36, 40}, kArcherScale), sort::archer, 1);
    return sprite;
}

/// A sprite that grows and fades away where it was placed: the hit and fly-away effects.
bh::Template burst_template(const std::string& name, bh::SpriteRef sprite, float to, float life,
                            Vec3 offset = {}) {
    // The lambda runs whenever the template is instantiated, long after this call has returned, so
    // it captures its values by copy; references would dangle.
    return {name, [sprite, to, life, offset](bh::GameObject& root) {
                // The offset goes on the child, so whoever spawns the effect can place the root at
                // a plain point, such as an archer's feet, and still see the burst higher up.
                auto& part = child(root, "Burst", offset);
                add_sprite(part, sprite, sort::effect);
                auto& look = part.add_component<BurstLook>();
                look.from = 0.4f;
                look.to = to;
                look.grow = 0.15f;
                look.life = life;
                // The fade scales with the life while the growth stays at 0.15 s: a life of 0.7
                // gives a fade of 0.42, one of 0.35 gives 0.21. The root's self_destoyed takes the
                // same life, so the look and its object end together.
                look.fade = life * 0.6f;
                root.add_component<self_destoyed>().time = life;
            }};
}

// One recipe for two arrows. The player's has a tag, a trigger at its point and a limited
// lifetime. The enemy's has none of these: without a collider it cannot report a hit, and nothing
// in the template removes it, so both are left to the code that fires it.
bh::Template arrow_template(const std::string& name, bool players, bh::Color tint) {
    return {
        name, [players, tint](bh::GameObject& root) {
            root.set_layer(players ? layer::Arrow : layer::Effect);
            bh::Rigidbody2DDef def;
            def.mass = 0.1f;
            // With no gravity and a fixed rotation, a fresh arrow neither falls nor spins by
            // itself; its path and angle come from the code that launches it.
            def.gravity_scale = 0;
            def.bullet = true;
            def.fixed_rotation = true;
            root.add_component<bh::Rigidbody2D>(def);
            if (players) {
                root.set_tag(game_common::tag::Arrow);
                // The point does the hitting.
                auto& tip = root.add_component<bh::BoxCollider2D>(Vec2{0.36f, 0.14f});
                // Measured from the arrow's middle, the box covers x from 0.24 to 0.60, so the
                // shaft and feathers touch nothing. Since it is a trigger, it reports contact
                // without pushing the enemy.
                tip.set_offset({0.42f, 0});
                tip.set_trigger(true);
                // A miss clears away once it is well off the field.
                root.add_component<self_destoyed>().time = 3.0f;
            }
            auto& sprite = child(root, "Sprite", {});
            add_sprite(sprite, art_sprite("duel_arrow", {96, 24}, {48, 12}, 0.75f), sort::arrow).color = tint;
        }};
}

/// The countdown bar over the enemy's head; returns the fill, whose object's parent is the bar.
bh::Image& countdown_bar(bh::GameObject& parent, Vec3 local) {
    // The canvas lives in the world as a child of the enemy, so the bar travels with him. At 1.6 /
    // 128 = 0.0125 units per pixel, its 128 by 20 pixels come to 1.6 by 0.25 units.
    auto& bar = child(parent, "TimeBar", local);
    auto& canvas = bar.add_component<bh::Canvas>();
    canvas.set_mode(bh::CanvasMode::World);
    canvas.world_units_per_pixel = 1.6f / 128.0f;
    bar.add_component<bh::RectTransform>().set_size_delta({128, 20});
    add_image(ui_fill(bar, "Frame"), "hpbar_frame");
    // Inset by 4 pixels on all sides of the frame: 4 + 120 + 4 = 128 across and 4 + 12 + 4 = 20
    // down. Resize the bar and this has to follow.
    auto& fill = add_image(ui_child(bar, {.name = "Fill", .pivot = {0, 0}, .pos = {4, 4}, .size = {120, 12}}),
                           "duel_timebar_fill");
    fill.fill_method = bh::FillMethod::Horizontal;
    fill.fill_origin = bh::FillOrigin::Left;
    return fill;
}

/// The enemy: a body on a foot collider, the body and head zones, the bow held toward the player
/// and the countdown bar. Its enemy_character comes disabled; the round arms it.
bh::Template enemy_template() {
    // The root's origin is at the feet: the foot box is 0.2 high and raised by 0.1, so its
    // underside lies at y = 0 and the enemy can be placed straight on the ground line. The foot is
    // solid and has its own layer; the arrow's targets are the two trigger zones below.
    return {"Enemy", [](bh::GameObject& root) {
                root.set_layer(layer::MonsterFoot);
                auto& rigid = root.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.mass = 1.0f});
                auto& foot = root.add_component<bh::BoxCollider2D>(Vec2{0.7f, 0.2f});
                foot.set_offset({0, 0.1f});
                foot.set_friction(1.0f);
                archer_look(root, "enemy", 2.05f);

                auto& enemy = root.add_component<enemy_character>();
                enemy.set_enabled(false);
                // The zones' callbacks keep a Ref and test it at the moment of the hit, so a hit
                // that comes when there is no enemy_character to tell is dropped.
                bh::Ref<enemy_character> self = &enemy;

                // Spans y from 0.125 to 1.575, just under the head circle, which starts at 1.6.
                // The zones do not overlap, but the arrow's point is 0.14 high and can touch both
                // at once, so do not rely on the shapes alone to keep a body hit and a head hit
                // apart.
                auto& body_zone = child(root, "BodyZone", {0, 0.85f, 0});
                body_zone.set_layer(layer::Monster);
                body_zone.add_component<bh::BoxCollider2D>(Vec2{1.0f, 1.45f}).set_trigger(true);
                auto& body = body_zone.add_component<enemy_body_collider>();
                body.onBodyShot = [self] {
                    if (self) self->onBodyShotted();
                };
                body.hitEffect =
                    burst_template("BodyHit", art_sprite("duel_hit", {96, 96}, {48, 48}, 0.7f), 1.0f, 0.35f);
                body.hitSound = "duel_body";

                // A circle of radius 0.5 around y = 2.1, reaching from 1.6 to 2.6. The countdown
                // bar is placed at 3.05, above it.
                auto& head_zone = child(root, "HeadZone", {0, 2.1f, 0});
                head_zone.set_layer(layer::Monster);
                head_zone.add_component<bh::CircleCollider2D>(0.5f).set_trigger(true);
                auto& head = head_zone.add_component<enemy_head_collider>();
                head.onHeadShot = [self] {
                    if (self) self->onHeadShotted();
                };
                head.hitEffect =
                    burst_template("HeadHit", art_sprite("duel_hit", {96, 96}, {48, 48}), 1.2f, 0.4f);
                head.hitSound = "duel_head";

                auto& bow = child(root, "Bow", {-0.6f, 0.95f, 0});
                // Half a turn points the same kind of bow art to the left; the player's bow, at
                // the mirrored offset of 0.6, needs no turn.
                bow.transform().set_local_euler_angles({0, 0, 180});
                add_sprite(bow, art_sprite("bow_2", {48, 96}, {27, 48}, 0.9f), sort::archer, 2);

                auto& fill = countdown_bar(root, {0, 3.05f, 0});
                enemy.rigid = &rigid;
                enemy.footcoll = &foot;
                enemy.bow_trans = &bow;
                enemy.timeleft_img = &fill;
                enemy.timeleft_obj = &fill.transform().parent()->game_object();
                enemy.shivering_time = 0.36f;
                enemy.shivering_min_dis = 0.06f;
                enemy.shivering_max_dis = 0.16f;
                enemy.timeleft = 0;
                // These six values are matched by position, so their order has to follow the
                // declaration in enemy_character.
                enemy.flyaway = {120, 220, 320, 460, -540, -240};
                enemy.flyawayEffect = burst_template("FlyAway", art_sprite("duel_stars", {128, 96}, {64, 48}),
                                                     1.3f, 0.7f, {0, 2.3f, 0});  // around the head
                enemy.flyawaySound = "duel_flyaway";
            }};
}

// --- the field ----------------------------------------------------------------------------------

void build_camera(bh::World& world) {
    // The shake clip is registered under the shared trigger constant, not a literal, so the name
    // stays the same wherever the constant is used to play it.
    auto& o = world.create_object("Main Camera");
    o.transform().set_position(kDuelCamera);
    o.add_component<bh::Camera>().orthographic_size = kCameraSize;
    auto& anim = o.add_component<bh::Animator>();
    anim.add_clip(kCameraShakeTrigger, clips::camera_rock());
    o.add_component<CameraManager>().animator = &anim;
}

/// How far the camera's shake moves the view at most, in world units (the rock clip's 0.12 and
/// some to spare): the sky reaches this far past every edge, so a shake never shows behind it.
constexpr float kShakeReach = 0.2f;

// The sky is a world object and not a child of the camera, so a shake slides the view across it;
// the extra scale supplies the margin. For a view 12 units high the factor is 1 + 0.4 / 12, about
// 1.033, which makes the sky 12.4 high, 0.2 more at top and bottom.
void build_field(bh::World& world) {
    auto& sky = object_at(world, "Sky", {kDuelCamera.x, kDuelCamera.y, 0});
    const float sky_scale =
        1.0f + 2.0f * kShakeReach / (2.0f * kCameraSize);  // the height is the tighter fit
    add_sprite(sky, art_sprite("sky", {1280, 720}, {640, 360}, sky_scale), sort::sky);

    auto& ground = world.create_object("Ground");
    ground.set_tag(game_common::tag::Ground);
    ground.set_layer(layer::Ground);
    const float tile = 256.0f / kScreenPixelsPerUnit - 0.02f;  // a hair of overlap hides the seams
    for (int i = 0; i < 7; ++i) {
        // The pivot is at the tile's left edge, 14 pixels below its top, so a tile extends to the
        // right of its position and that strip of art rises above y = 0.
        auto& t = child(ground, "Tile" + std::to_string(i), {-11.5f + tile * static_cast<float>(i), 0, 0});
        add_sprite(t, art_sprite("duel_ground", {256, 128}, {0, 14}), sort::ground);
    }
    // One box for the whole field, its top exactly at y = 0 and reaching from x = -30 to 30. The
    // tiles are only pictures, so their seams cannot catch a foot.
    ground.add_component<bh::BoxCollider2D>(Vec2{60, 4}).set_offset({0, -2});
}

// Hands back two things: the bow_character as the result and the body's renderer through
// body_sprite, which is set before the function returns. No collider is added to the player here;
// the enemy's target is the playerHeart point given to duel_manager.
bow_character& build_player(bh::World& world, bh::SpriteRenderer*& body_sprite) {
    auto& root = object_at(world, "Player", {kPlayerFeet.x, kPlayerFeet.y, 0});
    root.set_tag(game_common::tag::Player);
    body_sprite = &archer_look(root, "player", 2.05f);

    // The picture and the guide are children of this pivot, so turning the bow swings both. The
    // picture sits 0.1 ahead of the point it turns about.
    auto& bow = child(root, "Bow", {0.6f, 0.95f, 0});
    auto& bow_img = child(bow, "BowImage", {0.1f, 0, 0});
    add_sprite(bow_img, art_sprite("bow_0", {48, 96}, {27, 48}, 0.9f), sort::archer, 2);
    auto& guide = child(bow, "TargetLine", {});
    guide.set_active(false);

    // The marker and the aim line stay outside the player's hierarchy, so moving or turning the
    // archer does not drag them along. Both start hidden, and bow_character receives pointers to
    // them.
    auto& marker = object_at(world, "PressMarker", {});
    add_sprite(marker, art_sprite("duel_marker", {64, 64}, {32, 32}), sort::marker);
    marker.set_active(false);
    auto& line_obj = world.create_object("AimLine");
    auto& line = line_obj.add_component<bh::LineRenderer>();
    // Dark, so it reads on the pale sky.
    line.width = 0.08f;
    line.color = bh::Color(0.23f, 0.14f, 0.09f, 0.8f);
    line_obj.set_active(false);

    auto& bc = root.add_component<bow_character>();
    bc.arrowPrefab = arrow_template("DuelArrow", true, bh::Color(1, 1, 1, 1));
    bc.bowTrans = &bow;
    bc.bowImgObj = &bow_img;
    bc.bow_targetline = &guide;
    bc.blackcircle = &marker;
    bc.linerenderer = &line;
    bc.vecocity_mag = 22.0f;
    bc.shotSound = "duel_shot";
    return bc;
}

// Plain pointers to objects the world owns, null until build_ui fills them in. The struct merely
// carries them to build_duel_manager and must not delete them.
struct DuelUi {
    bh::Text *round = nullptr, *score = nullptr, *best = nullptr, *title = nullptr, *hint = nullptr;
    bh::GameObject* result = nullptr;
};

DuelUi build_ui(bh::World& world) {
    DuelUi out;
    auto& root = screen_canvas(world, "DuelUI", 10);
    back_button(root);

    add_shadowed_text(ui_at(root, "Title", {640, 58}, {600, 80}),
                      {.text = bh::tr("BOW DUEL"), .size = 56, .colour = colour::gold, .offset = 4});
    // Round, score and best are variations of this one style, and their boxes share the same x and
    // width, so the right-aligned numbers line up. They get no text here; duel_manager receives
    // them to fill in.
    const ShadowedTextDef counter{.size = 30, .offset = 2, .align = bh::TextAnchor::MiddleRight};
    out.round = &add_shadowed_text(ui_at(root, "Round", {1110, 40}, {300, 44}), counter);
    ShadowedTextDef score = counter;
    score.colour = colour::gold;
    out.score = &add_shadowed_text(ui_at(root, "Score", {1110, 80}, {300, 44}), score);
    ShadowedTextDef best = counter;
    best.size = 24;
    out.best = &add_shadowed_text(ui_at(root, "Best", {1110, 120}, {300, 40}), best);
    add_shadowed_text(ui_at(root, "Help", {640, 680}, {1100, 40}),
                      {.text = bh::tr("Drag back and let go before his time runs out: head 3 points, body 1"),
                       .size = 24,
                       .offset = 2});

    // Positions inside the panel count from its own corner, not the screen's: x = 400 is the
    // middle of its 800 width.
    auto& result = ui_at(root, "Result", {640, 210}, {800, 160});
    out.title = &add_shadowed_text(ui_at(result, "Title", {400, 50}, {800, 90}),
                                   {.size = 72, .colour = colour::gold, .offset = 4});
    out.hint = &add_shadowed_text(ui_at(result, "Hint", {400, 125}, {800, 50}), {.size = 32, .offset = 2});
    result.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    // The name has to match the clip added just above. The panel is hidden once it is fully built,
    // and duel_manager gets it through DuelUi.
    result.add_component<PlayOnEnable>("pulse");
    result.set_active(false);
    out.result = &result;
    return out;
}

// Joins the finished pieces. All fields are set after add_component has returned, so duel_manager
// cannot read them in its constructor.
void build_duel_manager(bh::World& world, bow_character& player, bh::SpriteRenderer& body, const DuelUi& ui) {
    auto& dm = world.create_object("duel_manager").add_component<duel_manager>();
    dm.enemyPrefab = enemy_template();
    dm.player = &player;
    dm.playerSprite = &body;
    // Works out to (-7.4, 1.1), chest height on the player. It is computed once here and does not
    // follow the archer if he moves.
    dm.playerHeart = {kPlayerFeet.x + 0.1f, kPlayerFeet.y + 1.1f};
    // At one step a round, the enemy stands at 2.0, 2.9, 3.8 and so on; round 8 gives 8.3, and
    // round 9 would give 9.2, beyond the limit of 8.6. The time likewise goes 4.0, 3.75, 3.5, and
    // reaches its floor of 1.6 in round 11, where the plain sum would be 1.5.
    dm.enemyFirstPos = {2.0f, 0.0f};
    dm.enemyStepX = 0.9f;
    dm.enemyMaxX = 8.6f;
    dm.MaxtimeFirst = 4.0f;
    dm.MaxtimeStep = 0.25f;
    dm.MaxtimeMin = 1.6f;
    dm.enemyArrowPrefab = arrow_template("EnemyArrow", false, bh::Color(0.75f, 0.6f, 1.0f, 1));
    dm.enemyArrowSpeed = 24.0f;
    dm.roundText = ui.round;
    dm.scoreText = ui.score;
    dm.bestText = ui.best;
    dm.resultTitle = ui.title;
    dm.resultHint = ui.hint;
    dm.resultObj = ui.result;
    dm.winSound = "duel_win";
    dm.loseSound = "duel_lose";
    dm.enemyShotSound = "duel_enemy_shot";
}

void build_bow_duel_scene(bh::World& world) {
    world.time().set_fixed_delta_time(kFixedStep);
    // The layers given to arrows, feet, zones and ground take their meaning from this matrix.
    // Without a physics service the step is skipped and the scene is still built.
    if (auto* physics = world.service<bh::PhysicsWorld>()) apply_collision_matrix(*physics);
    build_camera(world);
    build_field(world);
    // Null only until build_player assigns it; the dereference in the last call depends on that
    // order.
    bh::SpriteRenderer* body = nullptr;
    bow_character& player = build_player(world, body);
    DuelUi ui = build_ui(world);
    // Last: enabling the manager starts round 1, which needs the field and the archer.
    build_duel_manager(world, player, *body, ui);
}

}  // namespace

// Builds nothing itself: it returns the functions to run for this screen. Unlike the basketball
// screen it lists no ad manager, so code in the duel should not count on one being created here.
bh::SceneDef bow_duel_screen() {
    return {.managers = {build_screen_managers}, .build = build_bow_duel_scene, .ready = {}};
}

}  // namespace content
