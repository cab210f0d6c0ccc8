/*
 * Drives one monster from its walk through its strikes to its death, with one coroutine for
 * walking and one for striking. register_ has to come first: both routines end at once without a
 * monster, and it ties whenDead to the monster's onDead. Walking hands over to striking once the
 * column is in range, while death arrives through that event, pays out and passes the controller
 * to the battlefield.
 */
#include "game/combat/Monster_Controller.h"

#include <cmath>

#include "game/combat/Battlefield.h"
#include "game/combat/Column_Script.h"
#include "game/common/ContentFault.h"
#include "game/common/GameConstants.h"
#include "platform/core/Template.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"

void Monster_Controller::register_(bh::Ref<Monster> monster) {
    monsterPrefab = monster;
    if (Monster* m = monster.get()) m->onDead.add(this, &Monster_Controller::whenDead);
}

void Monster_Controller::to_moveMode() {
    state = State::moveMode;
    start_routine(move_to_column());
}

void Monster_Controller::to_AttackMode() {
    state = State::attackMode;
    start_routine(attack_coroutine());
}

// Neither loop looks at state, so the routines must be stopped outright; a new state alone would
// leave the monster walking or striking.
void Monster_Controller::to_deactivate() {
    state = State::deactivated;
    stop_all_routines();
}

void Monster_Controller::to_dead() {
    state = State::dead;
    battlefield::monster_dead(*this);
}

bh::Routine Monster_Controller::move_to_column() {
    Monster* m = monsterPrefab.get();
    if (!m || !battlefield::live()) co_return;
    if (m->animator) m->animator->set_trigger(to_string(m->movingtype));
    bh::Transform& self = m->_trans ? m->_trans->transform() : transform();
    bh::Ref<Column_Script> column = battlefield::column();
    co_await bh::next_frame();

    for (;;) {
        // The step below is not scaled by elapsed time, so a pause has to be skipped here or the
        // monster would keep walking.
        if (world().time().time_scale() == 0) {
            co_await bh::next_frame();
            continue;
        }
        // One step per rendered frame, sized by the fixed physics step.
        self.translate({-m->moveSpeed * world().time().fixed_delta_time(), 0, 0});
        if (!column) {
            game_common::content_fault(world(),
                                       "GameManager: no column for the monsters to walk to (columnScript)");
            co_return;
        }
        // Height is ignored, and the step comes first: with the column at 0 and a range of 1, a
        // monster at 1.03 moving 0.04 reaches 0.99 and stops.
        if (std::fabs(self.position().x - column->transform().position().x) < m->attack_range) {
            if (m->animator) m->animator->set_trigger("calm");
            to_AttackMode();
            co_return;
        }
        co_await bh::next_frame();
    }
}

bh::Routine Monster_Controller::attack_coroutine() {
    Monster* m = monsterPrefab.get();
    if (!m || !battlefield::live()) co_return;
    float t = 0;
    co_await bh::next_frame();
    for (;;) {
        t += world().time().delta_time();
        // The excess is dropped: with an interval of 1 and frames of 0.4 s, t strikes at 1.2 and
        // restarts from 0.
        if (t > m->attack_interval) {
            t = 0;
            if (m->animator) m->animator->set_trigger(to_string(m->attacktype));
            if (Column_Script* column = battlefield::column())
                column->TakeDamage(static_cast<int32_t>(m->attack_damage));
        }
        co_await bh::next_frame();
    }
}

void Monster_Controller::whenDead() {
    if (state == State::dead) return;
    Monster* m = monsterPrefab.get();
    if (!battlefield::live() || !m) return;
    bh::trace(world(), "kill", {{"id", m->traceId}, {"monsterNum", m->monsterNum}});
    battlefield::kill_effect(m->bodycoll ? m->bodycoll->transform().position().xy()
                                         : transform().position().xy());

    bh::RandomSource& chance = world().random();
    const bh::Template* coinPrefab = battlefield::coin_template();
    // The draw precedes the template test, so the gameplay random stream advances even when the
    // template is empty.
    if (chance.range_int(0, 100) < game_common::coinprob && *coinPrefab) {
        bh::GameObject& coin = world().instantiate(*coinPrefab);
        coin.transform().set_position(transform().position());
        const std::vector<float>& f = *battlefield::coin_forces();
        if (f.size() >= 4) {
            // Both signs turn: with f = {1, -3, 4, 6}, a lies between 1 and 3, so the push is -3
            // to -1 along x and 4 to 6 along y.
            const float a = chance.range_float(f[0], -f[1]);
            const float b = chance.range_float(f[2], f[3]);
            if (auto* body = coin.get_component<bh::Rigidbody2D>())
                body->add_force({-a, b}, bh::ForceMode::Force);
        }
        bh::trace(world(), "coin_drop", {{"id", m->traceId}});
    }
    battlefield::add_exp(m->Exp);
    to_dead();
}
