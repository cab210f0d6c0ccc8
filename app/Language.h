#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace app {

/// The languages the game speaks; the first is the one of the message ids.
inline constexpr std::array<std::string_view, 2> kLanguages = {"en", "ko"};

/// Puts the game's texts in `language` ("" for the one the locale variables ask for), reading its
/// catalogue from the folder the game ships them in. A catalogue that is missing or broken fails an
/// explicit `language` with the file and the fault; for the locale's choice it is logged and the
/// texts stay in English.
bh::Status choose_language(const std::string& language);

}  // namespace app
