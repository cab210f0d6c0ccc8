// The basketball screen: a wooden court under the sky, the hoop on the right, the ball at one of
// the distance steps to its left. The camera backs off and widens with every step, so the same
// drag on screen throws farther while the preview, a fixed second of flight, shows less of the way.
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Clips.h"
#include "content/GameScene.h"
#include "content/scenes/ModeScreens.h"
#include "content/templates/SpriteObject.h"
#include "content/templates/UiBits.h"
#include "content/views/BasketDistanceLabel.h"
#include "content/views/PlayOnEnable.h"
#include "content/views/ViewFill.h"
#include "game/common/Names.h"
#include "game/monetisation/AdManager.h"
#include "game/sidemodes/basketball/TraceScript.h"
#include "game/sidemodes/basketball/ball_script.h"
#include "game/sidemodes/basketball/basketball_manager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Reference.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Translate.h"
#include "platform/ui/Image.h"

namespace content {

namespace {

using bh::Vec2;
using bh::Vec3;

constexpr int kSkyLayer = -10;
constexpr int kStandLayer = -2;
constexpr int kFloorLayer = 0;
constexpr int kTraceLayer = 1;
constexpr int kBallLayer = 2;
constexpr int kNetLayer = 3;
constexpr int kPreviewLayer = 4;

// The hoop, in world units: the rim's two ends, the board right behind the far end.
constexpr float kRimY = 3.05f;
constexpr float kRimNearX = 6.94f;
constexpr float kRimFarX = 7.94f;
constexpr float kRimRadius = 0.06f;
constexpr float kHoopX = (kRimNearX + kRimFarX) / 2;
constexpr float kBallRadius = 0.3f;
constexpr int kPreviewBalls = 12;

/// One distance step: where the ball waits and the half height of the view.
struct Step {
    Vec3 ball;
    float size;
};
// Each farther than the last, at another height, the view wider so that both ball and hoop fit.
constexpr Step kSteps[] = {
    {{4.5f, 1.5f, 0}, 3.6f},  {{3.0f, 1.2f, 0}, 4.0f},  {{1.0f, 1.8f, 0}, 4.6f},   {{-1.5f, 1.0f, 0}, 5.3f},
    {{-4.0f, 2.2f, 0}, 6.1f}, {{-7.0f, 1.0f, 0}, 7.0f}, {{-10.0f, 1.6f, 0}, 8.0f}, {{-13.5f, 0.9f, 0}, 9.0f},
};
/// The view's right edge, just past the stand's pole.
constexpr float kViewRight = 9.8f;

/// Where the camera stands for a step: the stand at the right edge, the floor line a seventh of
/// the view up, clear of the ad banner.
Vec3 camera_at(const Step& s) {
    const float half_width = s.size * bh::kReferenceWidth / bh::kReferenceHeight;
    return {kViewRight - half_width, s.size * 0.72f, -10};
}

/// The time bar's shake when half the time is gone.
bh::Clip swingstart() {
    using bh::Tween;
    return {{Tween::rotation(0, 5, 0, 0.06f), Tween::rotation(5, -5, 0.06f, 0.12f),
             Tween::rotation(-5, 3, 0.18f, 0.1f), Tween::rotation(3, 0, 0.28f, 0.08f),
             Tween::scale({1, 1, 1}, {1.12f, 1.12f, 1}, 0, 0.15f),
             Tween::scale({1.12f, 1.12f, 1}, {1, 1, 1}, 0.15f, 0.25f)},
            false};
}

bh::Template trace_dot_template() {
    return {"TraceDot", [](bh::GameObject& root) {
                root.add_component<bh::SpriteRenderer>(art_sprite("trace_dot", {16, 16}, {8, 8}, 0.6f))
                    .sorting_layer = kTraceLayer;
                root.add_component<TraceScript>().aliveTime = 0.9f;
            }};
}

bh::Camera& build_camera(bh::World& world) {
    auto& o = world.create_object("Main Camera");
    o.transform().set_position(camera_at(kSteps[0]));
    auto& cam = o.add_component<bh::Camera>();
    cam.orthographic_size = kSteps[0].size;
    auto& sky = sprite_object(world, {.name = "Sky",
                                      .sprite = art_sprite("sky", {1280, 720}, {640, 360}),
                                      .at = {0, 0, 10},
                                      .layer = kSkyLayer,
                                      .parent = &o.transform()});
    auto& fill = sky.add_component<ViewFill>();
    fill.camera = &cam;
    fill.base_size = kCameraSize;
    return cam;
}

void build_court(bh::World& world) {
    auto& floor = world.create_object("Floor");
    floor.set_tag(game_common::tag::Bottom);
    const float tile = 256.0f / kScreenPixelsPerUnit - 0.02f;  // a hair of overlap hides the seams
    for (int i = 0; i < 12; ++i)
        sprite_object(world, {.name = "Tile" + std::to_string(i),
                              .sprite = art_sprite("court_floor", {256, 96}, {0, 10}),
                              .at = {-30.0f + tile * static_cast<float>(i), 0, 0},
                              .layer = kFloorLayer,
                              .parent = &floor.transform()});
    floor.add_component<bh::BoxCollider2D>(Vec2{120, 4}).set_offset({0, -2});
    // Out of sight below the floor and far past both its ends: a ball thrown off the court lands
    // here, which counts as touching the floor.
    auto& catcher = world.create_object("OffCourt");
    catcher.set_tag(game_common::tag::Bottom);
    catcher.add_component<bh::BoxCollider2D>(Vec2{4000, 10}).set_offset({0, -40});

    // The stand: its board's face right behind the far end of the rim.
    auto& stand = sprite_object(world, {.name = "Stand",
                                        .sprite = art_sprite("hoop_stand", {96, 300}, {0, 300}),
                                        .at = {kRimFarX + kRimRadius + 0.03f, -0.35f, 0},
                                        .layer = kStandLayer});
    auto& board = world.create_object("Board", &stand.transform());
    board.add_component<bh::BoxCollider2D>(Vec2{0.2f, 1.73f}).set_offset({0.133f, 4.067f});
    for (float x : {kRimNearX, kRimFarX}) {
        auto& end = world.create_object("Rim", nullptr);
        end.transform().set_position({x, kRimY, 0});
        end.add_component<bh::CircleCollider2D>(kRimRadius).set_bounciness(0.45f);
    }
    sprite_object(world, {.name = "RimBack",
                          .sprite = art_sprite("hoop_rim", {72, 16}, {36, 8}),
                          .at = {kHoopX, kRimY, 0},
                          .layer = kStandLayer + 1});
    sprite_object(world, {.name = "Net",
                          .sprite = art_sprite("hoop_net", {72, 56}, {36, 4}),
                          .at = {kHoopX, kRimY, 0},
                          .layer = kNetLayer});

    // Through the ring: the ball reaches it once it is well into the hoop, and counts only coming
    // down from above the rim.
    auto& goal = world.create_object("GoalIn");
    goal.set_tag(game_common::tag::Goalin);
    goal.transform().set_position({kHoopX, kRimY - 0.2f, 0});
    goal.add_component<bh::BoxCollider2D>(Vec2{0.56f, 0.1f}).set_trigger(true);
}

void build_ball(bh::World& world, basketball_manager& m) {
    auto& ball = sprite_object(world, {.name = "Basketball",
                                       .sprite = art_sprite("basketball", {48, 48}, {24, 24}, 0.78f),
                                       .at = kSteps[0].ball,
                                       .layer = kBallLayer});
    bh::Rigidbody2DDef def;
    def.mass = 0.6f;
    def.gravity_scale = 0;
    def.angular_damping = 0.3f;
    def.bullet = true;
    auto& body = ball.add_component<bh::Rigidbody2D>(def);
    auto& shape = ball.add_component<bh::CircleCollider2D>(kBallRadius);
    shape.set_bounciness(0.55f);
    shape.set_friction(0.3f);
    ball.add_component<ball_script>().tracemake_intervalTime = 0.04f;
    m.basketball = &ball;
    m.basketball_rb = &body;
    for (int i = 0; i < kPreviewBalls; ++i) {
        auto& dot = sprite_object(world, {.name = "Preview" + std::to_string(i),
                                          .sprite = art_sprite("preview_ball", {24, 24}, {12, 12}, 0.6f),
                                          .at = kSteps[0].ball,
                                          .layer = kPreviewLayer});
        dot.set_active(false);
        m.trajectoryballs_List.emplace_back(&dot);
    }
    m.traceObj = trace_dot_template();
}

void build_time_bar(bh::GameObject& root, basketball_manager& m) {
    auto& bar = ui_at(root, "TimeBar", {640, 56}, {420, 40});
    add_image(bar, "expbar_frame");
    auto& fill =
        add_image(ui_child(bar, {.name = "Fill", .anchor_max = {1, 1}, .size = {-16, -16}}), "timebar_fill");
    fill.fill_method = bh::FillMethod::Horizontal;
    auto& anim = bar.add_component<bh::Animator>();
    anim.add_clip("swingstart", swingstart());
    bar.set_active(false);
    m.timeObj = &bar;
    m.timebarimg = &fill;
    m.timeObj_ani = &anim;
}

/// The before-start screen's column of texts, left of the ball at the first step.
constexpr float kPanelX = 430;

void build_before_start(bh::GameObject& root, basketball_manager& m) {
    auto& before = ui_fill(root, "BeforeStart");
    add_image(before, "", bh::Color(0, 0, 0, 0.35f));
    add_image(ui_at(before, "Icon", {kPanelX, 170}, {96, 96}), "icon_basketball");
    add_shadowed_text(ui_at(before, "Title", {kPanelX, 262}, {700, 80}),
                      {.text = bh::tr("BASKETBALL"), .size = 64, .colour = colour::gold, .offset = 4});
    auto& prompt = ui_at(before, "TapToPlay", {kPanelX, 380}, {600, 90});
    add_shadowed_text(prompt, {.text = bh::tr("tap to play"), .size = 56, .offset = 3});
    prompt.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    prompt.add_component<PlayOnEnable>("pulse");
    auto& best = ui_at(before, "Best", {kPanelX, 470}, {760, 50});
    // On the canvas, not on the hidden screen, so that it sees every goal.
    auto& best_label = root.add_component<BasketBestLabel>();
    best_label.text = &add_shadowed_text(best, {.size = 32, .offset = 2});
    add_shadowed_text(ui_at(before, "Hint", {kPanelX, 530}, {760, 40}),
                      {.text = bh::tr("Press, drag away from the hoop and let go"), .size = 26, .offset = 2});
    m.beforeObj = &before;
}

void build_ui(bh::World& world, basketball_manager& m) {
    auto& root = screen_canvas(world, "BasketballUI", 10);
    build_time_bar(root, m);

    auto& distance =
        ui_child(root, {.name = "Distance", .pivot = {0, 0.5f}, .pos = {120, 58}, .size = {360, 44}});
    auto& distance_label = distance.add_component<BasketDistanceLabel>();
    distance_label.hoop_x = kHoopX;
    distance_label.text =
        &add_shadowed_text(distance, {.size = 30, .offset = 2, .align = bh::TextAnchor::MiddleLeft});

    auto& message = ui_at(root, "Message", {640, 300}, {620, 150});
    add_image(message, "panel");
    m.DisplayText = &add_shadowed_text(
        ui_fill(message, "Label"),
        {.size = 60, .colour = colour::dark_red, .offset = 2, .shadow = colour::light_shadow});
    message.set_active(false);
    m.DisplayObj = &message;

    build_before_start(root, m);
    // Over the before-start screen, so it can be pressed there too.
    back_button(screen_canvas(world, "BackUI", 12));
}

void build_sounds(basketball_manager& m) {
    m.throw_sound = "basket_throw";
    m.rim_sound = "basket_rim";
    m.goal_sound = "basket_goal";
    m.fail_sound = "basket_fail";
}

void build_basketball_scene(bh::World& world) {
    world.time().set_fixed_delta_time(kFixedStep);
    // Ball, rim, board and floor all live on the default layer, whatever the screen before set.
    if (auto* physics = world.service<bh::PhysicsWorld>())
        physics->set_layer_collision(game_common::layer::Default, game_common::layer::Default, true);

    bh::Camera& cam = build_camera(world);
    auto& m = world.create_object("basketball_manager").add_component<basketball_manager>();
    m.maincamera = &cam;
    // Tuned for a mouse: a throw from the first step takes a drag of about a third of the screen,
    // and the view's zoom keeps it so at every step.
    m.threshold_val = 0.45f;
    m.velScaler = 2.5f;
    m.basketball_gravityscale = 1.0f;
    m.trajectory_first_elapsedtime = 0.08f;
    m.trajectory_interval_time = 0.08f;
    for (const Step& s : kSteps) {
        m.startpos_List.push_back(s.ball);
        m.camerapos_List.push_back(camera_at(s));
        m.camera_orthogonalsize_List.push_back(s.size);
    }
    m.FaileComment_notgoal = bh::tr("Missed!");
    m.whenFail_delaytime = 1.5f;
    m.SuccessComment = bh::tr("Nice Shot!");
    m.whenSuccess_delaytime = 1.2f;
    m.hoop_rim = {kHoopX, kRimY};

    build_court(world);
    build_ball(world, m);
    build_ui(world, m);
    build_sounds(m);
}

}  // namespace

bh::SceneDef basketball_screen() {
    // What every screen has (the audio manager plays the effects), then the ads, which a fail
    // asks for an interstitial.
    return {
        .managers = {build_screen_managers, build_ad_manager}, .build = build_basketball_scene, .ready = {}};
}

}  // namespace content
