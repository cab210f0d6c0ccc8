#pragma once
#include <string>

namespace bh {

/// The file of a face that covers both Hangul and Latin letters, found through fontconfig, so mixed
/// Korean and English texts render in one face. Empty when none is installed. Looked up once.
const std::string& hangul_font_path();

}  // namespace bh
