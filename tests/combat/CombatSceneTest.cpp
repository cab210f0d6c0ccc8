// Combat scene tests: a small battle field built in the test, with
// physics, a scripted pointer and scripted gameplay chance, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/GameManager.h"
#include "game/combat/BowCharacter.h"
#include "game/combat/CoinScript.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Monster.h"
#include "game/combat/Monster_Controller.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/combat/arrowScript.h"
#include "game/combat/diamondarrow_Script.h"
#include "game/common/CameraManager.h"
#include "game/common/Instance.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Gamemathmanager.h"
#include "game/data/Savedatamanager.h"
#include "game/screens/AudioManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using Kind = bh::InputEvent::Kind;

// Ability rows with a different value in every row, so an off-by-one shows:
// position 0 (level 1) deals 100, position 1 gives the speed 20, position 2 the charge 0.25.
std::shared_ptr<Per_AbilityLv> ability_rows() {
    auto t = std::make_shared<Per_AbilityLv>();
    // Read as the charge a frame and the arrow speed. Taking a neighbouring row instead of
    // position 2 would give 0.125 or 0.3 for the charge, neither of which passes for 0.25.
    const float spd[] = {0.01f, 0.125f, 0.25f, 0.3f};
    const float tension[] = {1.0f, 20.0f, 30.0f, 40.0f};
    for (int p = 0; p < 4; ++p) {
        Per_AbilityLv::Param row;
        row.level = p + 1;
        row.STR_Value = 100.0 * (p + 1);
        row.upgradeCoin = 1000;
        row.SPD = spd[p];
        row.tensionVal = tension[p];
        t->param.push_back(row);
    }
    return t;
}

// Bow 0: tension 2.9 (truncated to level 2, position 1: speed 20), spdLv 1 (position 2: 0.25 a
// frame). Bow 1: spdLv 2 (position 3: 0.3 a frame). Bow 2, the piercing one, like bow 0.
std::shared_ptr<Per_BowTable> bow_rows() {
    auto t = std::make_shared<Per_BowTable>();
    for (int b = 0; b < 3; ++b) {
        Per_BowTable::Param row;
        row.bowNum = b;
        row.Name = "bow" + std::to_string(b);
        // Truncating gives level 2 and the speed 20; rounding would give level 3 and the speed 30.
        row.장력 = 2.9f;
        row.spdLv = b == 1 ? 2 : 1;
        t->param.push_back(row);
    }
    return t;
}

bh::AudioClip short_clip(const std::string& name) {
    // 441 samples of silence, a hundredth of a second at 44100 a second, as the tests look at
    // which sound is traced and not at its samples.
    return bh::AudioClip(name, std::vector<int16_t>(441, 0));
}

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Builds a fresh battle field for each test: the archer at x = -6, the column at -4, the ground
// below, and monsters that come in at x = 11. A test scripts the chance values and the pointer,
// steps the world frame by frame, reads the components directly and, towards its end, searches the
// trace file for the events that were logged.
class CombatScene : public ::testing::Test {
  protected:
    // Carries the name of the running test, so that different tests run side by side as separate
    // processes do not write to one file.
    std::filesystem::path trace_path =
        std::filesystem::temp_directory_path() /
        ("bowhold-combat-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         ".jsonl");
    // Members are set up in the order of declaration, so the world has to stand above the services
    // installed in it.
    bh::World w;
    bh::PhysicsWorld& physics = bh::install_physics(w);
    bh::Input& input = bh::install_input(w);
    bh::Trace& trace = w.set_service(std::make_shared<bh::Trace>());
    // Plain pointers without ownership, filled in by SetUp: the random source belongs to the world
    // and the record to the Savedatamanager, so they hold as long as those owners keep them.
    bh::ScriptedRandom* chance = nullptr;
    UserDataClass* record = nullptr;
    GameManager* gm = nullptr;
    Usercharacter_Controller* controller = nullptr;
    BowCharacter* archer = nullptr;
    Column_Script* column = nullptr;
    bh::Animator* camera_animator = nullptr;
    // Filled by the first traced() call, which lets later calls look for other events after the
    // file is closed.
    std::string trace_text;

    void SetUp() override {
        ASSERT_EQ(trace.open(trace_path.string()).error, "");
        auto scripted = std::make_unique<bh::ScriptedRandom>();
        // The pointer is taken before the move, after which scripted is empty while the object
        // lives on in the world.
        chance = scripted.get();
        w.set_random(std::move(scripted));
        w.set_service(bh::make_silent_audio(w));

        auto& cam = w.create_object("Main Camera");
        cam.add_component<bh::Camera>().orthographic_size = 5;
        camera_animator = &cam.add_component<bh::Animator>();
        cam.add_component<CameraManager>().animator = camera_animator;

        auto& tables = w.create_object("tables").add_component<ERDTable_Manager>();
        tables.per_abilitylv_Table = ability_rows();
        tables.per_bowtable = bow_rows();
        tables.bowSpriteArray = {"bow0.svg", "bow1.svg", "bow2.svg"};
        tables.arrowSpriteArray = {"arrow0.svg", "arrow1.svg", "arrow2.svg"};
        // In the order of the bow numbers: bow 0 is expected to fire with fire_woodenbow and hit
        // with hit_woodenbow.
        tables.arrow_whenfire_soundarray = {"fire_woodenbow", "fire_coolbow", "fire_blackbow"};
        tables.arrow_damaged_soundarray = {"hit_woodenbow", "hit_coolbow", "hit_blackbow"};

        // The record, created directly: the manager's object stays inactive, so it never loads or
        // saves a file.
        auto& save_obj = w.create_object("save");
        save_obj.set_active(false);
        auto& save = save_obj.add_component<Savedatamanager>();
        save.Userdata = std::make_unique<UserDataClass>();
        record = save.Userdata.get();
        record->UserStageList.push_back(std::make_shared<Userdata_PerStage>());
        game_common::adopt_instance(save);

        auto& audio_obj = w.create_object("audio");
        auto& audio = audio_obj.add_component<AudioManager>();
        for (int i = 0; i < 4; ++i)
            audio.eff_audio_list.emplace_back(&audio_obj.add_component<bh::AudioSource>());
        // The names listed in the two sound arrays of the tables; a name missing here would have
        // no clip in the library.
        for (const char* n : {"fire_woodenbow", "fire_coolbow", "fire_blackbow", "hit_woodenbow",
                              "hit_coolbow", "hit_blackbow"})
            audio.clip_library[n] = short_clip(n);
        audio.getcoin = short_clip("getcoin");

        auto& ground = w.create_object("Ground");
        ground.set_tag("Ground");
        ground.transform().set_position({0, -3.5f, 0});
        // With a height of 1 around y = -3.5 the top is at -3, so a coin of radius 0.25 rests at y
        // = -2.75.
        ground.add_component<bh::BoxCollider2D>(bh::Vec2{60, 1});

        auto& col = w.create_object("Column");
        col.transform().set_position({-4, 0, 0});
        column = &col.add_component<Column_Script>();
        column->animator = &col.add_component<bh::Animator>();
        auto& bar = w.create_object("column hp", &col.transform());
        column->hpbar = &bar.add_component<bh::Image>();

        auto& input_obj = w.create_object("input");
        controller = &input_obj.add_component<Usercharacter_Controller>();
        auto& marker = w.create_object("blackcircle", &input_obj.transform());
        marker.set_active(false);
        controller->blackcircle = &marker;
        auto& line = w.create_object("aimline", &input_obj.transform());
        controller->linerenderer = &line.add_component<bh::LineRenderer>();
        line.set_active(false);

        // GameManager from a template so that it is created but not enabled: enabling would enter
        // tap-to-start, which this field does not need.
        bh::GameObject& gm_obj = w.instantiate(bh::Template(
            "GameManager", [](bh::GameObject& o) { o.add_component<GameManager>().set_enabled(false); }));
        gm = gm_obj.get_component<GameManager>();
        gm->columnScript = column;
        gm->DAMAGE_OBJ = floating_text();
        // Picked by the archer's bowNum, so the piercing arrow at index 2 belongs to bow 2.
        gm->Arrow_PREFAB_LIST = {arrow_template(0), arrow_template(1), piercing_template()};
        gm->RealCoinPrefab = coin_template();
        gm->EnemyPrefab_List = {monster_template()};
        gm->damage_xforce_min = -50;
        gm->damage_xforce_max = 50;

        bh::GameObject& a = make_archer({-6, 0});
        gm->currentMyCharacter = &a;
        gm->currentBowchar = a.get_component<BowCharacter>();
        archer = gm->currentBowchar.get();
        archer->set_Bow(0);
    }

    // gtest calls this after a failed assertion too, so the trace file is removed either way.
    void TearDown() override { std::filesystem::remove(trace_path); }

    // --- templates and objects ------------------------------------------------------------------

    static bh::Template floating_text() {
        // Runs for every object made from the template, so each text gets a label of its own.
        return bh::Template("floating text", [](bh::GameObject& o) {
            o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
            bh::GameObject& label = o.world().create_object("label", &o.transform());
            label.add_component<bh::Text>();
        });
    }

    static bh::Template arrow_template(int32_t arrowNum) {
        // The number is captured by value because the template runs after this function has
        // returned.
        return bh::Template("arrow", [arrowNum](bh::GameObject& o) {
            o.set_tag("arrow");
            auto& body = o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.bullet = true});
            // At full charge the arrow covers 20 * 0.02 = 0.4 a step, less than its own length of
            // 0.6, so it cannot pass over a target between two steps.
            auto& box = o.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.1f});
            // A trigger reports the contact through on_trigger_enter without pushing the bodies
            // apart.
            box.set_trigger(true);
            auto& a = o.add_component<arrowScript>();
            a.coll = &box;
            a.rigid = &body;
            a._trans = &o;
            a.arrowNum = arrowNum;
        });
    }

    static bh::Template piercing_template() {
        return bh::Template("piercing arrow", [](bh::GameObject& o) {
            // No gravity, so the arrow stays at one height and meets a whole row of monsters.
            auto& body =
                o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0, .bullet = true});
            auto& box = o.add_component<bh::BoxCollider2D>(bh::Vec2{0.6f, 0.1f});
            box.set_trigger(true);
            auto& a = o.add_component<diamondarrow_Script>();
            a.coll = &box;
            a.rigid = &body;
            a._trans = &o;
            a.damageMultiplier = 1.0;
        });
    }

    static bh::Template coin_template() {
        return bh::Template("coin", [](bh::GameObject& o) {
            auto& body = o.add_component<bh::Rigidbody2D>();
            auto& circle = o.add_component<bh::CircleCollider2D>(0.25f);
            auto& c = o.add_component<CoinScript>();
            c.rigid = &body;
            c.coll = &circle;
            // Gliding covers 3 * 0.02 = 6% of the remaining distance each frame.
            c.approach_scaler = 3;
        });
    }

    // A walker: body, "Enemy" collider, foot collider, HP bar, animator. Walks 0.5 a frame and
    // strikes from 1.2 along x, every 0.5 s.
    static bh::Template monster_template() {
        return bh::Template("monster", [](bh::GameObject& o) {
            o.set_tag("Enemy");
            // No Monster_Controller is added here; the tests get it from SpawnEnemy and find it on
            // this same object.
            auto& m = o.add_component<Monster>();
            // Kinematic, so gravity and contacts do not move it and the walk alone sets its
            // position.
            m.rigid = &o.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.type = bh::BodyType::Kinematic});
            o.add_component<bh::BoxCollider2D>(bh::Vec2{0.5f, 4.0f});
            bh::World& w = o.world();
            bh::GameObject& body = w.create_object("body", &o.transform());
            body.transform().set_local_position({0, 0.5f, 0});
            m.bodycoll = &body;
            bh::GameObject& foot = w.create_object("foot", &o.transform());
            m.footcoll = &foot.add_component<bh::BoxCollider2D>(bh::Vec2{0.4f, 0.1f});
            bh::GameObject& bar = w.create_object("hp", &o.transform());
            m.HPbar_Img = &bar.add_component<bh::Image>();
            m.animator = &o.add_component<bh::Animator>();
            m.attacktype = AttackType::butt;
            m.movingtype = MovingType::walk;
            m.attack_interval = 0.5f;
            m.attack_range = 1.2f;
            // 25 units a second times a frame of 0.02 s gives the 0.5 a frame.
            m.moveSpeed = 25;
        });
    }

    bh::GameObject& make_archer(bh::Vec2 at) {
        bh::GameObject& o = w.create_object("Player");
        o.set_tag("Player");
        o.transform().set_position(at);
        auto& b = o.add_component<BowCharacter>();
        // Arrow, hand and guide hang under the bow and turn with it, while the gauge hangs under
        // the player and keeps its place.
        bh::GameObject& bow = w.create_object("bow", &o.transform());
        b.bowTrans = &bow;
        b.bowspriteren =
            &bow.add_component<bh::SpriteRenderer>(bh::make_sprite("authored_bow.svg", 120, {0.2f, 0.5f}));
        bh::GameObject& img = w.create_object("bowimg", &bow.transform());
        // Arrows start from this point. With the bow level and the archer at (-6, 0) it lies at
        // (-5.7, 0.5), so targets at y = 0.5 are straight ahead.
        img.transform().set_local_position({0.3f, 0.5f, 0});
        b.bowImgObj = &img;
        bh::GameObject& nocked = w.create_object("nocked", &bow.transform());
        b.arrowspriteren = &nocked.add_component<bh::SpriteRenderer>();
        bh::GameObject& hand = w.create_object("hand", &bow.transform());
        hand.set_active(false);
        b.hand = &hand;
        bh::GameObject& guide = w.create_object("guide", &bow.transform());
        guide.set_active(false);
        b.bow_targetline = &guide;
        bh::GameObject& gauge = w.create_object("gauge", &o.transform());
        b.gagebar_image = &gauge.add_component<bh::Image>();
        return o;
    }

    // A monster spawned the battle's way (at x = 11, y from the script), then stood still at `at`.
    Monster& standing_monster(bh::Vec2 at, double hp) {
        // SpawnEnemy draws the height from the script, so the value has to be queued first.
        chance->push_float(1.0f);
        Monster_Controller* c = gm->SpawnEnemy(0);
        c->to_deactivate();
        c->game_object().transform().set_position(bh::Vec3(at));
        Monster& m = *c->monsterPrefab;
        // The full HP goes first because set_Hp fills the bar with hp / totalhp.
        m.totalhp = hp;
        m.set_Hp(hp);
        return m;
    }

    // --- input --------------------------------------------------------------------------------

    bh::Vec2 screen(bh::Vec2 world_point) const {
        // Scripted events carry screen points, while the tests think in world points.
        return bh::Camera::main(w)->world_to_screen(bh::Vec3(world_point));
    }

    /// A press at `from` on the next frame, `held` frames of the pointer at `to`, then the release.
    /// Returns the frame of the release.
    uint64_t drag(bh::Vec2 from, bh::Vec2 to, int held) {
        // The press falls in the next step. With held = 7 the moves take the 7 frames after it and
        // the release the 8th; with held = 0 the release follows the press at once.
        uint64_t f = w.time().frame_count() + 1;
        std::vector<bh::InputEvent> ev;
        ev.push_back({f, Kind::Down, screen(from), "", false});
        for (int i = 1; i <= held; ++i)
            ev.push_back({f + static_cast<uint64_t>(i), Kind::Move, screen(to), "", false});
        uint64_t up = f + static_cast<uint64_t>(held) + 1;
        ev.push_back({up, Kind::Up, screen(to), "", false});
        // Replaces the earlier script, so a second drag would cut off one still running.
        input.set_source(std::make_unique<bh::ScriptInputSource>(std::move(ev)));
        return up;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.step();
    }
    void step_until(uint64_t frame) {
        while (w.time().frame_count() < frame) w.step();
    }

    // --- trace --------------------------------------------------------------------------------

    /// The lines of one event kind, as written (closes the trace; call it once, at the end).
    std::vector<std::string> traced(const std::string& event) {
        // Closing writes out what is still buffered before the file is read. Later calls skip this
        // and search the kept text, and nothing that happens after the first call is recorded.
        if (trace.is_open()) {
            trace.close();
            trace_text = read_all(trace_path);
        }
        std::vector<std::string> out;
        std::istringstream in(trace_text);
        // The closing quote belongs to the key, so "coin" does not also match "coin_drop" lines.
        const std::string key = "\"event\":\"" + event + "\"";
        for (std::string line; std::getline(in, line);)
            if (line.find(key) != std::string::npos) out.push_back(line);
        return out;
    }
};

template <class T>
std::vector<T*> all_of(bh::World& w) {
    std::vector<T*> out;
    w.for_each_object([&](bh::GameObject& o) {
        // An object can be visited after its destruction was asked for, and such ones are left
        // out. The pointers returned hold until a later step destroys their objects.
        if (!o.destroy_requested())
            if (T* t = o.get_component<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace

// --- aim and shoot ---------------------------------------------------------------------

TEST_F(CombatScene, ChargeAfterNHeldFramesIsMinOfOneAndNTimesGage1Tick) {
    controller->to_Activated(archer);
    // Bow 0's spdLv 1 takes the row at position 2, not the level lookup (which would be position 0).
    ASSERT_FLOAT_EQ(controller->Gage1Tick, 0.25f);
    // Seven held frames are scripted and six are stepped below, so the pointer is still down at
    // the checks. The pull is (-2, 1), with a length of sqrt(5) = 2.24.
    drag({-6, 0}, {-8, 1}, 7);
    w.step();  // the press
    EXPECT_TRUE(controller->isDown);
    // The press frame itself adds no charge; the first tick comes with the first held frame.
    EXPECT_EQ(controller->gagevalue, 0.0f);
    for (int n = 1; n <= 6; ++n) {
        w.step();
        EXPECT_FLOAT_EQ(controller->gagevalue, std::min(1.0f, n * 0.25f)) << n << " held frames";
        EXPECT_FLOAT_EQ(archer->gagebar_image->fill_amount(), std::min(1.0f, n * 0.25f));
    }
    // While held, the marker and the line are shown, the hand is drawn back by the pull / 3 (at
    // most 1) and the bow turns toward the shot.
    EXPECT_TRUE(controller->blackcircle->active_self());
    EXPECT_TRUE(controller->linerenderer->game_object().active_self());
    EXPECT_TRUE(archer->bow_targetline->active_self());
    // 2.24 / 3 = 0.745, below the limit of 1, and negative because the hand moves back from the
    // bow.
    EXPECT_FLOAT_EQ(archer->hand->transform().local_position().x, -std::min(1.0f, std::sqrt(5.0f) / 3.0f));
    // The shot goes against the pull, along (2, -1), which is -26.6 degrees; 57.29578 turns
    // radians into degrees.
    EXPECT_NEAR(archer->bowTrans->transform().rotation_degrees(), std::atan2(-1.0f, 2.0f) * 57.29578f, 1e-3);
    EXPECT_NEAR(controller->linerenderer->get_position(1).x, -8, 1e-5);
}

TEST_F(CombatScene, ChargeOfAnInexactTickGrowsPerFrameAndStopsAtOne) {
    // Record and archer both get the new bow before to_Activated, after which the tick is that of
    // bow 1.
    record->Set_selectedBowNum(1);
    archer->set_Bow(1);
    controller->to_Activated(archer);
    ASSERT_FLOAT_EQ(controller->Gage1Tick, 0.3f);
    drag({-6, 0}, {-7, 0}, 6);
    w.step();
    for (int n = 1; n <= 6; ++n) {
        w.step();
        // Sums of 0.3 are not exact in a float, hence the tolerance; the limit of 1 is met
        // exactly, as checked after the loop.
        EXPECT_NEAR(controller->gagevalue, std::min(1.0f, n * 0.3f), 1e-6) << n << " held frames";
    }
    EXPECT_EQ(controller->gagevalue, 1.0f);
}

TEST_F(CombatScene, PressAndReleaseOnConsecutiveFramesShootsAZeroVelocityArrow) {
    controller->to_Activated(archer);
    // No held frame means no charge, and the arrow speed of 20 * 0 is 0.
    uint64_t up = drag({-6, 0}, {-8, 0}, 0);
    step_until(up);
    ASSERT_FALSE(controller->isDown);
    EXPECT_EQ(controller->gagevalue, 0.0f);
    auto arrows = all_of<arrowScript>(w);
    ASSERT_EQ(arrows.size(), 1u);
    arrowScript& arrow = *arrows[0];
    // rigid turns false once the body is gone, so it also tells whether the arrow has stuck.
    ASSERT_TRUE(arrow.rigid);
    EXPECT_EQ(arrow.rigid->velocity(), (bh::Vec2{0, 0}));
    EXPECT_EQ(arrow.transform().euler_angles().z, 0.0f);
    EXPECT_EQ(arrow.game_object().layer(), 10);
    EXPECT_EQ(arrow.transform().position(), archer->bowImgObj->transform().position());
    // The marker, line, hand and guide are hidden again.
    EXPECT_FALSE(controller->blackcircle->active_self());
    EXPECT_FALSE(controller->linerenderer->game_object().active_self());
    EXPECT_FALSE(archer->hand->active_self());
    EXPECT_FALSE(archer->bow_targetline->active_self());

    // It simply falls from the bow, pointing along its flight, and sticks in the ground.
    steps(10);
    ASSERT_TRUE(arrow.rigid);
    EXPECT_LT(arrow.rigid->velocity().y, 0.0f);
    EXPECT_NEAR(arrow.transform().rotation_degrees(), -90.0f, 1e-3);
    // The fall is from y = 0.5 to the top of the ground at -3; the 80 steps in all give it 1.6 s.
    steps(70);
    EXPECT_TRUE(arrow.is_ground_after);
    EXPECT_FALSE(arrow.is_damage_after);
    EXPECT_FALSE(arrow.rigid);
    EXPECT_EQ(arrow.transform().parent(), &w.find("Ground")->transform());

    auto texts = traced("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"text\":\"SHOOT!\""), std::string::npos);
    auto sounds = traced("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // The comma ends the number, so frame 12 would not match 120.
    EXPECT_NE(sounds[0].find("\"frame\":" + std::to_string(up) + ","), std::string::npos);
    EXPECT_NE(sounds[0].find("fire_woodenbow"), std::string::npos);
    EXPECT_NE(sounds[1].find("hit_woodenbow"), std::string::npos);
}

TEST_F(CombatScene, InputIsIgnoredWhileNotActivated) {
    uint64_t up = drag({-6, 0}, {-8, 0}, 5);
    // One step past the release, so that press, held frames and release have all been offered.
    step_until(up + 1);
    EXPECT_FALSE(controller->isDown);
    EXPECT_EQ(controller->gagevalue, 0.0f);
    EXPECT_TRUE(all_of<arrowScript>(w).empty());
    EXPECT_FALSE(controller->blackcircle->active_self());
}

// --- arrows ----------------------------------------------------------------------------

TEST_F(CombatScene, ScriptedDragShootsAnArrowThatHitsAMonsterForTheCurrentDamage) {
    Monster& monster = standing_monster({-2, 0.5f}, 1000);
    const int32_t id = monster.traceId;
    controller->to_Activated(archer);
    uint64_t up = drag({-6, 0}, {-8, 0}, 8);  // full charge, aimed along +x
    step_until(up);
    auto arrows = all_of<arrowScript>(w);
    ASSERT_EQ(arrows.size(), 1u);
    arrowScript& arrow = *arrows[0];
    // Speed = tensionVal of the row of tension level 2 (20) times the full charge.
    EXPECT_NEAR(arrow.rigid->velocity().x, 20.0f, 1e-4);
    EXPECT_NEAR(arrow.rigid->velocity().y, 0.0f, 1e-4);

    // About 3.2 units lie between the arrow's tip and the monster's edge, some 8 steps at 0.4
    // each, so 30 are plenty.
    steps(30);
    ASSERT_TRUE(arrow.is_damage_after);
    EXPECT_FALSE(arrow.is_ground_after);
    // The current damage: STR_Value of the row of STR level 1.
    ASSERT_DOUBLE_EQ(gm->get_currentdamage(), 100.0);
    EXPECT_DOUBLE_EQ(monster.currentHP, 900.0);
    EXPECT_FLOAT_EQ(monster.HPbar_Img->fill_amount(), 0.9f);
    // Stuck in the monster: body gone, collider off, carried by the monster.
    EXPECT_FALSE(arrow.rigid);
    EXPECT_FALSE(arrow.coll->enabled());
    EXPECT_EQ(arrow.transform().parent(), &monster.transform());
    // Only the thunder bow shakes the camera.
    EXPECT_FALSE(camera_animator->was_triggered("Rock"));

    auto damage = traced("damage");
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_NE(damage[0].find("\"id\":" + std::to_string(id) + ",\"amount\":100.0,\"hp\":900.0"),
              std::string::npos)
        << damage[0];
    auto texts = traced("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("\"text\":\"-" + Gamemathmanager::Numberto_alphanumber(100.0) + "\""),
              std::string::npos);
}

// A monster whose full HP is not set yet shows a full or an empty bar, never a division by 0.
TEST_F(CombatScene, HpBarBeforeTheFullHpIsKnownIsFullOrEmpty) {
    Monster& m = standing_monster({0, 0}, 10);
    for (auto [hp, fill] : {std::pair{5.0, 1.0f}, std::pair{0.0, 0.0f}, std::pair{-3.0, 0.0f}}) {
        // standing_monster has set the full HP to 10, so it is taken back to 0 for each case.
        m.totalhp = 0;
        m.set_Hp(hp);
        EXPECT_EQ(m.HPbar_Img->fill_amount(), fill) << hp;
    }
}

TEST_F(CombatScene, ArrowHitsOnceAndIgnoresUntaggedObjects) {
    Monster& a = standing_monster({0, 0}, 1000);
    Monster& b = standing_monster({0, 0}, 1000);
    gm->currentBowchar->bowNum = 0;
    // A shot without speed, and no step follows, so the contacts below are the ones handed in by
    // hand.
    bh::GameObject* shot = archer->SHOT({0, 0});
    ASSERT_NE(shot, nullptr);
    arrowScript& arrow = *shot->get_component<arrowScript>();
    auto& wall = w.create_object("wall");
    auto& wall_box = wall.add_component<bh::BoxCollider2D>();
    arrow.on_trigger_enter(wall_box);  // neither "Enemy" nor "Ground": nothing
    EXPECT_FALSE(arrow.is_damage_after || arrow.is_ground_after);
    EXPECT_TRUE(arrow.rigid);
    // Two contacts in one step: only the first one hits.
    arrow.on_trigger_enter(*a.game_object().get_component<bh::BoxCollider2D>());
    arrow.on_trigger_enter(*b.game_object().get_component<bh::BoxCollider2D>());
    EXPECT_DOUBLE_EQ(a.currentHP, 900.0);
    EXPECT_DOUBLE_EQ(b.currentHP, 1000.0);
}

TEST_F(CombatScene, ThunderArrowShakesTheCameraOnAGroundHit) {
    // The number 5 makes it the thunder arrow; it sits at index 0 so that bowNum 0 picks it.
    gm->Arrow_PREFAB_LIST = {arrow_template(5)};
    archer->bowNum = 0;
    arrowScript& arrow = *archer->SHOT({0, 0})->get_component<arrowScript>();
    int raised = 0;
    // The event takes an object and one of its member functions, so a small struct does the
    // counting.
    struct Counter {
        int* n;
        void hit() { ++*n; }
    } counter{&raised};
    arrow.firstReached_Event.add(&counter, &Counter::hit);
    arrow.on_trigger_enter(*w.find("Ground")->get_component<bh::BoxCollider2D>());
    EXPECT_TRUE(arrow.is_ground_after);
    EXPECT_TRUE(camera_animator->was_triggered("Rock"));
    EXPECT_EQ(raised, 1);
}

TEST_F(CombatScene, PiercingArrowDamagesWith100Then60_606Then43_478Then33_898) {
    std::vector<Monster*> row;
    // Listed from left to right, the order in which the arrow meets them.
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) row.push_back(&standing_monster({x, 0.5f}, 1000));
    record->Set_selectedBowNum(2);
    archer->set_Bow(2);
    controller->to_Activated(archer);
    uint64_t up = drag({-6, 0}, {-8, 0}, 8);
    step_until(up);
    ASSERT_EQ(all_of<diamondarrow_Script>(w).size(), 1u);
    diamondarrow_Script& arrow = *all_of<diamondarrow_Script>(w)[0];
    // 40 steps of 0.4 carry the arrow 16 units from x = -5.7 to about 10, past the last monster at
    // 3.
    steps(40);
    EXPECT_EQ(arrow.damageCount, 4);
    EXPECT_FALSE(arrow.is_ground_after);
    EXPECT_TRUE(arrow.rigid);  // it keeps its body and flies on
    // Hit number n, counted from 0, is expected to deal 100 / (1 + 0.65 * n): the divisors are 1,
    // 1.65, 2.3 and 2.95.
    const double expected[] = {100.0, 100.0 / 1.65, 100.0 / 2.3, 100.0 / 2.95};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(row[i]->currentHP, 1000.0 - expected[i]) << "monster " << i;
    EXPECT_NEAR(1000.0 - row[1]->currentHP, 60.60606, 1e-5);
    EXPECT_NEAR(1000.0 - row[2]->currentHP, 43.47826, 1e-5);
    EXPECT_NEAR(1000.0 - row[3]->currentHP, 33.89831, 1e-5);
    auto damage = traced("damage");
    ASSERT_EQ(damage.size(), 4u);
    // The digits are cut short, so the last places of the written number do not matter.
    EXPECT_NE(damage[1].find("\"amount\":60.60606060606"), std::string::npos) << damage[1];
    EXPECT_NE(damage[2].find("\"amount\":43.4782608695"), std::string::npos) << damage[2];
    EXPECT_NE(damage[3].find("\"amount\":33.898305084"), std::string::npos) << damage[3];
}

TEST_F(CombatScene, PiercingArrowIsInertAfterTheGround) {
    Monster& m = standing_monster({0, 0}, 1000);
    archer->bowNum = 2;
    diamondarrow_Script& arrow = *archer->SHOT({0, 0})->get_component<diamondarrow_Script>();
    int raised = 0;
    struct Counter {
        int* n;
        void hit() { ++*n; }
    } counter{&raised};
    arrow.firstReached_Event.add(&counter, &Counter::hit);
    // The ground comes first: it raises the event once, and the monster touched after it must take
    // no damage.
    arrow.on_trigger_enter(*w.find("Ground")->get_component<bh::BoxCollider2D>());
    arrow.on_trigger_enter(*m.game_object().get_component<bh::BoxCollider2D>());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(arrow.damageCount, 0);
    EXPECT_DOUBLE_EQ(m.currentHP, 1000.0);
}

// --- monsters --------------------------------------------------------------------------

TEST_F(CombatScene, MonsterWalksToTheColumnAndStrikesIt) {
    chance->push_float(1.0f);
    Monster_Controller* c = gm->SpawnEnemy(0);
    ASSERT_NE(c, nullptr);
    Monster& m = *c->monsterPrefab;
    m.attack_damage = 1.9f;  // truncated: each strike removes 1
    column->register_(10);
    EXPECT_EQ(c->state, Monster_Controller::State::moveMode);
    // 0.5 a frame from x = 11; |x - (-4)| < 1.2 first holds at x = -3 after 28 steps.
    steps(27);
    EXPECT_EQ(c->state, Monster_Controller::State::moveMode);
    EXPECT_FLOAT_EQ(m.transform().position().x, -2.5f);
    w.step();
    EXPECT_EQ(c->state, Monster_Controller::State::attackMode);
    EXPECT_FLOAT_EQ(m.transform().position().x, -3.0f);
    EXPECT_EQ(m.animator->triggers(), (std::vector<std::string>{"walk", "calm"}));

    // The first strike on the first frame whose summed delta time exceeds the interval.
    int frames_to_strike = 0;
    // Adds up in float as the frames do, because rounding decides whether 25 or 26 frames of 0.02
    // first exceed 0.5.
    for (float t = 0; t <= 0.5f; t += 0.02f) ++frames_to_strike;
    steps(frames_to_strike - 1);
    EXPECT_EQ(column->CurrentHp, 10);
    w.step();
    EXPECT_EQ(column->CurrentHp, 9);
    EXPECT_FLOAT_EQ(column->hpbar->fill_amount(), 0.9f);
    EXPECT_TRUE(column->animator->was_triggered("rock"));
    EXPECT_EQ(m.animator->triggers().back(), "butt");
    EXPECT_FLOAT_EQ(m.transform().position().x, -3.0f);  // it stands while it strikes
    // The wait starts anew after a strike, so the second takes the same number of frames.
    steps(frames_to_strike);
    EXPECT_EQ(column->CurrentHp, 8);
    // The strikes leave the scene state alone while the column still has HP.
    EXPECT_EQ(gm->Scenestate, SCENE_STATE::TAPTOSTART);
    auto hp = traced("column");
    // Two strikes, two lines: register_(10) adds none, 10 being also the HP of a column that was
    // never registered.
    ASSERT_EQ(hp.size(), 2u);
    EXPECT_NE(hp[0].find("\"hp\":9"), std::string::npos);
    EXPECT_NE(hp[1].find("\"hp\":8"), std::string::npos);
}

TEST_F(CombatScene, KilledMonsterDropsACoinOn39AddsItsExpAndLeaves) {
    Monster& m = standing_monster({2, 0}, 50);
    m.Exp = 34;
    const int32_t id = m.traceId;
    // A Ref turns false when its object is destroyed, where a plain pointer would dangle.
    bh::Ref<bh::GameObject> body = &m.game_object();
    Monster_Controller& c = *m.game_object().get_component<Monster_Controller>();
    // The values are used up in the order of the draws, so these two lines have to follow the
    // code: first the fling of the body, then whether a coin drops, then the push on the coin.
    chance->push_float(0).push_float(0).push_float(0);  // FlyAway
    chance->push_int(39).push_float(0).push_float(0);   // the coin draw and its push
    m.game_object().send_message("TakeDamage", 50.0);   // exactly the remaining HP kills
    EXPECT_EQ(chance->remaining(), 0u);
    EXPECT_EQ(c.state, Monster_Controller::State::dead);
    EXPECT_EQ(gm->deadenemyCount, 1);
    EXPECT_DOUBLE_EQ(gm->totalExp, 34.0);
    EXPECT_TRUE(gm->CurrentEnemyList.empty());
    // A second hit in the frame of death is ignored: no text, no second onDead.
    m.TakeDamage(10);
    EXPECT_DOUBLE_EQ(m.currentHP, 0.0);
    EXPECT_EQ(gm->deadenemyCount, 1);
    w.step();
    EXPECT_FALSE(body);
    EXPECT_EQ(all_of<CoinScript>(w).size(), 1u);
    EXPECT_EQ(traced("kill").size(), 1u);
    EXPECT_NE(traced("kill")[0].find("\"id\":" + std::to_string(id) + ",\"monsterNum\":0"),
              std::string::npos);
    ASSERT_EQ(traced("coin_drop").size(), 1u);
    EXPECT_EQ(traced("damage").size(), 1u);
}

TEST_F(CombatScene, CoinDrawOf40DropsNoCoin) {
    Monster& m = standing_monster({2, 0}, 10);
    // The limit is 40: a draw of 39 drops a coin, 40 does not. No values for a push are queued,
    // and the shortfall of 0 below shows that none was asked for.
    chance->push_float(0).push_float(0).push_float(0).push_int(40);
    m.TakeDamage(25);
    EXPECT_EQ(chance->shortfall(), 0);
    w.step();
    EXPECT_TRUE(all_of<CoinScript>(w).empty());
    EXPECT_EQ(gm->deadenemyCount, 1);
    EXPECT_TRUE(traced("coin_drop").empty());
}

// --- column and coins ------------------------------------------------------------------

TEST_F(CombatScene, ColumnFallsToTheStrikesAndTheDefeatCountsOnce) {
    controller->to_Activated(archer);
    chance->push_float(2.0f);
    Monster_Controller* c = gm->SpawnEnemy(0);
    bh::Ref<bh::GameObject> monster = &c->game_object();
    c->monsterPrefab->attack_damage = 1;
    c->monsterPrefab->transform().set_position({-3.5f, 0, 0});  // already in range
    column->register_(2);
    // Set directly, because the GameManager is disabled here and does not start a battle by
    // itself.
    gm->Scenestate = SCENE_STATE::INGAME;
    w.step();
    EXPECT_EQ(c->state, Monster_Controller::State::attackMode);
    int frames_to_strike = 0;
    for (float t = 0; t <= 0.5f; t += 0.02f) ++frames_to_strike;
    steps(frames_to_strike);
    EXPECT_EQ(column->CurrentHp, 1);
    EXPECT_EQ(gm->Scenestate, SCENE_STATE::INGAME);
    // One frame short of the second strike, to pin down the frame on which the column falls.
    steps(frames_to_strike - 1);
    EXPECT_EQ(column->CurrentHp, 1);
    w.step();
    // HP 0 exactly ends the battle: defeat, monsters gone, input off.
    EXPECT_EQ(column->CurrentHp, 0);
    EXPECT_FLOAT_EQ(column->hpbar->fill_amount(), 0.0f);
    EXPECT_EQ(gm->Scenestate, SCENE_STATE::GAMEOVER);
    EXPECT_EQ(record->get_userstagelist(0)->defeatCount, 1);
    EXPECT_TRUE(gm->CurrentEnemyList.empty());
    EXPECT_FALSE(monster);
    EXPECT_FALSE(controller->isActivated);
    // A strike falling due in the same frame reports again; it counts no second defeat.
    column->TakeDamage(1);
    EXPECT_EQ(column->CurrentHp, -1);
    EXPECT_EQ(record->get_userstagelist(0)->defeatCount, 1);
    steps(5);
    auto hp = traced("column");
    ASSERT_EQ(hp.size(), 4u);  // register_(2), then 1, 0 and the late strike's -1
    EXPECT_NE(hp[0].find("\"hp\":2"), std::string::npos);
    EXPECT_NE(hp[2].find("\"hp\":0"), std::string::npos);
    EXPECT_NE(hp[3].find("\"hp\":-1"), std::string::npos);
    EXPECT_EQ(traced("state").size(), 1u);
}

TEST_F(CombatScene, CoinTumblesThenGlidesToTheArcherAndCreditsOnce) {
    record->coin(30);
    bh::GameObject& coin = w.instantiate(gm->RealCoinPrefab);
    coin.transform().set_position({2, 0, 0});
    bh::Ref<bh::GameObject> alive = &coin;
    CoinScript& script = *coin.get_component<CoinScript>();
    // Tumbling for 1.3 s: physics only, so it falls.
    steps(60);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(script.rigid);
    EXPECT_LT(coin.transform().position().y, -1.0f);
    EXPECT_NEAR(coin.transform().position().x, 2.0f, 1e-4);
    steps(5);  // 1.3 s have passed: it glides
    ASSERT_TRUE(alive);
    EXPECT_FALSE(script.rigid);
    EXPECT_FALSE(script.coll->enabled());
    float last = distance(coin.transform().position().xy(), {-6, 0});
    int glided = 0;
    // The bound ends the loop should the coin never arrive.
    while (alive && glided < 200) {
        w.step();
        ++glided;
        // On arrival the coin object is gone, so coin must not be read any more.
        if (!alive) break;
        float now = distance(coin.transform().position().xy(), {-6, 0});
        EXPECT_LT(now, last);
        EXPECT_NEAR(now, last * (1 - 0.02f * 3), 1e-3);
        last = now;
    }
    EXPECT_FALSE(alive);
    // 0.94 to the power of 60 is 0.024: a coin that starts some 8 units away has about 0.2 left by
    // then. A fixed share never closes the gap fully, so the coin has to be credited a little
    // before it reaches the archer.
    EXPECT_LT(glided, 60);
    EXPECT_EQ(record->coin(), 31.0);
    auto coins = traced("coin");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_NE(coins[0].find("\"total\":31"), std::string::npos);
    EXPECT_EQ(traced("sound").size(), 1u);
}

TEST_F(CombatScene, CoinIsCreditedAtMostOnceAndAtOnceOnTouchingThePlayer) {
    bh::GameObject& coin = w.instantiate(gm->RealCoinPrefab);
    CoinScript& script = *coin.get_component<CoinScript>();
    script.Destroy_GetCoin();
    // The second call finds the coin already credited and adds nothing.
    script.Destroy_GetCoin();
    EXPECT_EQ(record->coin(), 1.0);

    // A tumbling coin that falls on the archer's collider is credited at once.
    archer->game_object().add_component<bh::BoxCollider2D>(bh::Vec2{1, 2});
    bh::GameObject& second = w.instantiate(gm->RealCoinPrefab);
    second.transform().set_position({-6, 2, 0});
    bh::Ref<bh::GameObject> alive = &second;
    // 40 steps are 0.8 s, less than the 1.3 s of tumbling, so the touch and not the glide must
    // have credited it.
    steps(40);
    EXPECT_FALSE(alive);
    EXPECT_EQ(record->coin(), 2.0);
    // Beyond the time at which a glide would have started, to show that nothing is credited later.
    steps(80);
    EXPECT_EQ(record->coin(), 2.0);
    EXPECT_EQ(traced("coin").size(), 2u);
}

TEST_F(CombatScene, NothingMovesOrStrikesWhileTheTimeScaleIsZero) {
    chance->push_float(0.5f);
    Monster_Controller* c = gm->SpawnEnemy(0);
    Monster& m = *c->monsterPrefab;
    bh::GameObject& coin = w.instantiate(gm->RealCoinPrefab);
    coin.transform().set_position({0, -2.75f, 0});
    CoinScript& script = *coin.get_component<CoinScript>();
    w.time().set_time_scale(0);
    // At normal speed 100 steps would be 2 s: the monster would have reached the column and the
    // coin begun to glide.
    steps(100);
    EXPECT_FLOAT_EQ(m.transform().position().x, 11.0f);
    EXPECT_EQ(c->state, Monster_Controller::State::moveMode);
    EXPECT_TRUE(script.rigid);  // the tumble waits on scaled time
    w.time().set_time_scale(1);
    w.step();
    // One step of 0.5 from 11: the standstill is not made up for.
    EXPECT_FLOAT_EQ(m.transform().position().x, 10.5f);

    // A monster in range whose strike time stands still never strikes.
    m.transform().set_position({-3.5f, 0, 0});
    w.step();
    ASSERT_EQ(c->state, Monster_Controller::State::attackMode);
    w.time().set_time_scale(0);
    // A strike would be due after 25 or 26 frames at normal speed.
    steps(100);
    EXPECT_EQ(column->CurrentHp, 10);
    EXPECT_FALSE(column->animator->was_triggered("rock"));
}
