#pragma once
#include "platform/render/Color.h"

namespace content {

/// Palette of the art, for texts and flat UI shapes.
namespace colour {
inline constexpr bh::Color outline = bh::Color::rgb8(0x3b, 0x24, 0x18);
inline constexpr bh::Color cream = bh::Color::rgb8(0xff, 0xf3, 0xd6);
inline constexpr bh::Color gold = bh::Color::rgb8(0xff, 0xcc, 0x33);
inline constexpr bh::Color red = bh::Color::rgb8(0xd8, 0x43, 0x3a);
inline constexpr bh::Color dark_red = bh::Color::rgb8(0x8e, 0x2b, 0x22);
inline constexpr bh::Color teal = bh::Color::rgb8(0x3a, 0x8f, 0x95);
inline constexpr bh::Color shadow = bh::Color(0.23f, 0.14f, 0.09f, 0.85f);
/// The light shadow under dark titles on parchment and on the sky.
inline constexpr bh::Color light_shadow = bh::Color(1.0f, 0.95f, 0.84f, 0.9f);
}  // namespace colour

}  // namespace content
