// The catalogues: read by our own reader, refused with a reason when broken, complete for every
// text the code marks, and chosen from the locale variables the way a player sets them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "app/Language.h"
#include "platform/text/Catalogue.h"
#include "platform/text/Translate.h"
#include "tests/support/Language.h"

namespace {

// Binary mode keeps the bytes as they are on disk, which the .mo comparison data needs. A file
// that cannot be opened gives an empty string, not an error, so callers must check what they got.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Every message id of the template catalogue the code's texts are gathered into.
std::vector<std::string> template_ids() {
    const std::string pot = slurp(std::filesystem::path(BOWHOLD_SOURCE_DIR) / "po" / "bowhold.pot");
    std::vector<std::string> ids;
    // The group needs at least one character, so the header entry with its empty id does not
    // match. An escaped quote inside an id does not end the match.
    const std::regex msgid(R"re(msgid "((?:[^"\\]|\\.)+)")re");
    // Each match loses its backslashes but keeps the character after them, so \" in the template
    // becomes a plain quote.
    for (auto it = std::sregex_iterator(pot.begin(), pot.end(), msgid); it != std::sregex_iterator(); ++it)
        ids.push_back(std::regex_replace((*it)[1].str(), std::regex(R"(\\(.))"), "$1"));
    return ids;
}

/// A little-endian .mo image of `messages` (id -> text), as msgfmt lays one out.
std::string mo_image(const std::vector<std::pair<std::string, std::string>>& messages) {
    std::string head, strings;
    // Writes the lowest byte first whatever the machine's own byte order, so the image is the same
    // everywhere.
    auto word = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const uint32_t n = static_cast<uint32_t>(messages.size());
    // The header takes 28 bytes and each table 8 bytes a message, a length and an offset. For one
    // message the tables start at 28 and 36 and the strings at 44.
    const uint32_t originals = 28, translations = originals + 8 * n, data = translations + 8 * n;
    std::string ot, tt;
    // The first pass lays down all ids, the second all texts. Each offset is taken before its
    // string is appended, and the length leaves out the closing NUL. {"Yes", "예"} puts "Yes" at 44
    // and the three bytes of "예" at 48, 52 bytes in all.
    for (int side = 0; side < 2; ++side)
        for (const auto& m : messages) {
            const std::string& s = side == 0 ? m.first : m.second;
            word(side == 0 ? ot : tt, static_cast<uint32_t>(s.size()));
            word(side == 0 ? ot : tt, data + static_cast<uint32_t>(strings.size()));
            strings += s + '\0';
        }
    // These seven words are the 28 bytes that `originals` counts on. The last two describe the
    // hash table, left empty here.
    for (uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(head, v);
    return head + ot + tt + strings;
}

TEST(Catalogue, TheKoreanCatalogueTranslatesEveryMarkedText) {
    auto ko_catalogue = bh::load_catalogue(bh::shipped_catalogue_folder(), "ko", app::kLanguages, "bowhold");
    ASSERT_TRUE(ko_catalogue) << ko_catalogue.error;
    const std::vector<std::string> ids = template_ids();
    // Without this floor an unreadable template would give no ids and the loop below would pass
    // without checking anything.
    ASSERT_GT(ids.size(), 50u) << "the template catalogue looks empty";
    // Present, even where Korean writes it the same ("EXP"), so no text is left out by mistake.
    for (const std::string& id : ids) EXPECT_TRUE(ko_catalogue->find(id)) << "no Korean for \"" << id << "\"";
    // The helper only records a failure and goes on, so the next line stops the test before texts
    // are compared in the wrong language.
    test_support::InLanguage ko("ko");
    ASSERT_EQ(bh::current_language(), "ko");
    EXPECT_EQ(bh::tr("You watched an ad"), "광고를 보셨군요");
    EXPECT_EQ(bh::format_text(bh::tr("Open At STAGE {0}"), {"5"}), "스테이지 5에서 열림");
}

TEST(Catalogue, EnglishIsTheMessageIdItself) {
    test_support::InLanguage en("en");
    EXPECT_EQ(bh::tr("LAST STAGE!"), "LAST STAGE!");
    EXPECT_EQ(bh::format_text(bh::tr("Open At STAGE {0}"), {"5"}), "Open At STAGE 5");
}

TEST(Catalogue, ReadsWhatItWasGivenAndRefusesABrokenFileWithItsReason) {
    auto good =
        bh::Catalogue::parse(mo_image({{"", "header"}, {"Yes", "예"}, {"Open {0}", "{0} 열기"}}), "t.mo");
    ASSERT_TRUE(good) << good.error;
    // Three messages went in, but the header under the empty id is not counted.
    EXPECT_EQ(good->size(), 2u);
    EXPECT_EQ(*good->find("Yes"), "예");
    EXPECT_EQ(good->find("No"), nullptr);

    // Cutting 3 of the 52 bytes leaves 49, so the text at 48 to 50 runs past the end.
    std::string cut = mo_image({{"Yes", "예"}});
    cut.resize(cut.size() - 3);
    std::string bad_offset = mo_image({{"Yes", "예"}});
    // Byte 32 is the low byte of that offset, after the 28-byte header and the 4-byte length. It
    // turns 44 into 127 in a file of 52 bytes.
    bad_offset[32] = '\x7f';  // the first id's offset, far past the end
    struct Case {
        std::string bytes, says;
    };
    // The cases go from the outside in: too short or wrong first bytes, a header that stops after
    // them, strings out of range, then a translation that drops a placeholder or adds one.
    // Messages are numbered from 1 in the errors.
    for (const Case& c :
         {Case{"", "not a message catalogue"}, Case{"\xde\x12\x04\x95", "header is cut short"},
          Case{std::string(28, 'x'), "not a message catalogue"}, Case{cut, "message 1 lies outside the file"},
          Case{bad_offset, "message 1 lies outside the file"},
          Case{mo_image({{"Open At STAGE {0}", "열림"}}), "does not keep its placeholders {0}"},
          Case{mo_image({{"Open", "{1} 열기"}}), "does not keep its placeholders (none)"}}) {
        auto read = bh::Catalogue::parse(c.bytes, "po/x.mo");
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find("po/x.mo: "), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
    EXPECT_NE(bh::Catalogue::read("/nonexistent/ko.mo").error.find("/nonexistent/ko.mo: cannot be read"),
              std::string::npos);
}

TEST(Catalogue, ALanguageNameNeverBecomesAPathOutsideTheCatalogueFolder) {
    // The path-like names must get the same reason as plain "fr", which is simply not in the list,
    // and not an error about some file.
    for (const char* name : {"../../etc", "ko/../../x", "", "fr"}) {
        auto read = bh::load_catalogue("/tmp", name, app::kLanguages, "bowhold");
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find("no catalogue for the language"), std::string::npos) << name;
    }
}

TEST(Language, ComesFromTheLocaleVariablesLanguageFirst) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE is a list whose
    // first known entry wins, so "fr:ko:en" gives ko even with LANG=C. If it is empty or names no
    // known language, the next variable decides, and English is the last resort. Case and any
    // suffix such as "_KR.UTF-8" or "@x" do not matter.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ko_KR.UTF-8"}}, "ko"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR"}}, "ko"},
        {{{"LC_MESSAGES", "ko_KR"}, {"LC_ALL", "en_GB.UTF-8"}}, "en"},
        {{{"LC_ALL", "ko"}, {"LANGUAGE", "en"}}, "en"},
        {{{"LANGUAGE", "fr:ko:en"}, {"LANG", "C"}}, "ko"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "ko_KR.UTF-8"}}, "ko"},
        {{{"LANGUAGE", ""}, {"LANG", "KO_kr@x"}}, "ko"},
        {{{"LANGUAGE", "../ko"}}, "en"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for an unset variable, so the cases do not depend on the
        // environment the test runs in.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(bh::language_from_environment(app::kLanguages, env), c.language) << shown;
    }
}

TEST(Language, FormatPutsEachValueWhereItsSentenceWantsIt) {
    EXPECT_EQ(bh::format_text("{1} of {0}", {"a", "b"}), "b of a");
    EXPECT_EQ(bh::format_text("{0}{0}", {"x"}), "xx");
    // With one value given, {2} is out of range, {x} is no number and the last brace is never
    // closed.
    EXPECT_EQ(bh::format_text("{2} {x} {", {"a"}), "{2} {x} {") << "what is not a given value stays";
}

}  // namespace

namespace {

namespace fs = std::filesystem;

/// Runs `bin` with `args` under `env` (NAME=value words before it); its exit code and what it said.
std::pair<int, std::string> run_with(const std::string& env, const fs::path& bin, const std::string& args) {
    std::string out;
    // The command goes through the shell unquoted, so `args` splits at spaces and `env` may be
    // empty. Error output is merged in, since the tests look for messages in it.
    FILE* p = ::popen((env + " " + bin.string() + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // Closing waits for the program and yields its wait status. An end by signal becomes -1, which
    // no expected exit code matches.
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The catalogues are found beside the program, as installed: share/bowhold/locale under its
// parent folder. A copy of the game in a folder of its own shows what happens without them.
TEST(Language, ACatalogueThatCannotBeReadIsNamedAndOnlyAnExplicitLanguageRefusesToStart) {
    const char* bin = std::getenv("BOWHOLD_BIN");
    if (!bin) GTEST_SKIP() << "BOWHOLD_BIN is set by ctest";
    const fs::path root = fs::temp_directory_path() / ("bowhold-lang-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::copy_file(bin, root / "bin" / "bowhold");
    fs::permissions(root / "bin" / "bowhold", fs::perms::owner_all);
    // The game's art and tables come beside it too, as installed; only the catalogues are missing.
    fs::create_directories(root / "share/bowhold");
    // The canonical path is absolute, because a relative link target would be looked up from the
    // link's own folder.
    for (const char* content : {"art", "tables"})
        fs::create_directory_symlink(
            fs::canonical(fs::path(bin).parent_path().parent_path() / "share/bowhold" / content),
            root / "share/bowhold" / content);
    const std::string run = "--headless --frames 3 --data-dir " + (root / "data").string();
    const fs::path mo = root / "share/bowhold/locale/ko/LC_MESSAGES/bowhold.mo";

    // The other three variables are emptied so that the caller's settings cannot outrank LANG.
    auto [rc, said] = run_with("LANGUAGE= LC_ALL= LC_MESSAGES= LANG=ko_KR.UTF-8", root / "bin/bowhold", run);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find(mo.string() + ": cannot be read; the texts stay in English"), std::string::npos)
        << said;
    // The same missing file now ends the run with 1, because the language was asked for by name.
    std::tie(rc, said) = run_with("", root / "bin/bowhold", "--lang ko " + run);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(said.find("--lang ko: " + mo.string() + ": cannot be read"), std::string::npos) << said;

    fs::create_directories(mo.parent_path());
    // 100 bytes keep the whole header, so reading gets as far as the messages and fails there. The
    // temporary stream closes at the end of this statement, before the program runs.
    std::ofstream(mo, std::ios::binary)
        << slurp(fs::path(bin).parent_path().parent_path() / "share/bowhold/locale/ko/LC_MESSAGES/bowhold.mo")
               .substr(0, 100);
    std::tie(rc, said) = run_with("", root / "bin/bowhold", "--lang ko " + run);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(said.find("lies outside the file"), std::string::npos) << said;
    // An unknown name is a command-line error with its own code, 2, though the broken Korean file
    // is still in place.
    std::tie(rc, said) = run_with("", root / "bin/bowhold", "--lang de " + run);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(said.find("--lang: unknown language \"de\"; expected en or ko"), std::string::npos) << said;
    // Removes the links to the art and tables, not the folders they point to.
    fs::remove_all(root);
}

}  // namespace
