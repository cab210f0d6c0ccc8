#pragma once
#include <cstdint>
#include <string>

#include "game/data/UserDataClass.h"
#include "game/data/stage_Table.h"
#include "platform/ui/Image.h"

/// Small lookups the battle screen's classes share.
namespace battle_detail {

/// The player record, or null while no save manager lives.
UserDataClass* record();
/// The first stage-table row with that stage number, or null (also without a table holder).
const stage_Table::Param* stage_row(int32_t stageNum);

/// A float as decimal text of up to seven significant digits; a whole value prints without a point.
std::string float_text(float value);
/// A double the same way with up to fifteen digits, so whole coin amounts print as plain digits.
std::string double_text(double value);

/// Shows the picture of a bow on an image, keeping the authored sprite's scale and pivot. Nothing
/// when the image is missing or the bow has no picture.
void show_bow_sprite(bh::Image* image, int32_t bowNum);

}  // namespace battle_detail
