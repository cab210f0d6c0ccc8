#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/victoryscript.h"
#include "game/combat/Battlefield.h"
#include "game/combat/BowCharacter.h"
#include "game/combat/Column_Script.h"
#include "game/combat/Monster_Controller.h"
#include "game/common/GameConstants.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/OrderedRefs.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody2D.h"

class UserDataClass;

/// The main screen's states.
enum class SCENE_STATE : int32_t { TAPTOSTART = 0, INGAME = 1, GAMEOVER = 2, GAMEVICTORY = 3 };

/// "TAPTOSTART", "INGAME", "GAMEOVER" or "GAMEVICTORY".
const char* to_string(SCENE_STATE s);

/// Controller of the main screen: tap-to-start, the battle with its monster waves, and the two
/// endings. Owns the archer, the live monsters and the counters of the current battle, and holds the
/// templates and tuning values the combat classes use. Reached through `instance`.
class GameManager : public bh::Component, public battlefield::Battle {
  public:
    // --- game-wide constants ------------------------------------------------------------------
    static constexpr int32_t coinprob = game_common::coinprob;
    static constexpr int32_t adrewardcoin = game_common::adrewardcoin;
    static constexpr double expscaler_whendefeat = game_common::expscaler_whendefeat;
    static constexpr int32_t rewardAdIntervaltime = game_common::rewardAdIntervaltime;

    // --- fields, in declaration order ---------------------------------------------------------
    /// The tap-to-start layer with the button bound to TAPTOSTART_ONCLICK (authored).
    bh::Ref<bh::GameObject> UI_TAPTOSTART;
    /// The result panel (authored).
    bh::Ref<::victoryscript> victoryscript;
    /// Where the archer stands at tap-to-start (authored).
    bh::Vec2 mycharacterStartPos{};
    /// The archer of the current tap-to-start and battle; coins fly to it.
    bh::Ref<bh::GameObject> currentMyCharacter;
    bh::Ref<BowCharacter> currentBowchar;
    /// The defended column (authored).
    bh::Ref<Column_Script> columnScript;
    /// The start prompt; hidden on the last stage (authored).
    bh::Ref<bh::GameObject> taptostart_obj;
    /// Entry 0 is the archer.
    std::vector<bh::Template> CHARACTER_PREFAB_LIST;
    /// Monster templates by monster number.
    std::vector<bh::Template> EnemyPrefab_List;
    /// Arrow template by bow number.
    std::vector<bh::Template> Arrow_PREFAB_LIST;
    bh::Template BombObj;
    bh::Template ThunderObj;
    /// The puff where a monster dies, with its sound; eye candy only.
    bh::Template DeadEffectObj;
    /// The floating text.
    bh::Template DAMAGE_OBJ;
    /// The coin a killed monster may drop.
    bh::Template RealCoinPrefab;
    /// Force bounds of a dropped coin: 0 and 1 horizontal, 2 and 3 vertical.
    std::vector<float> coinforcelist{50, 150, 400, 500};
    /// Ranges of FlyAway's push and spin.
    float x_force_min = 0, x_force_max = 0;
    float y_force_min = 0, y_force_max = 0;
    float angularvel_min = 0, angularvel_max = 0;
    /// Range of the horizontal push of a damage text, upper bound excluded.
    int32_t damage_xforce_min = 0, damage_xforce_max = 0;
    /// Monsters the current battle spawns in all.
    int32_t totalEnemyCount = 0;
    /// Monsters killed in the current battle.
    int32_t deadenemyCount = 0;
    /// EXP collected in the current battle.
    double totalExp = 0;
    /// Live monsters of the battle, in spawn order.
    bh::OrderedRefs<Monster_Controller> CurrentEnemyList;
    /// The live controller; a later one simply overwrites it.
    static inline bh::Ref<GameManager> instance;
    SCENE_STATE Scenestate = SCENE_STATE::TAPTOSTART;

    // --- engine callbacks ---------------------------------------------------------------------
    /// instance becomes this; the target frame rate becomes 50.
    void awake() override;
    /// Enters tap-to-start.
    void on_enable() override;

    // --- states -------------------------------------------------------------------------------
    void to_TAPTOSTART();
    /// The tap-to-start button: "LAST STAGE!" on the last stage, a battle from TAPTOSTART otherwise.
    void TAPTOSTART_ONCLICK();
    void to_INGAME();
    /// Defeat. A defeat reported again before the next tap-to-start is ignored, so it counts once
    /// and opens the panel once.
    void to_GAMEOVER();
    /// Victory; ignored while already in GAMEVICTORY.
    void to_GameVictory();
    void process_ingameendlogic();
    /// Offers a gift bow in the gift window; OK hands it over.
    void Giveeventbow(int32_t stageNum, int32_t bowNum);

    // --- shared helpers -----------------------------------------------------------------------
    /// Damage of one arrow hit: STR_Value of the ability row of the STR level.
    double get_currentdamage() const;
    /// The column's HP at the start of a battle: TowerHp of the ability row of the column level,
    /// so a bought column level counts; 10 when the table has no row for the level.
    static int32_t column_hp_at(int32_t castleLevel);
    /// The main screen's ad button: the interstitial.
    void ADLookbtn_onclick();
    void upDeadenemyCount();

    // --- monsters -----------------------------------------------------------------------------
    /// Creates monster EnemyNum at x = 11 and a random height, starts it moving and lists it.
    /// Null when the template is missing.
    Monster_Controller* SpawnEnemy(int32_t EnemyNum);
    /// Unlists the monster and destroys its object if it still lives.
    void DespawnEnemy(bh::Ref<Monster_Controller> enemycontroller);
    void DespawnAllEnemy();
    /// Pushes a body away (to the left or right) and spins it, with the authored ranges.
    void FlyAway(bh::Ref<bh::Rigidbody2D> rigid, bool isToLeft);

    /// A short world text pushed by a force: the shot call and damage numbers.
    void display_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force);

    // --- routines -----------------------------------------------------------------------------
    /// The archer hops every 2.5 s while the state stays TAPTOSTART.
    bh::Routine taptostart_routine();
    /// One battle: the spawn schedule from the stage's monster line, the frame-counted spawn clock
    /// and the victory watch.
    bh::Routine wave_routine();

  private:
    // --- the battle as the combat classes see it ----------------------------------------------
    double current_damage() const override;
    const bh::Template* arrow_template(int32_t bowNum) const override;
    const bh::Template* blast_template(battlefield::Blast kind) const override;
    void kill_effect(bh::Vec2 at) override;
    const bh::Template* coin_template() const override;
    const std::vector<float>* coin_forces() const override;
    bh::GameObject* archer() const override;
    bool fighting_with(const bh::GameObject* archer) const override;
    Column_Script* column() const override;
    void show_text(std::string text, int32_t textsize, bh::Vec2 position, bh::Vec2 force) override;
    battlefield::Range damage_xforce() const override;
    void fly_away(bh::Rigidbody2D* rigid, bool isToLeft) override;
    void add_exp(double exp) override;
    void monster_dead(Monster_Controller& monster) override;
    void column_fallen() override;

    /// The gifts due at tap-to-start: this stage's at its defeat count, then those of stages passed.
    void offer_due_gifts(UserDataClass& ud);
    void set_state(SCENE_STATE s);
};
