// The flight: a plane over an endless sky of clouds, steered with "a", "w", "s", "d" or the
// on-screen arrows, chased by homing missiles once the first key or tap starts the run. The camera follows
// the plane; three cloud layers drift at their own depths so the motion shows; a run ends in an explosion and
// a result panel.
#include <string>

#include "content/Art.h"
#include "content/Clips.h"
#include "content/GameScene.h"
#include "content/Sounds.h"
#include "content/scenes/ModeScreens.h"
#include "content/templates/UiBits.h"
#include "content/views/BurstLook.h"
#include "content/views/HoldKeyButton.h"
#include "content/views/ParallaxLayer.h"
#include "content/views/PlayOnEnable.h"
#include "content/views/SmokeTrail.h"
#include "game/common/Names.h"
#include "game/sidemodes/flight/CameraScript.h"
#include "game/sidemodes/flight/FlightGame.h"
#include "game/sidemodes/flight/MissileScript.h"
#include "game/sidemodes/flight/TotalParam.h"
#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Translate.h"
#include "platform/ui/Button.h"

namespace content {

namespace {

using bh::Vec2;
using bh::Vec3;

constexpr float kCameraHalfHeight = 6.0f;  // the main screen's scale, so the art shows at its native size
constexpr int kSkyLayer = -30;
constexpr int kCloudLayer = -20;
constexpr int kSmokeLayer = 1;
constexpr int kMissileLayer = 3;
constexpr int kPlaneLayer = 4;
constexpr int kBlastLayer = 8;
constexpr int kWispLayer = 9;

// A plane of 6 units a second turning 3.5 radians a second flies circles of 1.7 units; a missile
// of 9 units a second at its top turn rate of 5 radians a second needs 1.8, and it takes a while
// to reach that rate and overshoots when the plane breaks away, so a sharp turn at the right moment
// dodges it. Its weaving behind a plane costs it speed, so a tail chase is slow, but it does catch a
// straight flyer in a few seconds, and more missiles come: no one dodges forever.
constexpr float kPlayerSpeed = 1.2f;
constexpr float kPlayerAngleSpeed = 3.5f;
constexpr float kMissileSpeed = 1.8f;

bh::Rigidbody2DDef flying_body() {
    bh::Rigidbody2DDef def;
    def.gravity_scale = 0;  // nothing but the steering turns a heading
    def.linear_damping = 0;
    def.angular_damping = 0;
    return def;
}

bh::SpriteRenderer& add_sprite(bh::GameObject& o, bh::SpriteRef sprite, int layer) {
    auto& r = o.add_component<bh::SpriteRenderer>(std::move(sprite));
    r.sorting_layer = layer;
    return r;
}

/// One cloud layer: enough tiles of `art` (square, `px` on a side) to cover the view plus a tile.
void parallax_layer(bh::World& world, const std::string& art, float px, float depth, int layer,
                    float alpha = 1) {
    auto& root = world.create_object("Sky_" + art);
    auto& p = root.add_component<ParallaxLayer>();
    p.tile = px / kScreenPixelsPerUnit;
    p.depth = depth;
    const float half_width = kCameraHalfHeight * 16.0f / 9.0f;
    p.columns = static_cast<int>(2 * half_width / p.tile) + 2;
    const int rows = static_cast<int>(2 * kCameraHalfHeight / p.tile) + 2;
    const bh::SpriteRef sprite = art_sprite(art, {px, px}, {px / 2, px / 2});
    for (int i = 0; i < p.columns * rows; ++i) {
        auto& tile = world.create_object("Tile" + std::to_string(i), &root.transform());
        add_sprite(tile, sprite, layer).color.a = alpha;
        p.tiles.emplace_back(&tile);
    }
}

Wing_Player& build_plane(bh::World& world) {
    auto& plane = world.create_object("Wing_Player");
    plane.set_tag(game_common::tag::Player);
    // Nose up, the way it sets off, while it waits for the start.
    plane.transform().set_euler_angles({0, 0, 90});
    auto& body = plane.add_component<bh::Rigidbody2D>(flying_body());
    add_sprite(plane, art_sprite("plane", {96, 80}, {48, 40}), kPlaneLayer);
    auto& engine = plane.add_component<bh::AudioSource>();
    engine.clip = sound("flight_engine");
    engine.loop = true;
    engine.set_volume(0.5f);
    auto& wp = plane.add_component<Wing_Player>();
    wp.rgd2d = &body;
    wp.Player_Speed = kPlayerSpeed;
    wp.Player_Angle_Speed = kPlayerAngleSpeed;
    return wp;
}

bh::Template missile_template() {
    return {"Missile", [](bh::GameObject& root) {
                auto& body = root.add_component<bh::Rigidbody2D>(flying_body());
                // Off along +x, the way its steering starts from.
                body.set_velocity({kMissileSpeed * TotalParam::Speed_multiplier, 0});
                add_sprite(root, art_sprite("missile", {72, 28}, {36, 14}), kMissileLayer);
                auto& trail = root.add_component<SmokeTrail>();
                trail.puff = art_sprite("smoke_puff", {40, 40}, {20, 20});
                trail.sorting_layer = kSmokeLayer;
                auto& m = root.add_component<MissileScript>();
                m.Missile_Speed = kMissileSpeed;
                m.set_rigid(&body);
            }};
}

bh::Template explosion_template() {
    return {"Explosion", [](bh::GameObject& root) {
                auto& burst = root.world().create_object("Burst", &root.transform());
                add_sprite(burst, art_sprite("explosion", {256, 256}, {128, 128}, 0.7f), kBlastLayer);
                auto& look = burst.add_component<BurstLook>();
                look.from = 0.2f;
                look.to = 1.0f;
                look.grow = 0.2f;
                look.life = 0.7f;
                look.fade = 0.4f;
                root.world().destroy(root, 0.75f);
            }};
}

void bind_to(bh::Button& b, FlightGame& game, void (FlightGame::*method)()) {
    bh::Ref<FlightGame> ref = &game;
    b.add_listener([ref, method] {
        if (ref) (ref.get()->*method)();
    });
}

void build_steer_pad(bh::GameObject& root, FlightGame& game) {
    auto& pad = ui_fill(root, "SteerPad");
    struct Arrow {
        const char* art;
        const char* key;
        Vec2 at;
    };
    // The right arrow's edge 6 px inside the screen's.
    const Arrow arrows[] = {{"pad_left", "a", {1030, 566}},
                            {"pad_up", "w", {1130, 474}},
                            {"pad_down", "s", {1130, 658}},
                            {"pad_right", "d", {1228, 566}}};
    for (const Arrow& a : arrows) {
        auto& b = ui_at(pad, a.art, a.at, {92, 92});
        add_image(b, a.art);
        b.add_component<bh::Button>();
        b.add_component<HoldKeyButton>().key = a.key;
    }
    add_shadowed_text(ui_at(pad, "Hint", {260, 684}, {500, 40}),
                      {.text = bh::tr("Hold A W S D or the arrows to turn"), .size = 24, .offset = 2});
    game.steerPad = &pad;
}

void build_start_prompt(bh::GameObject& root, FlightGame& game) {
    auto& prompt = ui_at(root, "StartPrompt", {640, 250}, {1000, 70});
    add_shadowed_text(
        prompt, {.text = bh::tr("Hold A W S D or the arrows: dodge the missiles"), .size = 40, .offset = 3});
    prompt.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    prompt.add_component<PlayOnEnable>("pulse");
    game.startPrompt = &prompt;
}

void build_result_panel(bh::GameObject& root, FlightGame& game) {
    auto& layer = ui_fill(root, "Result");
    add_image(layer, "", bh::Color(0, 0, 0, 0.45f));
    layer.add_component<bh::Button>();  // swallows taps meant for the pad under it
    auto& panel = ui_at(layer, "Panel", {640, 360}, {560, 400});
    add_image(panel, "result_panel");
    add_shadowed_text(ui_at(panel, "Title", {280, 62}, {460, 60}),
                      {.text = bh::tr("BOOM!"), .size = 52, .colour = colour::red});
    game.resultText =
        &add_text(ui_at(panel, "Survived", {280, 140}, {480, 56}), {.size = 42, .colour = colour::dark_red});
    game.bestText =
        &add_text(ui_at(panel, "Best", {280, 196}, {480, 44}), {.size = 32, .colour = colour::outline});
    bind_to(*art_button(ui_at(panel, "Again", {280, 284}, {260, 84}), "FLY AGAIN", 32).button, game,
            &FlightGame::again_onclick);
    add_text(ui_at(panel, "Keys", {280, 350}, {480, 32}),
             {.text = bh::tr("or press Space"), .size = 24, .colour = colour::outline});
    game.resultPanel = &layer;
}

void build_flight_ui(bh::World& world, FlightGame& game) {
    auto& root = screen_canvas(world, "FlightUI", 10);
    game.clockText = &add_shadowed_text(
        ui_at(root, "Clock", {640, 58}, {400, 80}),
        {.text = bh::format_text(bh::tr("{0} s"), {"0.0"}), .size = 56, .colour = colour::gold, .offset = 4});
    build_steer_pad(root, game);
    build_start_prompt(root, game);
    build_result_panel(root, game);
    // Last, so it lies over the result panel's dimmed layer and home is always a tap away.
    back_button(root);
}

void build_flight_scene(bh::World& world) {
    world.create_object("TotalParam").add_component<TotalParam>();
    // The game looks for hits before the plane and the missiles steer, on the positions the last
    // physics step left.
    auto& game_object = world.create_object("FlightGame");
    auto& game = game_object.add_component<FlightGame>();
    game.missilePrefab = missile_template();
    game.explosionPrefab = explosion_template();

    Wing_Player& plane = build_plane(world);
    game.player = &plane;
    game.engine = plane.get_component<bh::AudioSource>();

    auto& cam = world.create_object("Main Camera");
    cam.transform().set_position({0, 0, -10});
    cam.add_component<bh::Camera>().orthographic_size = kCameraHalfHeight;
    cam.add_component<CameraScript>().set_wingplayer(&plane);
    plane.Cameratrans = &cam;

    parallax_layer(world, "flight_sky_far", 480, 0.3f, kSkyLayer);
    parallax_layer(world, "flight_clouds", 600, 1.0f, kCloudLayer);
    parallax_layer(world, "flight_wisps", 720, 1.5f, kWispLayer, 0.8f);

    build_flight_ui(world, game);
}

}  // namespace

bh::SceneDef flight_screen() {
    // The record (for the sound switches) and the audio manager, as every screen has them.
    return {.managers = {build_screen_managers}, .build = build_flight_scene, .ready = {}};
}

}  // namespace content
