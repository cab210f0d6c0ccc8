/*
 * Picks one font file for Korean and Latin text and keeps the answer for the rest of the run. A
 * face in the content folder wins; without one, desktop builds ask fontconfig, while Emscripten
 * builds return an empty path.
 */
#include "platform/render/FontFinder.h"

#include "platform/core/Install.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace bh {

namespace {

// A build that ships its own face (the browser's, which has no fontconfig) puts it here.
std::string shipped_face() {
    std::error_code ec;
    const auto path = content_dir() / "fonts" / "hangul.ttf";
    // The error code overload makes a path that cannot be examined count as no font instead of
    // throwing.
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

#ifndef __EMSCRIPTEN__

bool covers_hangul_and_latin(FcPattern* font) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !set) return false;
    // Three samples stand for the whole ranges: the first Hangul syllable, a Latin letter and a
    // digit.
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
        // Fontconfig returns its nearest match even when that lacks the language asked for, so the
        // characters are checked before the file is accepted.
        if (font && covers_hangul_and_latin(font) &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        // The file name belongs to the pattern, so it is copied into the string before this frees
        // it.
        if (font) FcPatternDestroy(font);
        FcPatternDestroy(pattern);
        if (!found.empty()) break;
    }
    FcConfigDestroy(config);
    return found;
}
#endif

}  // namespace

const std::string& hangul_font_path() {
#ifdef __EMSCRIPTEN__
    static const std::string path = shipped_face();
#else
    static const std::string path = [] {
        std::string shipped = shipped_face();
        return shipped.empty() ? find_face() : shipped;
    }();
#endif
    return path;
}

}  // namespace bh
