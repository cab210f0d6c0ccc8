/*
 * Pins down bh::svg_declared_size, which takes the text of an SVG and gives its pixel size or
 * nullopt. The first test feeds it short literal headers. The second measures the .svg files of
 * content/art both with it and with SDL_image and wants equal answers. The pictures are found
 * through BOWHOLD_SOURCE_DIR, so the source tree must be present at run time.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/render/SvgSize.h"

namespace {

using bh::PixelSize;

// A side missing from width or height is taken from the viewBox, so width 50 with a 120 by 80 box
// gives 50 by 80.
TEST(SvgSize, PlainSizesAreReadAndTheRestIsLeftToTheDecoder) {
    struct Case {
        const char* svg;
        std::optional<PixelSize> size;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="24" viewBox="0 0 96 24">)",
         {{96, 24}}},
        {R"(<?xml version="1.0"?><!-- made by hand --><!DOCTYPE svg><svg width='64px' height = "32">)",
         {{64, 32}}},
        {R"(<svg viewBox="-10 -10 120 80">)", {{120, 80}}},
        {R"(<svg width="50" viewBox="0,0,120,80">)", {{50, 80}}},           // height from the viewBox
        {"<svg\n  height=\"40\"\n  viewBox=\"0 0 10 20\"\n>", {{10, 40}}},  // width from the viewBox
        {R"(<svg viewBox="0 0 96 24" data-width="5" width="12" height="13"/>)", {{12, 13}}},
        {R"(<svg width="96.5" height="24">)", std::nullopt},  // fractions: the decoder rounds
        {R"(<svg width="100%" height="100%" viewBox="0 0 9 9">)", std::nullopt},
        {R"(<svg width="2in" height="1in">)", std::nullopt},
        {R"(<svg viewBox="0 0 12.5 10">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<svgx width="9" height="9">)", std::nullopt},
        {R"(<html><svg width="9" height="9">)", std::nullopt},
        {R"(<svg width="9" height="9")", std::nullopt},  // no end to the tag
        {"", std::nullopt},
        {"not a picture", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(bh::svg_declared_size(c.svg), c.size) << c.svg;
}

// What the game draws with: every shipped picture must measure from its header exactly as the
// decoder measures it, or sprites would change size.
TEST(SvgSize, EveryShippedPictureMeasuresAsTheDecoderDecodesIt) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BOWHOLD_SOURCE_DIR) + "/content/art")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto declared = bh::svg_declared_size(text);
        ASSERT_TRUE(declared) << entry.path() << " declares no plain size";
        // The stream reads straight from text without copying it, so text must stay alive and
        // unchanged until the decoding is done.
        SDL_RWops* src = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* decoded = IMG_LoadSVG_RW(src);
        // The SVG loader leaves its stream open, so it is closed here, before an assertion can
        // leave the loop.
        SDL_RWclose(src);
        ASSERT_NE(decoded, nullptr) << entry.path();
        EXPECT_EQ(*declared, (PixelSize{decoded->w, decoded->h})) << entry.path();
        SDL_FreeSurface(decoded);
        ++checked;
    }
    // Without this an empty or moved folder would pass, as the loop would check nothing.
    EXPECT_GT(checked, 50);
}

}  // namespace
