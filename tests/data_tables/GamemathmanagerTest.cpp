/*
 * Pins the short text that game numbers are shown as, a whole number followed by letters for the
 * power of a thousand, and the alphabet those letters come from.
 */
#include <gtest/gtest.h>

#include "game/data/Gamemathmanager.h"

TEST(Gamemathmanager, LetterSuffixedTextAtTheBoundariesThatTheWidthsDecide) {
    struct Case {
        double num;
        const char* text;
    };
    // One letter covers powers up to 25 (1e75 is z); beyond that each full 26 adds a leading z.
    // 1e300 is power 100 = 3 * 26 + 22, so zzz and then w.
    const Case cases[] = {
        {0, "0"},           {0.4, "0"},       {999.9, "999"},    {999.9999, "1b"},  // its logarithm rounds to
                                                                                    // 3 in single precision
        {1000, "1b"},       {1001, "2b"},     {1500, "2b"},      {2000, "2b"},     {2500, "3b"},
        {4321, "5b"},       {12345, "13b"},   {999000, "1000b"}, {1000000, "1c"},  {1234567, "2c"},
        {2000000000, "3d"}, {1e75, "1z"},     {1e78, "1za"},     {1e81, "1zb"},    {1e153, "1zz"},
        {1e156, "1zza"},    {1e300, "1zzzw"},
    };
    for (const Case& c : cases) EXPECT_EQ(Gamemathmanager::Numberto_alphanumber(c.num), c.text) << c.num;
}

TEST(Gamemathmanager, AlphabetHoldsTheLowerCaseLettersInOrder) {
    EXPECT_EQ(Gamemathmanager::alphabetstr.front(), "a");
    EXPECT_EQ(Gamemathmanager::alphabetstr[1], "b");
    EXPECT_EQ(Gamemathmanager::alphabetstr.back(), "z");
}
