#pragma once
// Puts the game's texts in a language for one test and back in English after it.
#include <gtest/gtest.h>

#include <string>

#include "app/Language.h"
#include "platform/text/Translate.h"

namespace test_support {

class InLanguage {
  public:
    explicit InLanguage(const std::string& language) {
        auto chosen = app::choose_language(language);
        EXPECT_TRUE(chosen) << chosen.error;
    }
    ~InLanguage() { bh::use_catalogue("en"); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

}  // namespace test_support
