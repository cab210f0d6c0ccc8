#pragma once
#include <cstdint>
#include <string>

#include "game/data/eventclass.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

/// The strike animation; each value's name is the animator trigger it fires.
enum class AttackType : int32_t { butt = 0, sworddown = 1 };
/// The movement animation; each value's name is the animator trigger it fires.
enum class MovingType : int32_t { walk = 0, wing = 1, onewing = 2, humanwalk = 3, yetiwalk = 4 };

/// "butt" or "sworddown".
const char* to_string(AttackType t);
/// "walk", "wing", "onewing", "humanwalk" or "yetiwalk".
const char* to_string(MovingType t);

/// A monster's fighting values, HP and reaction to damage. Every enemy template
/// carries one on the object that also carries the collider tagged "Enemy"; it receives the
/// message "TakeDamage" (a double).
class Monster : public bh::Component {
  public:
    /// The HP bar, shown by its fill amount (authored).
    bh::Ref<bh::Image> HPbar_Img;
    /// The monster's body; pushed away on death (authored).
    bh::Ref<bh::Rigidbody2D> rigid;
    /// The body part; damage texts start at its position (authored).
    bh::Ref<bh::GameObject> bodycoll;
    /// The foot collider; destroyed on death (authored).
    bh::Ref<bh::Collider> footcoll;
    /// Receives the movement, attack and "calm" triggers (authored).
    bh::Ref<bh::Animator> animator;
    AttackType attacktype = AttackType::butt;
    /// Seconds between strikes (authored).
    float attack_interval = 1.0f;
    /// Damage of one strike; the wave sets it to 1 at spawn.
    float attack_damage = 1.0f;
    /// Distance along x from the column at which the monster stops and strikes (authored).
    float attack_range = 1.0f;
    MovingType movingtype = MovingType::walk;
    /// Each frame of movement covers moveSpeed × the fixed step, in world units (authored).
    float moveSpeed = 1.0f;
    /// EXP given on death; set at spawn.
    double Exp = 0;
    /// Full HP; set at spawn.
    double totalhp = 0;
    /// Remaining HP; 0 or less means dead.
    double currentHP = 0;
    /// Raised once, when HP first falls to 0 or less.
    eventclass onDead;
    /// Raised after every accepted hit.
    eventclass onDamaged;
    /// The monster's own transform (its object), taken at creation.
    bh::Ref<bh::GameObject> _trans;

    /// For the trace only (not a rule of the game): the spawn id (1, 2, ... in spawn order within a
    /// run) and the monster number, both set by GameManager::SpawnEnemy. The trace's damage,
    /// kill and coin_drop events carry them as "id" and "monsterNum".
    int32_t traceId = 0;
    int32_t monsterNum = 0;

    /// At creation: _trans becomes the own object; registers the "TakeDamage" receiver.
    void awake() override;
    /// `register` (a reserved word in C++, hence the underscore): totalhp and currentHP become the
    /// argument; the HP bar is not touched.
    void register_(int32_t totalhp);
    /// currentHP becomes hp; the bar shows hp / totalhp.
    void set_Hp(double hp);
    /// One hit: ignored when already dead; lowers HP, floats "-<damage>", and on
    /// the killing hit flies away, loses its foot collider and raises onDead.
    void TakeDamage(double damage);
};
