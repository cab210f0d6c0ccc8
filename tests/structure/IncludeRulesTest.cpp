// The direction of dependency, read from the include lines of the tree: the engine layer knows
// nothing of the game, the game nothing of its content or the command, a side mode nothing of the
// battle's internals, and only the engine layer speaks to SDL and Box2D. Folders of game/ never
// include each other in a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One include line as text. The target is compared by its leading characters and not looked up on
// disk, so a direction rule applies only to a target written from the root, such as
// "game/data/Table.h".
struct Include {
    std::string file;  // relative to the root, with '/'
    int line = 0;
    std::string target;  // as written between the quotes or angle brackets
    bool angled = false;
};

// Giving rfind position 0 limits the search to the start of the string, so a prefix that occurs
// further in does not count.
bool starts_with(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string where(const Include& i) {
    return i.file + ":" + std::to_string(i.line);
}

/// Every include line of the shipped code (app, content, game, platform) under root.
std::vector<Include> read_includes(const fs::path& root) {
    // Anchored at the line's start, so an include behind "//" is not matched, while blanks before
    // and after the '#' are. Group 1 is the opening mark and group 2 the target: `  # include
    // "app/Autoplay.h"` gives a quote and app/Autoplay.h. Being static, the pattern is compiled
    // once.
    static const std::regex line_re(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> out;
    for (const char* top : {"app", "content", "game", "platform"}) {
        // The trees built by the tests hold only some of these folders, and the directory iterator
        // throws on a folder that does not exist.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            int n = 0;
            while (std::getline(in, text)) {
                // Counted before the match, so the first line is 1, as editors and compilers
                // number it.
                ++n;
                std::smatch m;
                // The match points into text, which the next getline overwrites, so both groups
                // are copied out here. generic_string writes '/' on every platform, which the
                // prefixes in forbidden and game_folder need.
                if (std::regex_search(text, m, line_re))
                    out.push_back({fs::relative(entry.path(), root).generic_string(), n, m[2].str(),
                                   m[1].str() == "<"});
            }
        }
    }
    return out;
}

/// The include lines that break a direction rule, each as "file:line: why (target)".
std::vector<std::string> forbidden(const std::vector<Include>& includes) {
    struct Rule {
        const char* from;
        const char* to;
        const char* why;
    };
    static const Rule rules[] = {
        {"platform/", "game/", "the engine layer must not include the game"},
        {"platform/", "content/", "the engine layer must not include content"},
        {"platform/", "app/", "the engine layer must not include the command"},
        {"game/", "content/", "the game must not include content"},
        {"game/", "app/", "the game must not include the command"},
        {"game/sidemodes/", "game/battle/", "a side mode must not include the battle's internals"},
        {"game/sidemodes/", "game/combat/", "a side mode must not include combat's internals"},
        {"game/sidemodes/", "game/screens/", "a side mode must not include the main game's screens"},
    };
    std::vector<std::string> out;
    for (const Include& i : includes) {
        if (i.angled && !starts_with(i.file, "platform/") &&
            (starts_with(i.target, "SDL") || starts_with(i.target, "box2d/")))
            out.push_back(where(i) + ": only the engine layer may include SDL or Box2D (" + i.target + ")");
        if (i.angled) continue;
        for (const Rule& r : rules)
            if (starts_with(i.file, r.from) && starts_with(i.target, r.to))
                out.push_back(where(i) + ": " + r.why + " (" + i.target + ")");
    }
    return out;
}

/// The folder of game/ a path lies in: "game/battle", or "game/sidemodes/duel" for a side mode;
/// empty outside game/.
std::string game_folder(const std::string& path) {
    // Position 5 below is just past "game/". In "game/battle/E.cpp" the next slash is at 11, which
    // gives "game/battle"; a file lying directly in game/ gives "game".
    if (!starts_with(path, "game/")) return {};
    const size_t a = path.find('/', 5);
    if (a == std::string::npos) return "game";
    std::string folder = path.substr(0, a);
    // Side modes are kept apart by one more path part: "game/sidemodes/duel/F.cpp" has slashes at
    // 14 and 19 and gives "game/sidemodes/duel". A file directly in game/sidemodes/ keeps the
    // shorter name.
    if (folder == "game/sidemodes") {
        const size_t b = path.find('/', a + 1);
        if (b != std::string::npos) folder = path.substr(0, b);
    }
    return folder;
}

/// One include loop between folders of game/, as "a -> b -> a (the lines that close it)", or empty.
std::string folder_loop(const std::vector<Include>& includes) {
    // Holds pointers into includes, so that vector must stay unchanged while the edges are in use.
    // emplace keeps the line already stored when another one joins the same two folders.
    std::map<std::string, std::map<std::string, const Include*>> edges;  // from -> to -> first line
    for (const Include& i : includes) {
        const std::string from = game_folder(i.file), to = game_folder(i.target);
        // An include within one folder is dropped here; otherwise every folder whose files include
        // each other would count as a loop of its own.
        if (!from.empty() && !to.empty() && from != to && !i.angled) edges[from].emplace(to, &i);
    }
    // done holds the folders whose outgoing includes have all been followed, path the chain from
    // the starting folder to the one being visited. Only a target still on path closes a loop; one
    // in done is just reached a second time.
    std::set<std::string> done;
    std::vector<std::string> path;
    std::string found;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        path.push_back(f);
        // edges[f] adds an empty entry for a folder that includes no other. That happens while
        // this loop and the one that starts the visits are running, and it works because inserting
        // into a std::map leaves its iterators valid; a container without that promise would break
        // both.
        for (const auto& [to, inc] : edges[f]) {
            if (!found.empty()) break;
            const auto back = std::find(path.begin(), path.end(), to);
            if (back != path.end()) {
                // Writes the chain from the first visit of the target onward. With path battle,
                // combat, data and an include back to battle, it gives "game/battle -> game/combat
                // -> game/data -> game/battle".
                for (auto it = back; it != path.end(); ++it) found += *it + " -> ";
                found += to + " (closed by " + where(*inc) + ")";
            } else if (!done.count(to)) {
                visit(to);
            }
        }
        path.pop_back();
        done.insert(f);
    };
    // Not every folder can be reached from the first one, so each unfinished folder starts a
    // search of its own, in name order, until a loop is found.
    for (const auto& [from, _] : edges)
        if (found.empty() && !done.count(from)) visit(from);
    return found;
}

/// The definition files of game/ whose header of the same name lives in another folder: a lower
/// folder's header defined higher up is a dependency the include lines do not show.
std::vector<std::string> defined_elsewhere(const fs::path& root) {
    std::map<std::string, std::set<std::string>> header_folders;  // stem -> folders holding stem.h
    std::vector<fs::path> sources;
    if (!fs::exists(root / "game")) return {};
    for (const auto& e : fs::recursive_directory_iterator(root / "game")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), root);
        if (rel.extension() == ".h")
            header_folders[rel.stem().string()].insert(rel.parent_path().generic_string());
        if (rel.extension() == ".cpp") sources.push_back(rel);
    }
    std::vector<std::string> out;
    for (const fs::path& cpp : sources) {
        auto it = header_folders.find(cpp.stem().string());
        if (it == header_folders.end() || it->second.count(cpp.parent_path().generic_string())) continue;
        out.push_back(cpp.generic_string() + " defines " + *it->second.begin() + "/" + cpp.stem().string() +
                      ".h outside its folder");
    }
    return out;
}

/// A throwaway tree of files, each holding the given lines.
class Tree {
  public:
    Tree() {
        // The name is the same for every Tree in one test, so two must not be alive at once: the
        // second would delete the first one's files. It also needs a running test, as
        // current_test_info is null outside one.
        root_ = fs::temp_directory_path() /
                ("bowhold_includes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    ~Tree() { fs::remove_all(root_); }
    void add(const std::string& file, const std::string& line) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file, std::ios::app) << "#pragma once\n" << line << "\n";
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

}  // namespace

TEST(IncludeRules, TheTreeKeepsEveryDirection) {
    const auto includes = read_includes(BOWHOLD_SOURCE_DIR);
    // With a wrong root read_includes returns an empty list, and both checks below would pass
    // without having looked at anything.
    ASSERT_GT(includes.size(), 100u) << "the include lines of the tree were not found under "
                                     << BOWHOLD_SOURCE_DIR;
    for (const std::string& v : forbidden(includes)) ADD_FAILURE() << v;
    EXPECT_EQ(folder_loop(includes), "");
}

// Every header of game/ is defined in its own folder, so a link-time dependency points where the
// include lines do.
TEST(IncludeRules, EveryGameHeaderIsDefinedInItsOwnFolder) {
    for (const std::string& v : defined_elsewhere(BOWHOLD_SOURCE_DIR)) ADD_FAILURE() << v;
    Tree tree;
    tree.add("game/common/Sounds.h", "void play();");
    tree.add("game/screens/Sounds.cpp", "void play() {}");
    tree.add("game/data/Records.h", "int record();");
    tree.add("game/data/Records.cpp", "int record() { return 0; }");
    EXPECT_EQ(
        defined_elsewhere(tree.root()),
        std::vector<std::string>{"game/screens/Sounds.cpp defines game/common/Sounds.h outside its folder"});
}

TEST(IncludeRules, EachForbiddenDirectionIsNamedWithItsLine) {
    struct Case {
        const char* file;
        const char* line;
        const char* expected;  // empty: allowed
    };
    const Case cases[] = {
        {"platform/core/A.h", R"(#include "game/data/UserDataClass.h")",
         "platform/core/A.h:2: the engine layer must not include the game"},
        {"platform/ui/B.cpp", R"(#include "content/Layers.h")",
         "must not include content (content/Layers.h)"},
        {"platform/ui/C.cpp", R"(#include "app/Options.h")", "the engine layer must not include the command"},
        {"game/data/D.cpp", R"(#include "content/Tables.h")",
         "game/data/D.cpp:2: the game must not include content"},
        {"game/battle/E.cpp", R"(  # include "app/bots/Autoplay.h")",
         "the game must not include the command"},
        {"game/sidemodes/duel/F.cpp", R"(#include "game/battle/GameManager.h")",
         "a side mode must not include the battle's internals"},
        {"game/sidemodes/flight/G.h", R"(#include "game/combat/Monster.h")",
         "a side mode must not include combat's internals"},
        {"content/scenes/H.cpp", "#include <SDL2/SDL.h>",
         "only the engine layer may include SDL or Box2D (SDL2/SDL.h)"},
        {"game/combat/I.cpp", "#include <box2d/box2d.h>", "only the engine layer may include SDL or Box2D"},
        {"app/J.cpp", "#include <SDL.h>", "only the engine layer may include SDL or Box2D"},
        {"game/sidemodes/duel/K.cpp", R"(#include "game/data/Records.h")", ""},
        {"content/scenes/L.cpp", R"(#include "game/battle/GameManager.h")", ""},
        {"platform/render/M.cpp", "#include <SDL2/SDL.h>", ""},
        {"game/data/N.cpp", "// #include \"content/Tables.h\"", ""},
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.add(c.file, c.line);
        const auto found = forbidden(read_includes(tree.root()));
        if (*c.expected == 0) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.line << " was refused: " << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.line;
        EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
    }
}

TEST(IncludeRules, ALoopBetweenFoldersOfTheGameIsFoundWhereverItCloses) {
    Tree tree;
    tree.add("game/common/Names.h", "");
    tree.add("game/data/Table.h", R"(#include "game/common/Names.h")");
    tree.add("game/battle/Manager.h", R"(#include "game/combat/Arrow.h")");
    tree.add("game/combat/Arrow.h", R"(#include "game/data/Table.h")");
    tree.add("game/sidemodes/duel/Duel.cpp", R"(#include "game/data/Table.h")");
    EXPECT_EQ(folder_loop(read_includes(tree.root())), "") << "a chain downwards is no loop";

    // Closed three folders away, from a .cpp file.
    tree.add("game/data/Table.cpp", R"(#include "game/battle/Manager.h")");
    const std::string loop = folder_loop(read_includes(tree.root()));
    // The loop is reported from game/battle because the search starts from folders in name order.
    EXPECT_NE(loop.find("game/battle -> game/combat -> game/data -> game/battle"), std::string::npos) << loop;
    EXPECT_NE(loop.find("game/data/Table.cpp:2"), std::string::npos) << loop;
}

TEST(IncludeRules, SideModesAreFoldersOfTheirOwn) {
    Tree tree;
    // Taken as one folder, game/sidemodes would include only itself, and the edge would be
    // dropped. The loop shows only because duel and flight count separately.
    tree.add("game/sidemodes/duel/Duel.h", R"(#include "game/sidemodes/flight/Wing.h")");
    tree.add("game/sidemodes/flight/Wing.cpp", R"(#include "game/sidemodes/duel/Duel.h")");
    EXPECT_NE(folder_loop(read_includes(tree.root())).find("game/sidemodes/duel -> game/sidemodes/flight"),
              std::string::npos);
}
