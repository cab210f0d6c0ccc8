#pragma once
#include <string>

namespace bh {

/// The file of a face that covers both Hangul and Latin letters, so mixed Korean and English texts
/// render in one face: the build's own `fonts/hangul.ttf` where it ships one, else found through
/// fontconfig. Empty when there is none. Looked up once.
const std::string& hangul_font_path();

}  // namespace bh
