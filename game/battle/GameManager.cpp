/*
 * Runs the battle screen as a state machine: tap-to-start, fighting, then defeat or victory.
 * Enabling the manager clears the field, builds a new archer and offers gifts; the player's tap
 * then starts wave_routine(), which turns the stage's monster line into a timed schedule, spawns
 * from it and watches the kill count. Combat code reports kills, experience and the fallen column
 * back here, and the kills feed the counter that the routine watches. Both routines end by
 * noticing a changed Scenestate, so nothing has to cancel them. The record and the tables are
 * looked up at each use and may be absent.
 */
#include "game/battle/GameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "game/battle/UIs.h"
#include "game/combat/CombatCommon.h"
#include "game/combat/Monster.h"
#include "game/combat/Usercharacter_Controller.h"
#include "game/common/Ads.h"
#include "game/common/Alarm.h"
#include "game/common/ContentFault.h"
#include "game/common/FlyAway.h"
#include "game/common/Instance.h"
#include "game/common/Provider.h"
#include "game/data/ERDTable_Manager.h"
#include "game/data/Records.h"
#include "game/data/Savedatamanager.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/text/Translate.h"
#include "platform/ui/Text.h"

namespace {

using game_common::record;

// Spawn ids count monsters across the whole run, whichever screen spawned them, so they live with
// the world rather than with one GameManager.
struct SpawnIds {
    int32_t last = 0;
};

// The counter is created on first use, so the first monster gets id 1, and a later GameManager in
// the same world carries on from the last number.
int32_t next_spawn_id(bh::World& world) {
    auto* ids = world.service<SpawnIds>();
    if (!ids) ids = &world.set_service(std::make_shared<SpawnIds>());
    return ++ids->last;
}

// Both numbers must match, and the first such row wins if the table repeats a pair. The pointer
// leads into the table itself, so it must not outlive it.
const Perstage_monsterhpTable::Param* hp_row(int32_t stageNum, int32_t attackedCount) {
    auto* tables = ERDTable_Manager::instance.get();
    if (!tables || !tables->perstage_monsterhptable) return nullptr;
    for (const auto& row : tables->perstage_monsterhptable->param)
        if (row.stageNum == stageNum && row.monster_attackedCount == attackedCount) return &row;
    return nullptr;
}

// The monster line is UTF-8; a "character" is one code point, so a letter outside ASCII still
// counts as one.
std::vector<std::string> code_points(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xE2 shifted right by 4 is 0xE, so
        // three bytes. A byte that starts no valid sequence counts as one, which keeps the loop
        // moving forward.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // substr stops at the end of the string, so a sequence cut short there gives a shorter
        // piece rather than a read past the end.
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Splits at every space, keeping empty pieces.
std::vector<std::string> split_pieces(const std::string& line) {
    // "A  B" with two spaces gives "A", an empty piece and "B". An empty line gives one empty
    // piece, so the result always has at least one entry.
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        size_t at = line.find(' ', from);
        pieces.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return pieces;
        from = at + 1;
    }
}

// The gift acceptance outlives nothing it cannot check: the window belongs to the persistent UI
// layer, so OK may be pressed after this screen's GameManager is gone.
void accept_gift(bh::World& world, bh::Ref<GameManager> manager, int32_t stageNum, int32_t bowNum) {
    UserDataClass* ud = record();
    if (!ud) return;
    auto& owned = ud->currentBowList();
    // A bow already owned is neither added nor selected again, but the event below is still
    // marked, so the same gift is not offered another time.
    if (std::find(owned.begin(), owned.end(), bowNum) == owned.end()) {
        // Straight into the list, not through addBow: a gift raises only the selection's event.
        owned.push_back(bowNum);
        // The selection changes only after the bow is in the list, so whatever its event calls
        // finds the bow owned.
        ud->Set_selectedBowNum(bowNum);
        if (manager && manager->currentBowchar) manager->currentBowchar->set_Bow(bowNum);
    }
    if (auto* ev = ud->get_userdefeateventdata(stageNum)) ev->is_activated = true;
    bh::trace(world, "gift_accepted", {{"bowNum", bowNum}});
}

}  // namespace

const char* to_string(SCENE_STATE s) {
    switch (s) {
        case SCENE_STATE::TAPTOSTART:
            return "TAPTOSTART";
        case SCENE_STATE::INGAME:
            return "INGAME";
        case SCENE_STATE::GAMEOVER:
            return "GAMEOVER";
        case SCENE_STATE::GAMEVICTORY:
            return "GAMEVICTORY";
    }
    return "?";
}

void GameManager::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
    game_common::Provider<battlefield::Battle>::provide(*this, *this);
    // The wave clock moves one fixed step per frame, so the frame rate decides how fast a wave
    // really arrives.
    world().time().set_target_frame_rate(50);
}

void GameManager::on_enable() {
    to_TAPTOSTART();
}

void GameManager::set_state(SCENE_STATE s) {
    Scenestate = s;
    bh::trace(world(), "state", {{"value", to_string(s)}});
}

// The record and the stage row are checked before anything is torn down. A fault at the archer
// template, further on, leaves the field already cleared and Scenestate unchanged.
void GameManager::to_TAPTOSTART() {
    UserDataClass* ud = record();
    if (!ud) return;
    const stage_Table::Param* row = game_common::stage_row(ud->Get_stageNum());
    if (!row)
        return game_common::content_fault(
            world(), "GameManager: no stage row for stage " + std::to_string(ud->Get_stageNum()));

    DespawnAllEnemy();
    if (currentMyCharacter) world().destroy(*currentMyCharacter);
    // Input stays off from here until to_INGAME() activates it with the new archer's BowCharacter.
    if (Usercharacter_Controller::instance) Usercharacter_Controller::instance->to_Deactivated();

    if (CHARACTER_PREFAB_LIST.empty() || !CHARACTER_PREFAB_LIST[0])
        return game_common::content_fault(world(),
                                          "GameManager: no archer template (CHARACTER_PREFAB_LIST entry 0)");
    bh::GameObject& archer = world().instantiate(CHARACTER_PREFAB_LIST[0]);
    currentMyCharacter = &archer;
    currentBowchar = archer.get_component<BowCharacter>();
    if (!currentBowchar)
        return game_common::content_fault(world(), "GameManager: the archer template has no BowCharacter");
    currentBowchar->set_Bow(ud->Get_selectedBowNum());
    archer.transform().set_position({mycharacterStartPos.x, mycharacterStartPos.y, 0});

    start_routine(taptostart_routine());
    if (columnScript) columnScript->register_(columnScript->TotalHp);
    // Hidden on a stage marked isLast, where a tap brings only an alarm text and no battle.
    if (taptostart_obj) taptostart_obj->set_active(!row->isLast);
    if (UI_TAPTOSTART) UI_TAPTOSTART->set_active(true);
    if (victoryscript) victoryscript->game_object().set_active(false);

    offer_due_gifts(*ud);
    // Whatever the gifts met, the screen is back at tap-to-start: a missing record entry stops the
    // gifts, never the way to the next battle.
    set_state(SCENE_STATE::TAPTOSTART);
}

void GameManager::offer_due_gifts(UserDataClass& ud) {
    auto* tables = ERDTable_Manager::instance.get();
    const auto* events = tables ? tables->stagedefeatevent_table.get() : nullptr;
    if (!events) return;
    // Used as "return missing(...)", it reports the gap and ends the whole offer, so one absent
    // entry also holds back the gifts that would come after it.
    auto missing = [this](const char* what, int32_t stage) {
        game_common::content_fault(world(), std::string("GameManager: the record has no ") + what +
                                                " entry for stage " + std::to_string(stage));
    };
    // The gift of this stage falls due at exactly its defeat count.
    Userdata_PerStage* here = ud.get_userstagelist(ud.Get_stageNum());
    if (!here) return missing("stage", ud.Get_stageNum());
    for (const auto& ev : events->param) {
        // With defeatNum 3 the gift is offered at a count of 3 and no longer at 4. If it is still
        // untaken then, the second loop offers it once the stage has been passed.
        if (ev.stageNum != here->stageNum || ev.defeatNum != here->defeatCount) continue;
        Userdata_DefeatEventData* given = ud.get_userdefeateventdata(ev.stageNum);
        if (!given) return missing("defeat-event", ev.stageNum);
        if (!given->is_activated && ev.eventtype == Allenumclass::defeateventType::bowgive)
            Giveeventbow(ev.stageNum, ev.eventNum);
        // The first row that matches both numbers settles this stage, whatever its event type.
        break;
    }
    // Gifts of stages the player has moved past without taking them.
    for (const auto& ev : events->param) {
        // Strictly earlier stages only: the current one was handled above, and including it here
        // could offer its gift twice or before it is due.
        if (ev.eventtype != Allenumclass::defeateventType::bowgive || ev.stageNum >= ud.Get_stageNum())
            continue;
        Userdata_DefeatEventData* given = ud.get_userdefeateventdata(ev.stageNum);
        if (!given) return missing("defeat-event", ev.stageNum);
        if (!given->is_activated) Giveeventbow(ev.stageNum, ev.eventNum);
    }
}

bh::Routine GameManager::taptostart_routine() {
    const float interval = 2.5f;
    float timer = 0;
    // to_TAPTOSTART() starts this routine before it sets the state. Without the wait, the first
    // test could still meet the old state and end the routine at once.
    co_await bh::next_frame();
    for (;;) {
        if (Scenestate != SCENE_STATE::TAPTOSTART) co_return;
        timer += world().time().delta_time();
        // The timer goes back to 0 and drops the remainder, so a very long frame gives one hop,
        // not several in a row.
        if (timer > interval) {
            timer = 0;
            if (currentBowchar && currentBowchar->rigid) currentBowchar->rigid->add_force({0, 400});
        }
        co_await bh::next_frame();
    }
}

void GameManager::TAPTOSTART_ONCLICK() {
    UserDataClass* ud = record();
    if (!ud) return;
    const stage_Table::Param* row = game_common::stage_row(ud->Get_stageNum());
    if (!row)
        return game_common::content_fault(
            world(), "GameManager: no stage row for stage " + std::to_string(ud->Get_stageNum()));
    if (row->isLast) {
        game_common::create_alarmtext(bh::tr("LAST STAGE!"));
        return;
    }
    // to_INGAME() changes the state before it returns, so a second tap fails this test and cannot
    // start a second wave routine.
    if (Scenestate == SCENE_STATE::TAPTOSTART) to_INGAME();
}

void GameManager::to_INGAME() {
    if (Usercharacter_Controller::instance) Usercharacter_Controller::instance->to_Activated(currentBowchar);
    // The routine's first wait is tested only from the next frame on, when the state below is set.
    start_routine(wave_routine());
    if (UI_TAPTOSTART) UI_TAPTOSTART->set_active(false);
    if (victoryscript) victoryscript->game_object().set_active(false);
    set_state(SCENE_STATE::INGAME);
}

void GameManager::to_GAMEOVER() {
    // Two strikes can fell the column in one frame; the second report must neither count another
    // defeat nor open the panel again.
    if (Scenestate == SCENE_STATE::GAMEOVER) return;
    // The state is set before the other steps, so a report that arrives while they run meets the
    // guard above, and wave_routine() stops at its next test.
    set_state(SCENE_STATE::GAMEOVER);
    if (UI_TAPTOSTART) UI_TAPTOSTART->set_active(false);
    if (victoryscript) victoryscript->activate(false);
    // The count raised here is the one offer_due_gifts() compares with defeatNum at the next
    // tap-to-start.
    if (UserDataClass* ud = record())
        if (Userdata_PerStage* here = ud->get_userstagelist(ud->Get_stageNum()))
            here->defeatCount += here->defeatCount < INT32_MAX;  // a count at the limit stays there
    process_ingameendlogic();
}

void GameManager::to_GameVictory() {
    if (Scenestate == SCENE_STATE::GAMEVICTORY) return;
    set_state(SCENE_STATE::GAMEVICTORY);
    if (UserDataClass* ud = record()) {
        // From here on the record names the next stage, which is why
        // WinQuestionView::level_after_win() adds one in every state except GAMEVICTORY.
        ud->Set_stageNum(ud->Get_stageNum() + 1);
        bh::trace(world(), "stage", {{"stageNum", ud->Get_stageNum()}});
    }
    if (UI_TAPTOSTART) UI_TAPTOSTART->set_active(false);
    if (victoryscript) victoryscript->activate(true);
    process_ingameendlogic();
}

// Shared by both endings. The monsters still on the field are removed without touching
// deadenemyCount, so clearing it counts no kills.
void GameManager::process_ingameendlogic() {
    Usercharacter_Controller* input = Usercharacter_Controller::instance.get();
    if (input) input->to_Deactivated();
    DespawnAllEnemy();
    // Monsters are cleared even without an input controller; only the line and the circle below
    // belong to it.
    if (!input) return;
    if (input->linerenderer) input->linerenderer->game_object().set_active(false);
    if (input->blackcircle) input->blackcircle->set_active(false);
}

// This only makes the offer. The bow list, the selection and the event mark stay as they are until
// the window runs the callback.
void GameManager::Giveeventbow(int32_t stageNum, int32_t bowNum) {
    UIs* ui = UIs::instance.get();
    if (!ui || !ui->giftwindowscript) return;
    bh::trace(world(), "gift_offered", {{"bowNum", bowNum}});
    bh::World* w = &world();
    // The Ref lets accept_gift() see whether this manager still exists. Stage and bow are captured
    // by value, so the answer applies to the gift that was offered even if the record's stage has
    // moved on.
    bh::Ref<GameManager> self = this;
    ui->giftwindowscript->register_(bowNum,
                                    [w, self, stageNum, bowNum] { accept_gift(*w, self, stageNum, bowNum); });
}

// The STR level is read at every call, so an upgrade counts from the next call on. A missing
// record, table or row gives 0.
double GameManager::get_currentdamage() const {
    UserDataClass* ud = record();
    auto* tables = ERDTable_Manager::instance.get();
    if (!ud || !tables) return 0;
    const Per_AbilityLv::Param* row = tables->getAbilitylvRowdata(ud->Get_STRlV());
    return row ? row->STR_Value : 0;
}

int32_t GameManager::column_hp_at(int32_t castleLevel) {
    constexpr int32_t kNoRowHp = 10;  // the column's HP before levels had any
    auto* tables = ERDTable_Manager::instance.get();
    const Per_AbilityLv::Param* row = tables ? tables->getAbilitylvRowdata(castleLevel) : nullptr;
    return row ? static_cast<int32_t>(row->TowerHp) : kNoRowHp;
}

void GameManager::ADLookbtn_onclick() {
    game_common::showInterstitialAd();
}

void GameManager::upDeadenemyCount() {
    deadenemyCount += 1;
}

// --- the battle ---------------------------------------------------------------------------------

bh::Routine GameManager::wave_routine() {
    UserDataClass* ud = record();
    auto* tables = ERDTable_Manager::instance.get();
    if (!ud || !tables) co_return;
    // Kept for the whole routine, so the stage row, the HP rows and the fault texts speak of one
    // stage even if the record changes meanwhile.
    const int32_t battleStage = ud->Get_stageNum();
    if (columnScript) {
        // Worked out when the battle starts, so a column level bought at tap-to-start counts in
        // this battle.
        columnScript->TotalHp = column_hp_at(ud->Get_CastlelV());
        columnScript->CurrentHp = columnScript->TotalHp;
    }
    const stage_Table::Param* stage = game_common::stage_row(battleStage);
    if (!stage) {
        game_common::content_fault(world(),
                                   "GameManager: no stage row for stage " + std::to_string(battleStage));
        co_return;
    }

    // Every random choice of monster kind is drawn here, once per battle.
    std::vector<const monstertransTable::Param*> rows;
    std::vector<float> times;
    float scheduleTime = 0;
    // A lone letter takes 1.0 on the clock and each letter of a group 0.5. "A BC D" puts A at 0, B
    // at 1.0, C at 1.5 and D at 2.0.
    for (const std::string& piece : split_pieces(stage->monsterAppearString)) {
        std::vector<std::string> letters = code_points(piece);
        if (letters.size() >= 2) {
            for (const std::string& letter : letters) {
                rows.push_back(tables->getmonsterNum(letter));
                times.push_back(scheduleTime);
                scheduleTime += 0.5f;
            }
        } else {
            // An empty piece from a double space comes here too and takes its full 1.0. A lookup
            // that yields null is kept in the list and ends the routine when its turn comes.
            rows.push_back(tables->getmonsterNum(piece));
            times.push_back(scheduleTime);
            scheduleTime += 1.0f;
        }
    }
    totalExp = 0;
    // This is the size of the whole wave, not of what has spawned so far, so killing the early
    // monsters quickly cannot bring the victory forward.
    totalEnemyCount = static_cast<int32_t>(rows.size());
    deadenemyCount = 0;

    float spawnClock = 0;
    int32_t nextIndex = 0;
    const float step = world().time().fixed_delta_time();
    while (nextIndex != totalEnemyCount) {
        // Frame-counted: one fixed step per frame of waiting, whatever the frame really took.
        co_await bh::wait_until([&] {
            // A changed state ends the wait as well, so the test after it can stop the routine;
            // otherwise it would sit out the remaining time of a battle that is over.
            if (Scenestate != SCENE_STATE::INGAME) return true;
            // The clock runs on across spawns, so the times count from the start of the wave. With
            // a step of 0.02, a time of 1.0 takes about 50 frames.
            spawnClock += step;
            return spawnClock >= times[static_cast<size_t>(nextIndex)];
        });
        if (Scenestate != SCENE_STATE::INGAME) co_return;

        const monstertransTable::Param* kind = rows[static_cast<size_t>(nextIndex)];
        // The routine stops instead of skipping the entry: totalEnemyCount already includes it, so
        // the kills could never reach the total.
        if (!kind) {
            game_common::content_fault(world(), "GameManager: stage " + std::to_string(battleStage) +
                                                    " names a monster without a monster row");
            co_return;
        }
        Monster_Controller* controller = SpawnEnemy(kind->monsterNum);
        // For a null controller no fault is raised here, because SpawnEnemy() has already reported
        // the reason.
        if (!controller || !controller->monsterPrefab) co_return;
        const Perstage_monsterhpTable::Param* hp = hp_row(battleStage, kind->attackedCount);
        if (!hp) {
            game_common::content_fault(world(), "GameManager: no monster HP row for stage " +
                                                    std::to_string(battleStage) + ", attacked count " +
                                                    std::to_string(kind->attackedCount));
            co_return;
        }
        Monster& monster = *controller->monsterPrefab;
        // The midpoint, with no random draw: Hpmin 10 and HpMax 20 give 15 to each monster that
        // uses this row.
        monster.totalhp = (hp->Hpmin + hp->HpMax) * 0.5;
        monster.set_Hp(monster.totalhp);
        // The stage's coins are split evenly over the whole wave and rounded up for each monster.
        // A gotcoin of 100, a coin_defactor of 1 and 3 monsters give 34 each, 102 together. The
        // divisor is at least 1, since this loop runs only while entries remain.
        monster.Exp =
            std::ceil(stage->coin_defactor * (stage->gotcoin / static_cast<double>(totalEnemyCount)));
        monster.attack_damage = 1;
        bh::Vec3 at = monster.game_object().transform().position();
        bh::trace(world(), "spawn",
                  {{"id", monster.traceId},
                   {"monsterNum", monster.monsterNum},
                   {"hp", monster.totalhp},
                   {"exp", monster.Exp},
                   {"attack_damage", monster.attack_damage},
                   {"x", at.x},
                   {"y", at.y}});
        nextIndex += 1;
    }

    // The victory watch tests the kill count before the state, first in the frame of the last spawn.
    for (;;) {
        // Reached only when the whole schedule has spawned. Kills made during the spawning are
        // already in the count, so the wave can be won here without waiting a frame.
        if (deadenemyCount >= totalEnemyCount) {
            to_GameVictory();
            co_return;
        }
        if (Scenestate != SCENE_STATE::INGAME) co_return;
        co_await bh::next_frame();
    }
}

Monster_Controller* GameManager::SpawnEnemy(int32_t EnemyNum) {
    // EnemyNum is used directly as an index into the list, and an empty slot is refused just like
    // a number outside it.
    if (EnemyNum < 0 || static_cast<size_t>(EnemyNum) >= EnemyPrefab_List.size() ||
        !EnemyPrefab_List[static_cast<size_t>(EnemyNum)]) {
        game_common::content_fault(
            world(), "GameManager: no monster template for monster " + std::to_string(EnemyNum));
        return nullptr;
    }
    bh::GameObject& object = world().instantiate(EnemyPrefab_List[static_cast<size_t>(EnemyNum)]);
    const float y = world().random().range_float(0.0f, 3.1f);
    object.transform().set_position({11.0f, y, 0});
    Monster* monster = object.get_component<Monster>();
    if (!monster) {
        game_common::content_fault(
            world(), "GameManager: monster template " + std::to_string(EnemyNum) + " has no Monster");
        return nullptr;
    }
    // Both values must be in place before the controller is returned, because wave_routine()
    // writes them into the spawn trace.
    monster->traceId = next_spawn_id(world());
    monster->monsterNum = EnemyNum;
    // The game's templates carry their controller; one made elsewhere gets it here.
    auto* found = object.get_component<Monster_Controller>();
    auto& controller = found ? *found : object.add_component<Monster_Controller>();
    controller.register_(monster);
    controller.to_moveMode();
    // Being listed is what lets DespawnAllEnemy() find the monster; one left out would stay on the
    // field after the battle.
    CurrentEnemyList.push_back(&controller);
    return &controller;
}

// The Ref is taken by value because DespawnAllEnemy() passes the list's own front entry, which
// must stay usable here after erase() has removed it.
void GameManager::DespawnEnemy(bh::Ref<Monster_Controller> enemycontroller) {
    // A destroyed controller compares equal to none, so a dead entry is still found and removed.
    // The rest keep their spawn order, and a big crowd is not searched for the one that goes.
    CurrentEnemyList.erase(enemycontroller);
    CurrentEnemyList.tidy();
    if (enemycontroller) world().destroy(enemycontroller->game_object());
}

// Each call removes the front entry, so the list is emptied without iterating over it while it
// shrinks.
void GameManager::DespawnAllEnemy() {
    while (!CurrentEnemyList.empty()) DespawnEnemy(CurrentEnemyList.front());
}

void GameManager::FlyAway(bh::Ref<bh::Rigidbody2D> rigid, bool isToLeft) {
    // The leading colons are needed: inside this class the plain name FlyAway means the method,
    // not the type that holds the ranges.
    const ::FlyAway ranges{x_force_min, x_force_max,    y_force_min,
                           y_force_max, angularvel_min, angularvel_max};
    ranges.push(world().random(), rigid, isToLeft);
}

void GameManager::display_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) {
    // The template comes from the registered instance, which need not be this object; without one
    // no text appears.
    GameManager* owner = instance.get();
    if (!owner) return;
    if (!owner->DAMAGE_OBJ)
        return game_common::content_fault(world(), "GameManager: no floating-text template (DAMAGE_OBJ)");
    bh::GameObject& object = world().instantiate(owner->DAMAGE_OBJ);
    // The Text sits on the first child while the body, if there is one, is on the root, so the
    // push below carries the text along.
    bh::Transform* child = object.transform().child(0);
    bh::Text* label = child ? child->game_object().get_component<bh::Text>() : nullptr;
    if (!label)
        return game_common::content_fault(
            world(), "GameManager: the floating-text template has no Text on its first child");
    // Copied, not moved, because the trace below still reads the text.
    label->text = text;
    label->font_size = textsize;
    bh::trace(world(), "text", {{"kind", "floating"}, {"text", text}});
    object.transform().set_position({position.x, position.y, 0});
    if (auto* body = object.get_component<bh::Rigidbody2D>()) body->add_force(force, bh::ForceMode::Force);
}

// --- the battle as the combat classes see it ------------------------------------------------------

double GameManager::current_damage() const {
    return get_currentdamage();
}

const bh::Template* GameManager::arrow_template(int32_t bowNum) const {
    return combat_detail::entry(Arrow_PREFAB_LIST, bowNum);
}

// Any kind other than bomb gets ThunderObj. The result is never null, so a caller has to test the
// template it points to.
const bh::Template* GameManager::blast_template(battlefield::Blast kind) const {
    return kind == battlefield::Blast::bomb ? &BombObj : &ThunderObj;
}

void GameManager::kill_effect(bh::Vec2 at) {
    if (DeadEffectObj) world().instantiate(DeadEffectObj).transform().set_position(bh::Vec3(at));
}

const bh::Template* GameManager::coin_template() const {
    return &RealCoinPrefab;
}

// The caller sees the live list, not a copy, so the pointer is good only as long as this manager.
const std::vector<float>* GameManager::coin_forces() const {
    return &coinforcelist;
}

bh::GameObject* GameManager::archer() const {
    return currentMyCharacter.get();
}

// The null test matters: without it a null archer would equal an empty currentMyCharacter and
// count as fighting.
bool GameManager::fighting_with(const bh::GameObject* archer) const {
    return Scenestate == SCENE_STATE::INGAME && archer && archer == currentMyCharacter.get();
}

Column_Script* GameManager::column() const {
    return columnScript.get();
}

void GameManager::show_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) {
    display_text(std::move(text), textsize, position, force);
}

battlefield::Range GameManager::damage_xforce() const {
    return {damage_xforce_min, damage_xforce_max};
}

void GameManager::fly_away(bh::Rigidbody2D* rigid, bool isToLeft) {
    FlyAway(rigid, isToLeft);
}

void GameManager::add_exp(double exp) {
    totalExp += exp;
}

// Kills have to come through here and not straight to DespawnEnemy(), which leaves deadenemyCount
// alone and would keep the victory watch waiting.
void GameManager::monster_dead(Monster_Controller& monster) {
    deadenemyCount += 1;
    DespawnEnemy(&monster);
}

// May be reported more than once, since to_GAMEOVER() ignores a call made while the state is
// already GAMEOVER.
void GameManager::column_fallen() {
    to_GAMEOVER();
}
