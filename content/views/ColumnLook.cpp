#include "content/views/ColumnLook.h"

#include <cstdint>

namespace content {

void ColumnLook::update() {
    if (!column || !renderer) return;
    // In 64 bits: the tables allow a column of up to two billion HP, and twice that overflows.
    bool low = column->TotalHp > 0 && int64_t{column->CurrentHp} * 2 <= column->TotalHp;
    renderer->sprite = low ? cracked : whole;
}

}  // namespace content
