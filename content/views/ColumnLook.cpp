/*
 * Swaps the column's sprite by its HP; doubling avoids integer halving, so 2 of 5 is cracked and 3
 * is whole.
 */
#include "content/views/ColumnLook.h"

namespace content {

void ColumnLook::update() {
    if (!column || !renderer) return;
    bool low = column->TotalHp > 0 && column->CurrentHp * 2 <= column->TotalHp;
    renderer->sprite = low ? cracked : whole;
}

}  // namespace content
