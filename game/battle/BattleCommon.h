#pragma once
#include <cstdint>

#include "platform/ui/Image.h"

/// Small lookups the battle screen's classes share.
namespace battle_detail {

/// Shows the picture of a bow on an image, keeping the authored sprite's scale and pivot. Nothing
/// when the image is missing or the bow has no picture.
void show_bow_sprite(bh::Image* image, int32_t bowNum);

}  // namespace battle_detail
