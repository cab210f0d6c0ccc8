#pragma once

namespace bh {

/// The reference screen that input scripts, the UI canvas and screenshots are measured in.
inline constexpr int kReferenceWidth = 1280;
inline constexpr int kReferenceHeight = 720;

}  // namespace bh
