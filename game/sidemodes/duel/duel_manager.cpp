/*
 * Drives the duel as a cycle of states. to_ROUND sets up the field and enters AIMING, where update
 * polls the enemy's hit flags and countdown. A hit leads to to_WIN; an empty countdown leads to
 * the enemy's shot, whose routine ends in to_LOSS. Both finish in show_result, and a tap there
 * calls to_ROUND again. The outcome crosses that tap in won_ and lost_, which to_ROUND reads and
 * clears.
 */
#include "game/sidemodes/duel/duel_manager.h"

#include <algorithm>
#include <cmath>

#include "game/common/CameraShake.h"
#include "game/common/Instance.h"
#include "game/common/Names.h"
#include "game/common/Sounds.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/text/Translate.h"

namespace {

void set_text(bh::Ref<bh::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// With no prefix and no decimals a score of 12 is stored as plain 12. The limit of 1e9 fits in the
// int32_t that holds bestScore.
const BestScoreFile::Format duel_manager::kBestFormat{
    .file = "duel_best.txt", .prefix = "", .decimals = 0, .max = 1e9};

void duel_manager::awake() {
    game_common::claim_instance(*this, game_common::InstanceRule::overwrite);
    const auto best = best_file_.load();
    // Both a failed load and a missing best give 0 here; only the failure is logged.
    bestScore = static_cast<int32_t>(best ? best->value_or(0) : 0);
    if (!best) bh::log_line("duel best score: " + best.error);
}

void duel_manager::on_enable() {
    to_ROUND();
}

// The old run's round and score are reset here rather than in to_LOSS, so the result screen can
// still show them. With neither flag set, as on the first enable, both numbers stay as they are.
void duel_manager::to_ROUND() {
    clear_field();
    if (lost_) {
        round = 1;
        score = 0;
        run_best_kept_ = false;
    } else if (won_) {
        ++round;
    }
    lost_ = won_ = false;
    place_enemy();
    if (playerSprite) playerSprite->color = bh::Color(1, 1, 1, 1);
    if (player) player->set_enabled(true);
    if (resultObj) resultObj->set_active(false);
    Duelstate = DuelState::AIMING;
    refresh_texts();
}

void duel_manager::clear_field() {
    if (currentEnemy) world().destroy(currentEnemy->game_object());
    currentEnemy = nullptr;
    if (enemy_arrow_) world().destroy(*enemy_arrow_);
    // An arrow of the last round still in the air must not win the next one on its way out.
    world().for_each_object([this](bh::GameObject& o) {
        if (o.compare_tag(game_common::tag::Arrow) && !o.destroy_requested()) world().destroy(o);
    });
}

void duel_manager::place_enemy() {
    if (!enemyPrefab) return;
    // Round 1 has zero steps. With a first x of 3, a step of 0.5 and a maximum of 5, round 3
    // stands at 4 and every round from 5 on at 5. The countdown shrinks the same way: from 5
    // seconds by 0.5 down to 2, round 3 gets 4 seconds and round 7 onward gets 2.
    const float steps = static_cast<float>(round - 1);
    const float x = std::min(enemyFirstPos.x + enemyStepX * steps, enemyMaxX);
    bh::GameObject& enemy = world().instantiate(enemyPrefab, {x, enemyFirstPos.y, 0}, 0);
    currentEnemy = enemy.get_component<enemy_character>();
    if (!currentEnemy) return;
    // The countdown is set before enabling, which starts it.
    currentEnemy->Maxtime = std::max(MaxtimeFirst - MaxtimeStep * steps, MaxtimeMin);
    // From the moment the bar is empty nothing more is let go; what is in the air still counts.
    bh::Ref<bow_character> archer = player;
    // The callback carries its own reference to the archer and tests it when called, so it does
    // not depend on this manager.
    currentEnemy->onTimeUp = [archer] {
        if (archer) archer->set_enabled(false);
    };
    currentEnemy->set_enabled(true);
}

void duel_manager::update() {
    switch (Duelstate) {
        case DuelState::AIMING: {
            enemy_character* enemy = currentEnemy.get();
            if (!enemy) return;
            // Hits are tested before the countdown, so an arrow that lands as the time runs out
            // still wins. If both flags are set, the head shot counts.
            if (enemy->is_headshot || enemy->is_bodyshot) {
                to_WIN(enemy->is_headshot);
            } else if (enemy->timeleft <= 0 && !arrow_on_its_way()) {
                // Leaving AIMING before the routine starts keeps the next update from starting a
                // second shot.
                Duelstate = DuelState::ENEMYSHOOTING;
                if (player) player->set_enabled(false);
                start_routine(enemy_shot_routine());
            }
            return;
        }
        case DuelState::ENEMYSHOOTING:
            return;
        case DuelState::RESULT: {
            result_time_ += world().time().delta_time();
            const bh::Input* input = world().service<bh::Input>();
            if (!input || result_time_ < resultMinTime) return;
            // A release counts only after a press seen here, once the minimum time has passed, so
            // letting go of an old drag cannot skip the result. Testing the press first lets a tap
            // within one frame count.
            if (input->pointer_down()) result_pressed_ = true;
            if (input->pointer_up() && result_pressed_) to_ROUND();
            return;
        }
    }
}

// Holds back the enemy's shot while an arrow could still hit. With the camera at x 0, a half width
// of 9 and the enemy at x 5, arrows between -9 and 6 count, provided their height is within the
// view too.
bool duel_manager::arrow_on_its_way() const {
    const enemy_character* enemy = currentEnemy.get();
    const bh::Camera* cam = bh::Camera::main(world());
    if (!enemy || !cam) return false;
    const bh::Vec3 c = cam->transform().position();
    const float past = enemy->transform().position().x + 1.0f;  // beyond his body and head
    bool coming = false;
    world().for_each_object([&](bh::GameObject& o) {
        if (coming || !o.compare_tag(game_common::tag::Arrow) || o.destroy_requested()) return;
        const bh::Vec3 at = o.transform().position();
        coming =
            at.x < past && at.x > c.x - cam->half_width() && std::abs(at.y - c.y) < cam->orthographic_size;
    });
    return coming;
}

// An equal score writes nothing. After a failed write bestScore stays behind, so the next call
// with the same score tries again.
void duel_manager::keep_best() {
    if (score <= bestScore) return;
    if (auto stored = best_file_.store(score)) {
        bestScore = score;
        run_best_kept_ = true;
        best_error_.clear();
    } else {
        best_error_ = stored.error;
        bh::log_line("duel best score could not be saved: " + stored.error);
    }
}

void duel_manager::to_WIN(bool head) {
    score += head ? headPoints : bodyPoints;
    bh::trace(world(), "duel_round", {{"result", "win"}, {"score", score}, {"round", round}});
    won_ = true;
    keep_best();
    // A hit that lands after the bar ran out leaves the empty bar behind otherwise.
    if (currentEnemy && currentEnemy->timeleft_obj) currentEnemy->timeleft_obj->set_active(false);
    game_common::play_effect(winSound);
    show_result(head ? bh::tr("HEAD SHOT!") : bh::tr("BODY SHOT!"), bh::tr("TAP FOR THE NEXT ROUND"));
}

void duel_manager::to_LOSS() {
    lost_ = true;
    bh::trace(world(), "duel_round", {{"result", "loss"}, {"score", score}, {"round", round}});
    game_common::play_effect(loseSound);
    // A loss adds no points, so this writes only if the save after an earlier win failed.
    keep_best();
    std::string title = bh::tr("TOO SLOW!");
    // Still being above bestScore after keep_best means the write failed. The flag below covers
    // the whole run, so a best saved several rounds ago is announced here too.
    if (score > bestScore)
        title = bh::tr("BEST NOT SAVED");
    else if (run_best_kept_)
        title = bh::format_text(bh::tr("NEW BEST: {0}"), {std::to_string(score)});
    show_result(title, bh::tr("TAP TO PLAY AGAIN"));
}

// The loss is timed by distance over speed, not by a collision: 8 units at 16 units per second
// wait half a second. Without an enemy the path is zero and the loss follows without a flight.
bh::Routine duel_manager::enemy_shot_routine() {
    enemy_character* enemy = currentEnemy.get();
    bh::Vec2 from = enemy ? enemy->transform().position().xy() : playerHeart;
    if (enemy && enemy->bow_trans) from = enemy->bow_trans->transform().position().xy();
    const bh::Vec2 path = playerHeart - from;
    if (enemyArrowPrefab) {
        bh::GameObject& arrow =
            world().instantiate(enemyArrowPrefab, {from.x, from.y, 0}, bh::angle_degrees(path));
        if (auto* body = arrow.get_component<bh::Rigidbody2D>()) {
            body->set_gravity_scale(0);
            body->set_velocity(path.normalized() * enemyArrowSpeed);
        }
        enemy_arrow_ = &arrow;
    }
    game_common::play_effect(enemyShotSound);
    co_await bh::wait_seconds(enemyArrowSpeed > 0 ? path.length() / enemyArrowSpeed : 0.0f);
    // The arrow stays where it struck until the next round.
    if (enemy_arrow_) {
        // The wait ends on a frame, not exactly at the strike, so the arrow is set onto the heart.
        // Removing its body then stops it there.
        enemy_arrow_->transform().set_position({playerHeart.x, playerHeart.y, 0});
        if (auto* body = enemy_arrow_->get_component<bh::Rigidbody2D>()) world().destroy(*body);
    }
    if (playerSprite) playerSprite->color = bh::Color(1, 0.55f, 0.5f, 1);
    CameraShake();
    to_LOSS();
}

void duel_manager::show_result(const std::string& title, const std::string& hint) {
    Duelstate = DuelState::RESULT;
    // Timer and press start afresh for each result; otherwise the last result's tap would carry
    // over and skip this one.
    result_time_ = 0;
    result_pressed_ = false;
    if (player) player->set_enabled(false);
    set_text(resultTitle, title);
    set_text(resultHint, hint);
    if (resultObj) resultObj->set_active(true);
    refresh_texts();
}

void duel_manager::refresh_texts() {
    set_text(roundText, bh::format_text(bh::tr("ROUND {0}"), {std::to_string(round)}));
    set_text(scoreText, bh::format_text(bh::tr("SCORE {0}"), {std::to_string(score)}));
    set_text(bestText, bh::format_text(bh::tr("BEST {0}"), {std::to_string(bestScore)}));
}
