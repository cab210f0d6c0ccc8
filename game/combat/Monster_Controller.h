#pragma once
#include <cstdint>

#include "game/combat/Monster.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

/// A monster's state machine, carried by every enemy template and set going by GameManager::SpawnEnemy: walk
/// or fly toward the column, strike it at intervals, and on death drop a coin now and then, add its EXP and
/// leave the battle.
class Monster_Controller : public bh::Component {
  public:
    enum class State : int32_t { deactivated = 0, moveMode = 1, attackMode = 2, dead = 3 };

    /// The Monster on the same object; set by register_.
    bh::Ref<Monster> monsterPrefab;
    State state = State::deactivated;

    /// `register` (a reserved word in C++, hence the underscore): stores the monster and appends whenDead
    /// to its onDead.
    void register_(bh::Ref<Monster> monsterPrefab);
    /// state becomes moveMode and move_to_column starts on this controller.
    void to_moveMode();
    /// state becomes attackMode and attack_coroutine starts.
    void to_AttackMode();
    /// state becomes deactivated and every routine of this controller stops.
    void to_deactivate();
    /// state becomes dead; deadenemyCount grows by 1; GameManager::DespawnEnemy removes it.
    void to_dead();

    /// Walks toward smaller x until within attack_range of the column along x.
    bh::Routine move_to_column();
    /// Strikes the column every attack_interval seconds.
    bh::Routine attack_coroutine();
    /// The death handler on onDead: coin chance, EXP, to_dead.
    void whenDead();
};
