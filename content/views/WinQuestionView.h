#pragma once
#include "game/battle/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content {

/// The flag's question: it says what winning at once does to strength (the win sets STR to the
/// next stage's starting level, which may be below the player's), and it closes by itself when the
/// state it was asked in ends, so it never outlives its battle and forces a win elsewhere.
class WinQuestionView : public bh::Component {
  public:
    /// "STR Lv 111 → 97".
    bh::Ref<bh::Text> strength;

    void on_enable() override;
    void update() override;

    /// The STR level a win pressed now would leave; 0 when the table has no row for it.
    static int32_t level_after_win();

  private:
    SCENE_STATE asked_in_ = SCENE_STATE::TAPTOSTART;
};

}  // namespace content
