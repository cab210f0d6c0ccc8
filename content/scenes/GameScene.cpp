// The main screen: the column on the left with the archer on top, monsters coming from the right,
// the tap-to-start layer, the result panel, and the persistent managers and UI.
#include "content/GameScene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/Clips.h"
#include "content/Handles.h"
#include "content/Layers.h"
#include "content/Sounds.h"
#include "content/Tables.h"
#include "content/scenes/Hud.h"
#include "content/scenes/ModeScreens.h"
#include "content/sounds/SoundLibrary.h"
#include "content/templates/Effects.h"
#include "content/templates/SpriteObject.h"
#include "content/templates/Templates.h"
#include "content/templates/UiBits.h"
#include "content/views/BannerLook.h"
#include "content/views/BowHint.h"
#include "content/views/ColumnLook.h"
#include "content/views/PlayOnEnable.h"
#include "content/views/ResultStars.h"
#include "content/views/Scenery.h"
#include "content/views/StageLabel.h"
#include "content/views/WaitForPayout.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/battle/victoryscript.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/common/CameraManager.h"
#include "game/common/Names.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "game/monetisation/AdManager.h"
#include "game/screens/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Translate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace content {

namespace {

using bh::Vec2;
using bh::Vec3;

constexpr int kSkyLayer = -10;
constexpr int kGroundLayer = 0;
constexpr int kColumnLayer = 1;
constexpr int kMarkerLayer = 9;
constexpr float kColumnScale = 0.8f;
// Screen canvases: the tap-to-start layer under the HUD (15), the result panel over it, and the
// persistent alarm texts and gift window over everything.
constexpr int kMainUiOrder = 10;
constexpr int kResultOrder = 17;
constexpr float kColumnTop = (420.0f - 6.0f) * kColumnScale / kScreenPixelsPerUnit;  // the platform's surface

/// A label and a value side by side on the result panel; returns the value text.
bh::Text& stat_row(bh::GameObject& panel, const std::string& name, const std::string& label, Vec2 at) {
    auto& row = ui_at(panel, name, at, {300, 44});
    auto& l = ui_child(row, {.name = "Label", .anchor_max = {0.5f, 1}});
    add_text(l, {.text = label, .size = 28, .colour = colour::outline, .align = bh::TextAnchor::MiddleLeft});
    auto& v = ui_child(row, {.name = "Value", .anchor_min = {0.5f, 0}, .anchor_max = {1, 1}});
    return add_text(v, {.size = 32, .colour = colour::dark_red, .align = bh::TextAnchor::MiddleRight});
}

const DesignTables& tables_of(bh::World& world) {
    if (auto* t = world.service<DesignTables>()) return *t;
    // Started without the app (tests, tools): read the shipped tables once for this world.
    auto tables = std::make_shared<DesignTables>();
    for (const auto& p : check_tables_at_startup(*tables)) bh::log_line(p.text());
    return world.set_service(tables);
}

// --- managers -----------------------------------------------------------------------------------

void build_table_holder(bh::World& world) {
    auto& holder = world.create_object("ERDTable_Manager").add_component<ERDTable_Manager>();
    assign_tables(holder, tables_of(world));
    for (int b = 0; b < kBowCount; ++b) {
        holder.bowSpriteArray.push_back(art_path("bow_" + std::to_string(b)));
        holder.arrowSpriteArray.push_back(art_path("arrow_" + std::to_string(b)));
        holder.arrow_whenfire_soundarray.emplace_back(kBowFireSounds[static_cast<size_t>(b)]);
        holder.arrow_damaged_soundarray.emplace_back(kBowHitSounds[static_cast<size_t>(b)]);
    }
}

void build_audio(bh::World& world) {
    auto& o = world.create_object("AudioManager");
    auto& am = o.add_component<AudioManager>();
    for (const auto& [name, clip] : rendered_sounds()) am.clip_library.emplace(name, clip);
    am.whenFire = sound(kBowFireSounds[0]);
    am.buttonclick = sound("buttonclick");
    am.shopbowchanged = sound("shopbowchanged");
    am.getcoin = sound("getcoin");
    am.tick = sound("tick");
    am.bgmclip = sound("bgmclip");
    auto& music = world.create_object("Music", &o.transform()).add_component<bh::MusicSource>();
    music.clip = am.bgmclip;
    music.set_volume(0.45f);
    am.bgm_source = &music;
    // Ten effect sounds may overlap: a volley of hits, a coin and the tick of the payout, and beside
    // them the death, knock, level-up and full-draw sounds, which must not crowd the others out.
    for (int i = 0; i < 10; ++i)
        am.eff_audio_list.emplace_back(&world.create_object("Effect" + std::to_string(i), &o.transform())
                                            .add_component<bh::AudioSource>());
    am.tick_source = &world.create_object("Tick", &o.transform()).add_component<bh::AudioSource>();
}

void build_camera(bh::World& world) {
    auto& o = world.create_object("Main Camera");
    o.transform().set_position(kCameraPosition);
    o.add_component<bh::Camera>().orthographic_size = kCameraSize;
    auto& anim = o.add_component<bh::Animator>();
    anim.add_clip("Rock", clips::camera_rock());
    o.add_component<CameraManager>().animator = &anim;
}

/// The scenery of each run of ten stages, in order: the dunes at sunset, a green meadow, snowy
/// peaks, a moonlit night, and the ember hills of the last stages. The ground is tinted to match.
std::vector<SceneryLook> scenery_looks() {
    auto sky = [](const std::string& art) { return art_sprite(art, {1280, 720}, {640, 360}, 1.04f); };
    return {{sky("sky"), {}},
            {sky("sky_meadow"), {}},
            {sky("sky_snow"), bh::Color(0.92f, 0.96f, 1.0f)},
            {sky("sky_night"), bh::Color(0.68f, 0.66f, 0.84f)},
            {sky("sky_ember"), bh::Color(0.96f, 0.8f, 0.74f)}};
}

void build_world(bh::World& world) {
    std::vector<SceneryLook> looks = scenery_looks();
    // The sky stays with the view, a little larger than it so that a shake shows no edge.
    auto& sky = sprite_object(world, {.name = "Sky",
                                      .sprite = looks[0].sky,
                                      .at = {kCameraPosition.x, kCameraPosition.y, 0},
                                      .layer = kSkyLayer});
    auto& scenery = sky.add_component<Scenery>();
    scenery.looks = std::move(looks);
    scenery.sky = sky.get_component<bh::SpriteRenderer>();

    // The ground: tiles whose walking line sits on y = 0, and one long solid box under them.
    auto& ground = world.create_object("Ground");
    ground.set_tag(game_common::tag::Ground);
    ground.set_layer(layer::Ground);
    const float tile = 256.0f * 1.15f / kScreenPixelsPerUnit - 0.02f;  // a hair of overlap hides the seams
    for (int i = 0; i < 7; ++i)
        scenery.ground.emplace_back(
            sprite_object(world, {.name = "Tile" + std::to_string(i),
                                  .sprite = art_sprite("ground", {256, 128}, {0, 14}, 1.15f),
                                  .at = {-12.0f + tile * static_cast<float>(i), 0, 0},
                                  .layer = kGroundLayer,
                                  .parent = &ground.transform()})
                .get_component<bh::SpriteRenderer>());
    auto& box = ground.add_component<bh::BoxCollider2D>(Vec2{80, 4});
    box.set_offset({10, -2});

    auto& backstop = world.create_object("Backstop");
    backstop.set_layer(layer::Backstop);
    backstop.transform().set_position({kBackstopX + 1, 20, 0});
    backstop.add_component<bh::BoxCollider2D>(Vec2{2, 60}).set_friction(0.0f);
}

Column_Script& build_column(bh::World& world) {
    auto& column = world.create_object("Column");
    column.transform().set_position({kColumnX, 0, 0});
    auto& visual = sprite_object(world, {.name = "Visual",
                                         .sprite = art_sprite("column", {160, 420}, {80, 420}, kColumnScale),
                                         .layer = kColumnLayer,
                                         .parent = &column.transform()});
    auto& anim = visual.add_component<bh::Animator>();
    anim.add_clip("rock", clips::rock());

    // The archer stands on the top platform.
    auto& platform = world.create_object("Platform", &column.transform());
    platform.set_layer(layer::Column);
    platform.transform().set_local_position({0, kColumnTop - 0.15f, 0});
    platform.add_component<bh::BoxCollider2D>(Vec2{2.0f, 0.3f}).set_friction(1.0f);

    // The HP bar on the tower face.
    auto& bar = world.create_object("HPBar", &column.transform());
    bar.transform().set_local_position({0, (420.0f - 110.0f) * kColumnScale / kScreenPixelsPerUnit, 0});
    auto& canvas = bar.add_component<bh::Canvas>();
    canvas.set_mode(bh::CanvasMode::World);
    canvas.world_units_per_pixel = 124.0f / 128.0f / kScreenPixelsPerUnit;
    bar.add_component<bh::RectTransform>().set_size_delta({128, 20});
    add_image(ui_fill(bar, "Frame"), "hpbar_frame");
    auto& fill = add_image(ui_child(bar, {.name = "Fill", .pivot = {0, 0}, .pos = {4, 4}, .size = {120, 12}}),
                           "hpbar_fill_column");
    fill.fill_method = bh::FillMethod::Horizontal;

    auto& cs = column.add_component<Column_Script>();
    cs.animator = &anim;
    cs.hpbar = &fill;
    auto& look = column.add_component<ColumnLook>();
    look.column = &cs;
    look.renderer = visual.get_component<bh::SpriteRenderer>();
    look.whole = art_sprite("column", {160, 420}, {80, 420}, kColumnScale);
    look.cracked = art_sprite("column_cracked", {160, 420}, {80, 420}, kColumnScale);
    return cs;
}

void build_input(bh::World& world) {
    auto& o = world.create_object("Usercharacter_Controller");
    auto& uc = o.add_component<Usercharacter_Controller>();
    auto& marker = sprite_object(world, {.name = "PressMarker",
                                         .sprite = art_sprite("press_marker", {64, 64}, {32, 32}),
                                         .layer = kMarkerLayer});
    marker.set_active(false);
    auto& line_obj = world.create_object("AimLine");
    auto& line = line_obj.add_component<bh::LineRenderer>();
    line.width = 0.07f;
    line.color = bh::Color(1.0f, 0.95f, 0.84f, 0.8f);
    line_obj.set_active(false);
    uc.blackcircle = &marker;
    uc.linerenderer = &line;
}

/// The middle of the parent, for panels and windows.
constexpr Vec2 kCentre{0.5f, 0.5f};

void build_persistent_ui(bh::World& world) {
    auto& root = screen_canvas(world, "UIs", 20);
    auto& uis = root.add_component<UIs>();
    uis.tmptextObj = alarm_text_template();
    uis.Temptext_Parent_Obj = &ui_fill(root, "AlarmTexts");

    // The gift window: a dimmed screen, a panel with the bow, and OK.
    constexpr auto kLeft = bh::TextAnchor::MiddleLeft;
    constexpr auto kRight = bh::TextAnchor::MiddleRight;
    auto& window = modal_layer(root, "GiftWindow", 0.55f);
    auto& panel = ui_child(
        window,
        {.name = "Panel", .anchor_min = kCentre, .anchor_max = kCentre, .pos = {0, 10}, .size = {560, 460}});
    add_image(panel, "result_panel");
    add_image(ui_at(panel, "Box", {280, 18}, {112, 112}), "gift_box");
    add_shadowed_text(
        ui_at(panel, "Title", {280, 108}, {500, 56}),
        {.text = bh::tr("A GIFT BOW FOR YOU!"), .size = 36, .colour = colour::gold, .offset = 3});
    auto& gift = window.add_component<giftWindowScript>();
    uis.giftwindowscript = &gift;
    gift.giftimage = &add_image(ui_at(panel, "BowImage", {140, 250}, {80, 160}), "bow_0");
    gift.bowname_text =
        &add_text(ui_at(panel, "BowName", {370, 180}, {300, 48}), {.size = 34, .colour = colour::dark_red});
    add_text(ui_at(panel, "SpeedLabel", {330, 240}, {180, 40}),
             {.text = bh::tr("Speed Lv."), .size = 26, .colour = colour::outline, .align = kLeft});
    gift.bowspd_text = &add_text(ui_at(panel, "Speed", {470, 240}, {100, 40}),
                                 {.size = 30, .colour = colour::outline, .align = kRight});
    add_text(ui_at(panel, "TensionLabel", {330, 290}, {180, 40}),
             {.text = bh::tr("Tension"), .size = 26, .colour = colour::outline, .align = kLeft});
    gift.bowtension_text = &add_text(ui_at(panel, "Tension", {470, 290}, {100, 40}),
                                     {.size = 30, .colour = colour::outline, .align = kRight});
    bh::Button& ok = *art_button(ui_at(panel, "OkButton", {280, 390}, {220, 82}), bh::tr("OK"), 36).button;
    bh::Ref<giftWindowScript> g = &gift;
    bh::Ref<UIs> u = &uis;
    ok.add_listener([u] {
        if (u) u->Play_btnonclicksound();
    });
    ok.add_listener([g] {
        if (g) g->okonclick();
    });
    window.set_active(false);

    // Only the first copy survives between screens; a later one removes itself when it wakes.
    const auto* shown = published<PersistentUiHandles>(world);
    if (!shown || !shown->gift_ok) publish(world, PersistentUiHandles{.gift = &gift, .gift_ok = &ok});
}

/// Tap-to-start: one button over the whole screen, the prompt, and the stage.
void build_tap_to_start(bh::GameObject& root, MainUi& out) {
    auto& layer = ui_fill(root, "UI_TAPTOSTART");
    out.tap_to_start = &layer.add_component<bh::Button>();
    auto& stage = ui_child(layer, {.name = "Stage",
                                   .anchor_min = {0.5f, 0},
                                   .anchor_max = {0.5f, 0},
                                   .pivot = {0.5f, 0},
                                   .pos = {0, 40},
                                   .size = {600, 80}});
    auto& stage_label = stage.add_component<StageLabel>();
    stage_label.text = &add_shadowed_text(stage, {.text = "STAGE 1",
                                                  .size = 64,
                                                  .colour = colour::dark_red,
                                                  .offset = 3,
                                                  .shadow = colour::light_shadow});
    auto& cleared = ui_child(layer, {.name = "Cleared",
                                     .anchor_min = {0.5f, 0},
                                     .anchor_max = {0.5f, 0},
                                     .pivot = {0.5f, 0},
                                     .pos = {0, 118},
                                     .size = {600, 30}});
    stage_label.cleared = &add_text(cleared, {.size = 22, .colour = colour::outline});
    auto& prompt = ui_child(layer, {.name = "TapToStart",
                                    .anchor_min = {0.5f, 0},
                                    .anchor_max = {0.5f, 0},
                                    .pos = {120, 250},
                                    .size = {560, 120}});
    add_shadowed_text(prompt,
                      {.text = bh::tr("TAP TO START"), .size = 60, .colour = colour::gold, .offset = 4});
    add_image(ui_child(prompt, {.name = "Hand",
                                .anchor_min = {0.5f, 1},
                                .anchor_max = {0.5f, 1},
                                .pivot = {0.5f, 0},
                                .size = {72, 84}}),
              "hand_tap");
    prompt.add_component<bh::Animator>().add_clip("pulse", clips::pulse());
    prompt.add_component<PlayOnEnable>("pulse");
    out.taptostart_layer = &layer;
    out.start_prompt = &prompt;

    // The way to the side modes, under the HUD's upgrade buttons and clear of the prompt. A child
    // of the layer, so it shows only at tap-to-start and, drawn over the layer's own button, takes
    // the presses on it: a tap here never starts a battle.
    auto& modes = ui_child(layer, {.name = "ModesButton",
                                   .anchor_min = {1, 0},
                                   .anchor_max = {1, 0},
                                   .pivot = {1, 0},
                                   .pos = {-10, 176},
                                   .size = {176, 64}});
    art_button(modes, bh::tr("MODES"), 30);
    out.modes = &load_scene_on_click(modes, "ModeListScene");
}

/// The bow lesson over the battle: a hand that presses, draws back, holds and lets go, under its words.
void build_bow_hint(bh::GameObject& root) {
    auto& holder = ui_fill(root, "BowHint");
    auto& body = ui_fill(holder, "Body");
    constexpr Vec2 kPress{760, 340};
    add_shadowed_text(
        ui_at(body, "Words", {700, 240}, {640, 70}),
        {.text = bh::tr("drag back, hold, release"), .size = 44, .colour = colour::gold, .offset = 3});
    auto& marker = add_image(ui_at(body, "Marker", kPress, {48, 48}), "press_marker");
    // The fingertip of the art sits a third in from its left, at its top.
    auto& hand = ui_child(body, {.name = "Hand", .pivot = {0.33f, 0.05f}, .pos = kPress, .size = {72, 84}});
    auto& hint = holder.add_component<BowHint>();
    hint.body = &body;
    hint.hand = hand.get_component<bh::RectTransform>();
    hint.hand_image = &add_image(hand, "hand_tap");
    hint.marker = &marker;
    hint.press = kPress;
    body.set_active(false);
}

/// The result panel's experience bar, its percentage and its label.
void build_exp_bar(bh::GameObject& panel, victoryscript& vs) {
    auto& exp = ui_at(panel, "ExpBar", {420, 275}, {300, 30});
    add_image(exp, "expbar_frame");
    auto& fill =
        add_image(ui_child(exp, {.name = "Fill", .anchor_max = {1, 1}, .size = {-12, -12}}), "expbar_fill");
    fill.fill_method = bh::FillMethod::Horizontal;
    vs.exppercentimage = &fill;
    vs.exppercenttext =
        &add_shadowed_text(ui_fill(exp, "Percent"), {.size = 22, .colour = colour::cream, .offset = 2});
    add_text(
        ui_at(panel, "ExpLabel", {420, 250}, {300, 20}),
        {.text = bh::tr("EXP"), .size = 18, .colour = colour::outline, .align = bh::TextAnchor::MiddleLeft});
}

/// The result panel: the outcome banner, the bow, the stats and the experience bar, continue and
/// the rewarded-ad offer.
void build_result_panel(bh::GameObject& root, MainUi& out) {
    auto& result = modal_layer(root, "ResultPanel", 0.45f);
    auto& panel = ui_child(
        result,
        {.name = "Panel", .anchor_min = kCentre, .anchor_max = kCentre, .pos = {0, 30}, .size = {640, 420}});
    add_image(panel, "result_panel");
    auto& banner = ui_at(panel, "Banner", {320, 0}, {512, 160});
    auto& banner_img = add_image(banner, "banner_victory");
    auto& title_box =
        ui_child(banner, {.name = "Title", .anchor_max = {1, 0}, .pos = {0, 84}, .size = {-120, 64}});
    auto& vs = result.add_component<victoryscript>();
    vs.victorydefeattext = &add_shadowed_text(
        title_box, {.text = bh::tr("VICTORY"), .size = 52, .colour = colour::cream, .offset = 3});
    auto& look = result.add_component<BannerLook>();
    look.title = vs.victorydefeattext;
    look.banner = &banner_img;
    look.victory = ui_sprite("banner_victory");
    look.defeat = ui_sprite("banner_defeat");
    auto& stars = result.add_component<ResultStars>();
    stars.panel = &vs;
    stars.full = ui_sprite("star");
    stars.empty = ui_sprite("star_empty");
    // Where the ribbon's art leaves room for them: the middle one higher and larger.
    const Vec2 star_at[3] = {{196, 22}, {256, 12}, {316, 22}};
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 44.0f : 32.0f;
        stars.stars[static_cast<size_t>(i)] =
            &add_image(ui_at(banner, "Star" + std::to_string(i), star_at[i], {size, size}), "star");
    }

    auto& bow_frame = ui_at(panel, "BowFrame", {130, 215}, {150, 200});
    add_image(bow_frame, "panel");
    vs.bowimage = &add_image(ui_at(bow_frame, "Bow", {75, 100}, {80, 160}), "bow_0");

    vs.killcounttext = &stat_row(panel, "Kills", bh::tr("Monsters"), {420, 120});
    vs.lvtext = &stat_row(panel, "Level", bh::tr("STR Lv."), {420, 168});
    vs.dmgtext = &stat_row(panel, "Damage", bh::tr("Damage"), {420, 216});

    build_exp_bar(panel, vs);
    vs.levelupeff_parent = &ui_at(panel, "LevelUp", {130, 215}, {10, 10});
    vs.levelupEff = levelup_effect_template();

    const ArtButton cont =
        art_button(ui_at(panel, "ToStartButton", {470, 362}, {240, 88}), bh::tr("CONTINUE"), 34);
    auto& wait = result.add_component<WaitForPayout>();
    wait.panel = &vs;
    wait.button = cont.button;

    auto& reward = ui_at(panel, "RewardButton", {170, 362}, {240, 88});
    const ArtButton reward_btn = art_button(reward, "", 34);
    add_image(ui_child(reward, {.name = "Icon",
                                .anchor_min = {0, 0.44f},
                                .anchor_max = {0, 0.44f},
                                .pos = {50, 0},
                                .size = {64, 64}}),
              "icon_ad");
    add_image(ui_child(reward, {.name = "Coin",
                                .anchor_min = {1, 0.44f},
                                .anchor_max = {1, 0.44f},
                                .pos = {-48, 0},
                                .size = {40, 40}}),
              "icon_coin");
    vs.rewardcointext = reward_btn.label;
    vs.rewardBtnObj = &reward;

    bh::Ref<victoryscript> v = &vs;
    cont.button->add_listener([v] {
        if (v) v->tostartconclick();
    });
    reward_btn.button->add_listener([v] {
        if (v) v->rewardad_onclick();
    });
    for (const ArtButton* b : {&cont, &reward_btn})
        b->button->add_listener([] {
            if (UIs::instance) UIs::instance->Play_btnonclicksound();
        });
    result.set_active(false);
    out.panel = &vs;
    out.to_start = cont.button;
    out.reward = reward_btn.button;
}

MainUi build_main_ui(bh::World& world) {
    MainUi out;
    bh::GameObject& main_ui = screen_canvas(world, "GameUI", kMainUiOrder);
    build_tap_to_start(main_ui, out);
    build_bow_hint(main_ui);
    // On a canvas of its own over the HUD: while the panel is up, only its buttons work.
    build_result_panel(screen_canvas(world, "ResultUI", kResultOrder), out);
    return out;
}

GameManager& build_game_manager(bh::World& world, const MainUi& ui, Column_Script& column) {
    auto& o = world.create_object("GameManager");
    auto& gm = o.add_component<GameManager>();
    gm.UI_TAPTOSTART = ui.taptostart_layer;
    gm.victoryscript = ui.panel;
    gm.mycharacterStartPos = kArcherStart;
    gm.columnScript = &column;
    gm.taptostart_obj = ui.start_prompt;
    gm.CHARACTER_PREFAB_LIST = {archer_template()};
    for (int k = 0; k < kMonsterTemplates; ++k) gm.EnemyPrefab_List.push_back(monster_template(k));
    for (int b = 0; b < kBowCount; ++b) gm.Arrow_PREFAB_LIST.push_back(arrow_template(b));
    gm.BombObj = bomb_blast_template();
    gm.ThunderObj = thunder_strike_template();
    gm.DeadEffectObj = dead_puff_template();
    gm.DAMAGE_OBJ = floating_text_template();
    gm.RealCoinPrefab = coin_template();
    gm.x_force_min = 100;
    gm.x_force_max = 250;
    gm.y_force_min = 200;
    gm.y_force_max = 350;
    gm.angularvel_min = -360;
    gm.angularvel_max = -120;
    gm.damage_xforce_min = -60;
    gm.damage_xforce_max = 60;

    bh::Ref<GameManager> g = &gm;
    ui.tap_to_start->add_listener([g] {
        if (g) g->TAPTOSTART_ONCLICK();
    });
    return gm;
}

}  // namespace

void build_screen_managers(bh::World& world) {
    build_table_holder(world);
    world.create_object("Savedatamanager").add_component<Savedatamanager>();
    build_audio(world);
    build_persistent_ui(world);
}

void build_game_scene(bh::World& world) {
    world.time().set_fixed_delta_time(kFixedStep);
    if (auto* physics = world.service<bh::PhysicsWorld>()) apply_collision_matrix(*physics);

    // Creation order is start-up order: every creation callback runs before any enable callback,
    // in this order. The screen's managers come first (loading the record repairs it against the
    // tables), then what subscribes to the record, and the game manager last, whose enabling
    // enters tap-to-start and so needs the input controller and the UI registered.
    build_camera(world);
    build_world(world);
    Column_Script& column = build_column(world);
    build_input(world);
    MainUi ui = build_main_ui(world);
    HudHandles hud = build_hud(world);
    add_ad_button(hud, build_game_manager(world, ui, column));
    publish(world, GameSceneHandles{.ui = std::move(ui), .hud = std::move(hud)});
}

void build_ad_manager(bh::World& world) {
    world.create_object("AdManager").add_component<AdManager>();
}

bh::SceneDef game_screen() {
    return {.managers = {build_screen_managers, build_ad_manager},
            .build = build_game_scene,
            .ready = [](bh::World&) {
                const GameManager* gm = GameManager::instance.get();
                return gm && gm->Scenestate == SCENE_STATE::TAPTOSTART && gm->currentMyCharacter;
            }};
}

}  // namespace content
