#pragma once
#include <cstdint>
#include <string>

#include "game/sidemodes/BestScoreFile.h"
#include "game/sidemodes/duel/bow_character.h"
#include "game/sidemodes/duel/enemy_character.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

/// The duel's rounds. Each round puts a fresh enemy on the field, a little farther away and with a
/// shorter countdown than the last. A hit on the head or the body wins the round (the head is
/// worth more); a countdown that runs out lets the enemy shoot first, and the round and the run are
/// lost; an arrow let go in time still decides the round when it lands. A tap after the result goes
/// on: to the next round after a win, to a new run from round 1 after a loss. The best run's score
/// is kept in its own file, written as soon as a round beats it. Fields in declaration order; the
/// first group is authored.
class duel_manager : public bh::Component {
  public:
    enum class DuelState : int32_t { AIMING = 0, ENEMYSHOOTING = 1, RESULT = 2 };

    // --- authored -------------------------------------------------------------------------------
    /// The enemy; its enemy_character comes disabled, so that the round can set the countdown
    /// before enabling starts it.
    bh::Template enemyPrefab;
    /// The player's archer, and its body sprite (tinted when the enemy's arrow strikes).
    bh::Ref<bow_character> player;
    bh::Ref<bh::SpriteRenderer> playerSprite;
    /// Where the enemy's arrow strikes the player.
    bh::Vec2 playerHeart{};
    /// Round 1's enemy stands at enemyFirstPos; each round moves it enemyStepX farther, up to enemyMaxX.
    bh::Vec2 enemyFirstPos{};
    float enemyStepX = 0;
    float enemyMaxX = 0;
    /// Round 1's countdown; each round takes MaxtimeStep off it, down to MaxtimeMin.
    float MaxtimeFirst = 0;
    float MaxtimeStep = 0;
    float MaxtimeMin = 0;
    int32_t headPoints = 3;
    int32_t bodyPoints = 1;
    /// The enemy's shot when the countdown runs out, and its speed in world units per second.
    bh::Template enemyArrowPrefab;
    float enemyArrowSpeed = 0;
    /// Seconds a result shows before a tap goes on, so the tap is not the shot's own release.
    float resultMinTime = 0.5f;
    /// Texts: the round, the score, the best, and the result's title and hint under it.
    bh::Ref<bh::Text> roundText, scoreText, bestText, resultTitle, resultHint;
    bh::Ref<bh::GameObject> resultObj;
    std::string winSound, loseSound, enemyShotSound;

    // --- state ----------------------------------------------------------------------------------
    DuelState Duelstate = DuelState::AIMING;
    /// The round being played (from 1), and the score of the run so far.
    int32_t round = 1;
    int32_t score = 0;
    int32_t bestScore = 0;
    /// The enemy of the current round.
    bh::Ref<enemy_character> currentEnemy;
    static inline bh::Ref<duel_manager> instance;
    /// The best score's file: `duel_best.txt`, one whole number.
    static const BestScoreFile::Format kBestFormat;
    /// Why the last best could not be written; empty when it was (or none was due).
    const std::string& best_error() const { return best_error_; }

    /// instance becomes this; the best score is read.
    void awake() override;
    /// The first round begins.
    void on_enable() override;
    /// Watches the round: a hit wins it, an empty countdown lets the enemy shoot; after a result,
    /// a tap goes on.
    void update() override;

    /// A fresh enemy for `round`, the player's bow live again.
    void to_ROUND();

  private:
    /// Removes the last round's enemy, his arrow and any arrow still flying.
    void clear_field();
    /// The round's enemy: farther away and with a shorter countdown each round.
    void place_enemy();
    /// A player's arrow still on its way to the enemy: in the view and not yet past him.
    bool arrow_on_its_way() const;
    /// Writes the score as the best if it beats it; the best shown changes only once it is kept.
    void keep_best();
    void to_WIN(bool head);
    void to_LOSS();
    bh::Routine enemy_shot_routine();
    void show_result(const std::string& title, const std::string& hint);
    void refresh_texts();

    BestScoreFile best_file_{kBestFormat};
    std::string best_error_;
    bool run_best_kept_ = false;
    bh::Ref<bh::GameObject> enemy_arrow_;
    bool lost_ = false;
    bool won_ = false;
    float result_time_ = 0;
    bool result_pressed_ = false;
};
