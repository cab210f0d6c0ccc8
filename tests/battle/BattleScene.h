/*
 * Gives a battle test a running World in its own temporary directory, with physics and a trace but
 * no audio, input, UI or screens service. The constructor stores the SceneSetup, makes the world
 * and loads "GameScene", which calls build(). That turns the setup rows into tables, lets the test
 * change the loaded record, and wires the scene objects and buttons into GameManager. A test then
 * drives the battle with button clicks, direct calls and frames(), and reads the results from the
 * public pointers, record() or the trace. The storage directory override belongs to no particular
 * world, so only one BattleScene should be alive at a time.
 */
#pragma once
// A small main screen built in code: tables, save manager, input controller, UI layer with the gift
// window, column, result panel and GameManager, created in the order the main screen needs.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/UIs.h"
#include "game/battle/giftWindowScript.h"
#include "game/battle/victoryscript.h"
#include "game/combat/BowCharacter.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Monster.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace battle_test {

// One row of the stage table. The line field lists monsters by letter, and each letter needs a row
// in the monster table that fill_tables() builds, which holds a to d.
struct StageRow {
    int32_t stageNum;
    std::string line;
    bool isLast = false;
    double gotcoin = 100;
    double coin_defactor = 1;
};

// One gift event, stored with the bowgive type. The default {0, 2, 2} ties bow 2 to defeat number
// 2 of stage 0.
struct GiftRow {
    int32_t stageNum;
    int32_t defeatNum;
    int32_t bowNum;
};

/// Values the test chooses before the scene is built.
struct SceneSetup {
    // A test that names this field replaces the whole list, so stages it leaves out have neither a
    // stage row nor monster HP rows.
    std::vector<StageRow> stages{{0, "a bc d"}, {1, "a"}, {2, "a"}, {3, "a", true}};
    std::vector<GiftRow> gifts{{0, 2, 2}, {1, 1, 3}};
    /// upgradeCoin of levels 1, 2, 3, ...
    std::vector<double> upgradeCoin{1000, 1000, 1000, 1000};
    /// Changes the loaded record before GameManager is enabled.
    std::function<void(UserDataClass&)> record;
};

/// Runs in the build between the save manager and GameManager, as a designer's start-up hook would.
class RecordSetup : public bh::Component {
  public:
    std::function<void(UserDataClass&)> change;
    // build() assigns change after add_component has returned, so awake has to run later than
    // that. An empty change, the default, leaves the record as it was loaded.
    void awake() override {
        if (change && Savedatamanager::instance) change(*Savedatamanager::instance->Userdata);
    }
};

// Empties the directory before creating it, so files left under the same name cannot leak into
// this run as a saved game.
inline std::filesystem::path fresh_dir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("bowhold_battle_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class BattleScene {
  public:
    // The initialisers depend on the declaration order of the members: make() reads no setup but
    // writes dir_ and trace_path_, which must already be constructed, and world binds to what
    // made_ holds. Moving made_ above the two paths would break this.
    explicit BattleScene(SceneSetup setup = {}) : setup_(std::move(setup)), made_(make()), world(*made_) {
        // The builder keeps a pointer to this object. That stays valid because the unique_ptr and
        // the declared destructor leave the class neither copyable nor movable.
        world.scenes().add("GameScene", [this](bh::World& w) { build(w); });
        world.load_scene_now("GameScene");
    }
    // The body runs before the members are destroyed, so the world still exists here. The
    // error_code overload reports a failed removal without throwing out of the destructor.
    ~BattleScene() {
        bh::storage::set_data_dir_override("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    SceneSetup setup_;
    std::filesystem::path dir_;
    std::string trace_path_;
    std::unique_ptr<bh::World> made_;

    /// The world of the game without the audio, the input, the UI and the screens: only the
    /// physics (without gravity, so nothing falls out of a test's way) and the trace.
    std::unique_ptr<bh::World> make() {
        // The object's own address makes the name, so two scenes alive in one process never get
        // the same directory.
        dir_ = fresh_dir(std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Has to be set before the scene is loaded, because the save manager created in build()
        // would otherwise work in the default data directory.
        bh::storage::set_data_dir_override(dir_.string());
        trace_path_ = (dir_ / "trace.jsonl").string();
        app::WorldOptions o;
        o.trace = std::make_shared<bh::Trace>();
        o.trace->open(trace_path_);
        o.audio.reset();
        o.physics = bh::PhysicsWorldDef{{0, 0}};
        o.input = false;
        o.ui = false;
        o.screens = false;
        return app::make_world(std::move(o));
    }

  public:
    bh::World& world;
    GameManager* gm = nullptr;
    UIs* uis = nullptr;
    giftWindowScript* gift = nullptr;
    victoryscript* panel = nullptr;
    Column_Script* column = nullptr;
    Usercharacter_Controller* input = nullptr;
    bh::GameObject* alarm_parent = nullptr;
    bh::GameObject* levelup_parent = nullptr;
    bh::Button* tap_button = nullptr;
    bh::Button* tostart_button = nullptr;

    UserDataClass& record() { return *Savedatamanager::instance->Userdata; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    // Returns the living monsters in list order, skipping entries without a controller or a
    // monster. The pointers own nothing and must not be kept past a monster's death.
    std::vector<Monster*> monsters() const {
        std::vector<Monster*> out;
        for (auto& c : gm->CurrentEnemyList)
            if (c && c->monsterPrefab) out.push_back(c->monsterPrefab.get());
        return out;
    }
    /// The trace so far, one JSON object a line (the trace is closed to read it).
    std::vector<std::string> trace_lines() {
        // Closing comes before reading so that buffered lines have reached the file. Call this
        // after the last action whose events the test needs.
        world.service<bh::Trace>()->close();
        std::ifstream in(trace_path_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Plain text search, not JSON parsing. The closing quote is part of the key, so asking for
    // "coin" does not also return "coin_drop" lines.
    static std::vector<std::string> with_event(const std::vector<std::string>& lines,
                                               const std::string& event) {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
        return out;
    }
    /// Ends the current battle with a defeat through the column and waits out the payout.
    void lose_and_return() {
        // Damage equal to the remaining HP brings the column to exactly 0, which is enough for a
        // defeat. Reading CurrentHp keeps this right whatever HP the battle gave the column.
        column->TakeDamage(column->CurrentHp);
        frames(31);
        tostart_button->click();
    }

  private:
    static bh::Text& text_child(bh::GameObject& parent, bh::World& w, const std::string& name) {
        return w.create_object(name, &parent.transform()).add_component<bh::Text>();
    }

    // Runs inside the constructor through load_scene_now(), and fills the public pointers as it
    // goes. The creation order matters: tables first, then the record, then the test's change to
    // it, and GameManager at the end.
    void build(bh::World& w) {
        auto& tables = w.create_object("Tables").add_component<ERDTable_Manager>();
        fill_tables(tables);
        w.create_object("Save").add_component<Savedatamanager>();
        w.create_object("RecordSetup").add_component<RecordSetup>().change = setup_.record;

        auto& control = w.create_object("Input");
        input = &control.add_component<Usercharacter_Controller>();
        input->blackcircle = &w.create_object("blackcircle", &control.transform());
        input->linerenderer =
            &w.create_object("aimline", &control.transform()).add_component<bh::LineRenderer>();

        auto& ui = w.create_object("UIs");
        uis = &ui.add_component<UIs>();
        alarm_parent = &w.create_object("alarms", &ui.transform());
        uis->Temptext_Parent_Obj = alarm_parent;
        uis->tmptextObj = bh::Template("alarm", [](bh::GameObject& root) {
            root.world().create_object("label", &root.transform()).add_component<bh::Text>();
        });
        auto& window = w.create_object("giftwindow", &ui.transform());
        gift = &window.add_component<giftWindowScript>();
        uis->giftwindowscript = gift;
        gift->giftimage = &w.create_object("giftimage", &window.transform()).add_component<bh::Image>();
        gift->bowname_text = &text_child(window, w, "name");
        gift->bowspd_text = &text_child(window, w, "spd");
        gift->bowtension_text = &text_child(window, w, "tension");
        // Hidden only after its children are wired. The gift pointer still reaches the script, so
        // a test can check whether the window was opened.
        window.set_active(false);

        column = &w.create_object("Column").add_component<Column_Script>();
        column->TotalHp = 25;
        column->CurrentHp = 25;

        auto& result = w.create_object("ResultPanel");
        panel = &result.add_component<victoryscript>();
        panel->victorydefeattext = &text_child(result, w, "title");
        panel->killcounttext = &text_child(result, w, "kills");
        panel->exppercentimage = &w.create_object("expbar", &result.transform()).add_component<bh::Image>();
        panel->exppercenttext = &text_child(result, w, "exppercent");
        panel->lvtext = &text_child(result, w, "lv");
        panel->dmgtext = &text_child(result, w, "dmg");
        panel->bowimage = &w.create_object("bow", &result.transform()).add_component<bh::Image>();
        levelup_parent = &w.create_object("levelup_parent", &result.transform());
        panel->levelupeff_parent = levelup_parent;
        panel->rewardBtnObj = &w.create_object("reward", &result.transform());
        // A child of the reward object, so hiding that object hides the amount with it.
        panel->rewardcointext = &text_child(*panel->rewardBtnObj, w, "rewardcoin");
        // The builder adds nothing: an instance is a bare object, which is enough to look for
        // under levelup_parent.
        panel->levelupEff = bh::Template("levelup", [](bh::GameObject&) {});
        tostart_button = &w.create_object("tostart", &result.transform()).add_component<bh::Button>();
        // Copies the panel pointer into the listener, so the click depends on the panel and not on
        // this BattleScene.
        tostart_button->add_listener([p = panel] { p->tostartconclick(); });

        auto& tapLayer = w.create_object("UI_TAPTOSTART");
        tap_button = &tapLayer.add_component<bh::Button>();
        auto& prompt = w.create_object("taptostart", &tapLayer.transform());

        // Last: enabling it enters tap-to-start, which needs everything above.
        auto& manager = w.create_object("GameManager");
        gm = &manager.add_component<GameManager>();
        gm->UI_TAPTOSTART = &tapLayer;
        gm->victoryscript = panel;
        gm->mycharacterStartPos = {-3.5f, 1.25f};
        gm->columnScript = column;
        gm->taptostart_obj = &prompt;
        gm->CHARACTER_PREFAB_LIST = {bh::Template("archer", [](bh::GameObject& root) {
            auto& body = root.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
            root.add_component<BowCharacter>().rigid = &body;
        })};
        auto monster = bh::Template("monster", [](bh::GameObject& root) {
            root.set_tag("Enemy");
            auto& m = root.add_component<Monster>();
            m.moveSpeed = 0;  // stays where it spawns; the tests decide when it dies
        });
        // One entry for each of the kinds 0 and 1 that fill_tables() uses. Both spawn the same
        // standing monster, so the kinds differ only by their table rows.
        gm->EnemyPrefab_List = {monster, monster};
        gm->DAMAGE_OBJ = bh::Template("floating", [](bh::GameObject& root) {
            root.add_component<bh::Rigidbody2D>(bh::Rigidbody2DDef{.gravity_scale = 0});
            root.world().create_object("label", &root.transform()).add_component<bh::Text>();
        });
        tap_button->add_listener([g = gm] { g->TAPTOSTART_ONCLICK(); });
    }

    // Builds each table completely before handing it over, and must run before another component
    // reads the tables.
    void fill_tables(ERDTable_Manager& t) {
        auto stages = std::make_shared<stage_Table>();
        for (auto& s : setup_.stages) {
            stage_Table::Param p;
            p.stageNum = s.stageNum;
            p.monsterAppearString = s.line;
            p.isLast = s.isLast;
            p.gotcoin = s.gotcoin;
            p.coin_defactor = s.coin_defactor;
            stages->param.push_back(p);
        }
        t.stageTable = stages;
        auto ability = std::make_shared<Per_AbilityLv>();
        for (size_t i = 0; i < 8; ++i) {
            Per_AbilityLv::Param p;
            p.level = static_cast<int32_t>(i + 1);
            // Level 1 gives 10, level 2 gives 20 and so on up to 80, so the value alone shows
            // which level was used.
            p.STR_Value = 10.0 * static_cast<double>(i + 1);
            p.upgradeCoin = i < setup_.upgradeCoin.size() ? setup_.upgradeCoin[i] : 1000;
            p.SPD = 0.05f;
            p.TowerHp = 10.0f + static_cast<float>(i);  // level 1 holds 10, as the shipped table
            ability->param.push_back(p);
        }
        t.per_abilitylv_Table = ability;
        auto bows = std::make_shared<Per_BowTable>();
        for (int32_t b = 0; b < 6; ++b) {
            Per_BowTable::Param p;
            p.bowNum = b;
            p.Name = "bow" + std::to_string(b);
            // Bow 2 alone has a different value, so a change to or from it can be seen. Cut to a
            // whole level, 1.5 gives 1 while 2.0 gives 2.
            p.장력 = b == 2 ? 1.5f : 2.0f;
            p.spdLv = b;
            bows->param.push_back(p);
        }
        t.per_bowtable = bows;
        auto kinds = std::make_shared<monstertransTable>();
        // The letters alternate between kinds 0 and 1. A letter outside these four has no row,
        // which is how a test provokes a content fault.
        kinds->param = {{"a", 0, 0}, {"b", 1, 1}, {"c", 0, 0}, {"d", 1, 1}};
        t.monstertranstable = kinds;
        auto hp = std::make_shared<Perstage_monsterhpTable>();
        // Every stage gets a row for both kinds, with the numbers 10 and 20 for kind 0 and 20 and
        // 30 for kind 1. The stage does not change them.
        for (auto& s : setup_.stages)
            for (int32_t kind = 0; kind < 2; ++kind)
                hp->param.push_back({s.stageNum, kind, 10.0 + kind * 10, 20.0 + kind * 10});
        t.perstage_monsterhptable = hp;
        auto gifts = std::make_shared<stageDefeatEvent_Table>();
        for (auto& g : setup_.gifts)
            gifts->param.push_back(
                {g.stageNum, g.defeatNum, Allenumclass::defeateventType::bowgive, g.bowNum});
        t.stagedefeatevent_table = gifts;
        // Six names to match the six bow rows, since the position in the array stands for the bow
        // number.
        for (int b = 0; b < 6; ++b) t.bowSpriteArray.push_back("bow" + std::to_string(b) + ".svg");
        t.arrowSpriteArray = t.bowSpriteArray;
    }
};

}  // namespace battle_test
