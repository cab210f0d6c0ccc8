/*
 * Tries three fontconfig queries in order and keeps the path of the first match that passes a
 * glyph check, or an empty string, for the rest of the run.
 */
#include "platform/render/FontFinder.h"

#include <fontconfig/fontconfig.h>

namespace bh {

namespace {

bool covers_hangul_and_latin(FcPattern* font) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !set) return false;
    // One Hangul syllable (U+AC00), one letter and one digit stand in for their whole ranges.
    return FcCharSetHasChar(set, 0xAC00) && FcCharSetHasChar(set, 'A') && FcCharSetHasChar(set, '0');
}

std::string find_face() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    // A plain sans face first; any face with Hangul after that.
    for (const char* query : {"NanumGothic:lang=ko", "sans-serif:lang=ko", ":lang=ko"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* font = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        // FcFontMatch returns the nearest face even when none fits the query, so its glyphs are
        // checked before it is accepted.
        if (font && covers_hangul_and_latin(font) &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        // The path was copied into found first, because file points into memory that font owns.
        if (font) FcPatternDestroy(font);
        FcPatternDestroy(pattern);
        if (!found.empty()) break;
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace

const std::string& hangul_font_path() {
    static const std::string path = find_face();
    return path;
}

}  // namespace bh
