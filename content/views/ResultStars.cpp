/*
 * Works out the star count from the panel's victory flag and the column's HP each frame, then
 * shows or hides the stars and picks their sprites to match.
 */
#include "content/views/ResultStars.h"

#include "game/battle/GameManager.h"
#include "game/combat/Column_Script.h"
#include "platform/core/GameObject.h"

namespace content {

int result_stars(bool victory, int32_t column_hp, int32_t column_total) {
    if (!victory) return 0;
    if (column_hp >= column_total) return 3;
    // Doubling avoids the rounding of an integer half: 50 HP of 101 gives 100, below 101, so one
    // star.
    return column_hp * 2 >= column_total ? 2 : 1;
}

void ResultStars::update() {
    const GameManager* gm = GameManager::instance.get();
    const Column_Script* column = gm ? gm->columnScript.get() : nullptr;
    if (!panel || !column) return;
    const int earned = result_stars(panel->isvictory, column->CurrentHp, column->TotalHp);
    for (size_t i = 0; i < stars.size(); ++i) {
        bh::Image* star = stars[i].get();
        if (!star) continue;
        star->game_object().set_active(panel->isvictory);
        star->sprite = static_cast<int>(i) < earned ? full : empty;
    }
}

}  // namespace content
