#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

/// The defended column. Monsters strike it; it shows its HP on a bar, plays "rock" on
/// every strike and reports the defeat (GameManager::to_GAMEOVER) when its HP is 0 or less.
class Column_Script : public bh::Component {
  public:
    /// Receives "rock" on every strike (authored).
    bh::Ref<bh::Animator> animator;
    /// The HP bar, shown by its fill amount (authored).
    bh::Ref<bh::Image> hpbar;
    /// Full HP.
    int32_t TotalHp = 10;
    /// Remaining HP; 0 or less means the column has fallen.
    int32_t CurrentHp = 10;

    /// `register` (a reserved word in C++, hence the underscore): TotalHp and CurrentHp become HP; the bar
    /// becomes full.
    void register_(int32_t HP);
    /// One strike.
    void TakeDamage(int32_t damage);

    /// Writes the trace event "column" {hp} for HP set through the fields (the wave routine sets
    /// CurrentHp directly) in the frame it happened; strikes and register_ write it at once.
    void update() override;

  private:
    /// Writes "column" if CurrentHp differs from the last value traced (or from `before`).
    void trace_hp_change(int32_t before);
    int32_t traced_hp_ = 0;
    bool traced_ = false;
};
