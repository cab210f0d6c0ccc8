/*
 * Turns the design tables' CSV files into typed rows and reports what is wrong with them by file,
 * line and column. A schema drives each table: its header is matched to the schema, then records
 * are converted cell by cell, and a row with a bad cell is dropped. Cross-checks then compare the
 * tables. One Checker gathers the problems of both passes, and a table's complete flag tells the
 * cross-checks that rows are lacking, so one fault does not set off others. Problems do not stop
 * the load: readable rows come back beside them.
 */
#include "content/Tables.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "content/Csv.h"
#include "game/data/ERDTable_Manager.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Install.h"
#include "platform/storage/Storage.h"

namespace content {

std::string TableProblem::text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

std::filesystem::path default_tables_dir() {
    return bh::content_dir() / "tables";
}

namespace {

using Error = std::optional<std::string>;

// --- cell types ---------------------------------------------------------------------------------

std::string in_quotes(const std::string& s) {
    return bh::quoted_excerpt(s, 80);  // a cell may be a whole runaway line
}

/// Far above any table a designer writes, and small enough to read whole.
constexpr size_t kMaxTableBytes = 8u << 20;

// The whole cell must be one number: "12" passes, while "12a", "1.5" and " 12" fail, because the
// scan has to end at the last character and skips no spaces.
Error parse_into(const std::string& s, int32_t& out) {
    if (s.empty()) return "is empty; a whole number is expected";
    // from_chars reads a minus sign but no plus, so a leading plus is stepped over by hand. A lone
    // "+" leaves nothing to read and fails below.
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    if (ec == std::errc::result_out_of_range) return in_quotes(s) + " is too large for a 32-bit whole number";
    if (ec != std::errc() || p != e) return in_quotes(s) + " is not a whole number";
    return std::nullopt;
}

// Serves both double and float. The target's type sets the range, so 1e39 is read into a double
// but is out of range for a float.
template <class F>
Error parse_real(const std::string& s, F& out) {
    if (s.empty()) return "is empty; a number is expected";
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    if (ec == std::errc::result_out_of_range) return in_quotes(s) + " is out of range for this column";
    if (ec != std::errc() || p != e) return in_quotes(s) + " is not a number";
    // from_chars also reads the words inf and nan; they are turned down here, before they can
    // reach the sums and comparisons of the later checks.
    if (!std::isfinite(out)) return in_quotes(s) + " is not a finite number";
    return std::nullopt;
}
Error parse_into(const std::string& s, double& out) {
    return parse_real(s, out);
}
Error parse_into(const std::string& s, float& out) {
    return parse_real(s, out);
}

// Takes four spellings of each value; others, such as "yes" or an empty cell, are faults and leave
// out as it was.
Error parse_into(const std::string& s, bool& out) {
    if (s == "true" || s == "TRUE" || s == "True" || s == "1") {
        out = true;
    } else if (s == "false" || s == "FALSE" || s == "False" || s == "0") {
        out = false;
    } else {
        return in_quotes(s) + " is not true or false";
    }
    return std::nullopt;
}

// Accepts even an empty text, so a rule on what a string holds belongs in the later checks, as for
// monsterAppearString.
Error parse_into(const std::string& s, std::string& out) {
    out = s;
    return std::nullopt;
}

// The event may be written by name or as the number 0. A further event type needs a branch here
// and a place in the message.
Error parse_into(const std::string& s, Allenumclass::defeateventType& out) {
    if (s == "bowgive" || s == "0") {
        out = Allenumclass::defeateventType::bowgive;
        return std::nullopt;
    }
    return in_quotes(s) + " is not an event type; the only one is bowgive";
}

// --- schemas ------------------------------------------------------------------------------------

template <class P>
struct Column {
    std::string name;
    // Converts one cell into its field of the row and returns the fault, or nothing if it went
    // well. The fault does not name the column, since read_row puts that in front: "bowNum: is
    // empty; a whole number is expected".
    std::function<Error(P&, const std::string&)> read;
};

// Binds a column name to a member of the row type; the member's type picks the parse_into
// overload. An overload for a new built-in type must stand above this template, or the call will
// not find it.
template <class P, class T>
Column<P> col(std::string name, T P::*member) {
    return {std::move(name), [member](P& p, const std::string& s) { return parse_into(s, p.*member); }};
}

/// Rows as read, with where each cell was, so later checks can point at a cell.
template <class P>
struct Loaded {
    std::string file;
    // The schema. Its order, not the file's, numbers the columns in cells and header.
    std::vector<Column<P>> columns;
    std::vector<P> rows;
    std::vector<std::vector<CsvField>> cells;  // per row, in schema order (text and position)
    // File line of each kept row. It grows together with rows and cells, so one row index fits the
    // three of them.
    std::vector<int> lines;
    int header_line = 1;
    std::vector<CsvField> header;  // header cell of each schema column
    bool complete = true;          // false when a row was dropped or the file could not be read

    // Position of a column in the schema, or -1 if there is none by that name; map_header relies
    // on the -1 to spot unknown header cells.
    int index(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // The name must be one of the schema's: for another, index gives -1 and the subscript would
    // run far out of bounds.
    const CsvField& cell(size_t row, const std::string& name) const {
        return cells[row][static_cast<size_t>(index(name))];
    }
};

// Loads the tables of one folder and collects problems, both those met while reading and those the
// check functions report afterwards.
class Checker {
  public:
    explicit Checker(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::vector<TableProblem> problems;

    void report(const std::string& file, int line, int column, std::string message) {
        problems.push_back({file, line, column, std::move(message)});
    }
    void report(const std::string& file, const CsvField& at, std::string message) {
        report(file, at.line, at.column, std::move(message));
    }

    // Reads in stages and gives up at the first that fails: bytes, UTF-8, CSV syntax, header. Such
    // an exit reports the fault and clears complete. Past the header it goes on row by row, so a
    // single run can name faults in many rows.
    template <class P>
    Loaded<P> load(const std::string& name, std::vector<Column<P>> columns) {
        Loaded<P> t;
        t.file = (dir_ / (name + ".csv")).string();
        t.columns = std::move(columns);
        bh::storage::ReadError why{};
        auto bytes = bh::storage::read_file(t.file, kMaxTableBytes, &why);
        if (!bytes) {
            report(
                t.file, 1, 1,
                why == bh::storage::ReadError::too_large
                    ? "the file is larger than " + std::to_string(kMaxTableBytes >> 20) + " MiB; no table is"
                    : "the file cannot be read; every table needs its CSV file");
            t.complete = false;
            return t;
        }
        const std::string text(bytes->begin(), bytes->end());
        // Checked before parsing, because columns are counted in characters and characters() later
        // splits cells by their UTF-8 bytes.
        if (auto bad = invalid_utf8_at(text)) {
            report(t.file, bad->first, bad->second, "the file is not valid UTF-8; save it as UTF-8");
            t.complete = false;
            return t;
        }
        CsvDocument doc = parse_csv(text);
        if (doc.error) {
            report(t.file, doc.error->line, doc.error->column, doc.error->message);
            t.complete = false;
            return t;
        }
        if (doc.records.empty()) {
            report(t.file, 1, 1, "the file is empty; it needs a header row and at least one row");
            t.complete = false;
            return t;
        }
        std::vector<int> where = map_header(t, doc.records.front());
        if (where.empty()) {
            t.complete = false;
            return t;
        }
        // An accepted header names each schema column once and nothing else, so this is also the
        // number of schema columns.
        const size_t width = doc.records.front().fields.size();
        for (size_t r = 1; r < doc.records.size(); ++r) read_row(t, doc.records[r], where, width);
        // A header without rows is reported but leaves complete set: no row was dropped, so the
        // later checks take the table as it is. A Per_BowTable in that state also gets its six
        // missing bows named.
        if (doc.records.size() == 1)
            report(t.file, t.header_line + 1, 1, "the table has no rows; at least one is needed");
        return t;
    }

  private:
    // Looks for the first character that breaks the pattern of UTF-8 lead and continuation bytes
    // and returns its line and column, both from 1; nothing if the text passes.
    static std::optional<std::pair<int, int>> invalid_utf8_at(const std::string& s) {
        int line = 1, column = 1;
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            // The top bits of the lead byte give the length: 0xxxxxxx means 1, 110xxxxx 2,
            // 1110xxxx 3 and 11110xxx 4. The first byte of 장 is 0xEC, and 0xEC >> 4 is 14, so it
            // takes 3 bytes. A continuation byte in this place matches none and gives 0.
            size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            // The length is held against the end of the text first, so the loop below cannot read
            // past a character that was cut short.
            if (len == 0 || i + len > s.size()) return std::pair{line, column};
            for (size_t k = 1; k < len; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return std::pair{line, column};
            if (c == '\n') {
                ++line;
                // The increment below lifts this to 1 for the first character of the new line.
                column = 0;
            }
            ++column;
            i += len;
        }
        return std::nullopt;
    }

    // For each schema column, the index of its field in the file; empty when the header is unusable.
    template <class P>
    std::vector<int> map_header(Loaded<P>& t, const CsvRecord& header) {
        t.header_line = header.line;
        // -1 marks a column not met yet. With a schema of bowNum, Name and a file that begins
        // Name,bowNum, this ends as {1, 0}.
        std::vector<int> where(t.columns.size(), -1);
        bool ok = true;
        for (size_t f = 0; f < header.fields.size(); ++f) {
            const CsvField& h = header.fields[f];
            const int c = t.index(h.text);
            if (c < 0) {
                report(t.file, h, "unknown column " + in_quotes(h.text) + "; this table has no such column");
                ok = false;
            } else if (where[static_cast<size_t>(c)] >= 0) {
                report(t.file, h, "column " + in_quotes(h.text) + " appears twice");
                ok = false;
            } else {
                where[static_cast<size_t>(c)] = static_cast<int>(f);
            }
        }
        for (size_t c = 0; c < t.columns.size(); ++c) {
            if (where[c] < 0) {
                report(t.file, header.line, 1,
                       "column " + in_quotes(t.columns[c].name) + " is missing from the header");
                ok = false;
            }
        }
        // Leaving only now lets one run list unknown, repeated and missing columns together.
        if (!ok) return {};
        // Kept in schema order, so index() leads to a column's header cell too, as check_stages
        // uses it for isLast.
        for (int f : where) t.header.push_back(header.fields[static_cast<size_t>(f)]);
        return where;
    }

    // Turns one record into a row or drops it whole. Dropping clears complete, so that later
    // checks do not take the hole for a row the designer forgot.
    template <class P>
    void read_row(Loaded<P>& t, const CsvRecord& rec, const std::vector<int>& where, size_t width) {
        if (rec.fields.size() != width) {
            const CsvField& last = rec.fields.back();
            // Points at the first field too many, or at the last one present if there are too few:
            // with a width of 4, a row of 6 is marked at its fifth field.
            report(t.file, rec.line, rec.fields.size() > width ? rec.fields[width].column : last.column,
                   "this row has " + std::to_string(rec.fields.size()) + " fields but the header has " +
                       std::to_string(width));
            t.complete = false;
            return;
        }
        P row{};
        std::vector<CsvField> cells;
        bool ok = true;
        for (size_t c = 0; c < t.columns.size(); ++c) {
            const CsvField& f = rec.fields[static_cast<size_t>(where[c])];
            // Reading goes on after a bad cell, so a row with three faults yields three problems
            // in one run.
            if (Error e = t.columns[c].read(row, f.text)) {
                report(t.file, f, t.columns[c].name + ": " + *e);
                ok = false;
            }
            cells.push_back(f);
        }
        if (!ok) {
            t.complete = false;
            return;
        }
        t.rows.push_back(std::move(row));
        t.cells.push_back(std::move(cells));
        t.lines.push_back(rec.line);
    }

    std::filesystem::path dir_;
};

// --- what play expects of the rows ----------------------------------------------------------------

struct All {
    Loaded<Per_CharacterTable::Param> chars;
    Loaded<Per_AbilityLv::Param> ability;
    Loaded<Per_BowTable::Param> bows;
    Loaded<Perstage_monsterhpTable::Param> hp;
    Loaded<stage_Table::Param> stages;
    Loaded<stageDefeatEvent_Table::Param> events;
    Loaded<monstertransTable::Param> letters;
};

// Reports rows whose key repeats an earlier row's; lookups take the first, so the later is dead.
template <class P, class K>
void check_unique(Checker& ck, const Loaded<P>& t, const std::string& key_column,
                  std::function<K(const P&)> key, const std::string& what) {
    std::map<K, int> seen;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        auto [it, fresh] = seen.emplace(key(t.rows[r]), t.lines[r]);
        if (!fresh)
            ck.report(
                t.file, t.cell(r, key_column),
                what + " is already used on line " + std::to_string(it->second) + "; keys must be unique");
    }
}

// Splits a UTF-8 string into its characters.
std::vector<std::string> characters(const std::string& s) {
    // A character is one byte plus the continuation bytes (10xxxxxx) that follow it, so "a장" gives
    // two strings, of 1 and 3 bytes. An empty text gives an empty list.
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t len = 1;
        while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// Walks the gaps between the stages present, not every number up to the highest, and names only
// the first few missing stages: a stage numbered two billion costs no more than stage 3.
void check_stage_gaps(Checker& ck, const Loaded<stage_Table::Param>& s, const std::set<int32_t>& present) {
    constexpr int64_t kListed = 20;
    std::map<int32_t, size_t> first_row;  // the row a gap is reported on: the one just after it
    // Runs backwards so that, where a stage number is repeated, the earliest row is written last
    // and stays.
    for (size_t r = s.rows.size(); r-- > 0;) first_row[s.rows[r].stageNum] = r;
    int64_t listed = 0, unlisted = 0;
    // Held in 64 bits because it becomes one more than a stage number, which would overflow 32
    // bits after the largest one.
    int64_t expected = 0;
    std::optional<size_t> last_gap_row;
    for (int32_t next : present) {
        // Passes over negative stages, which check_stages reports itself. The set is sorted, so
        // from 0 on no stage lies below the expected one.
        if (next < expected) continue;
        const size_t r = first_row[next];
        for (int64_t n = expected; n < next; ++n) {
            // With stages 0 and 2000000000 alone, stages 1 to 20 get a problem each; at n = 21 the
            // other 1999999979 are added as one number and the loop ends.
            if (listed == kListed) {
                unlisted += next - n;
                last_gap_row = r;
                break;
            }
            ck.report(s.file, s.cell(r, "stageNum"),
                      "stage " + std::to_string(n) +
                          " has no row; stages must run from 0 without gaps, since victory adds 1");
            ++listed;
        }
        expected = int64_t{next} + 1;
    }
    if (unlisted > 0)
        ck.report(s.file, s.cell(*last_gap_row, "stageNum"),
                  "and " + std::to_string(unlisted) +
                      " more stages have no row; stages must run from 0 without gaps");
}

void check_stages(Checker& ck, const All& a) {
    const auto& s = a.stages;
    check_unique<stage_Table::Param, int32_t>(
        ck, s, "stageNum", [](const auto& p) { return p.stageNum; }, "stageNum");
    if (s.rows.empty()) return;
    std::set<int32_t> present;
    int32_t highest = INT32_MIN;
    std::optional<size_t> last_row;
    for (size_t r = 0; r < s.rows.size(); ++r) {
        const auto& row = s.rows[r];
        if (row.stageNum < 0) ck.report(s.file, s.cell(r, "stageNum"), "stageNum must be 0 or more");
        present.insert(row.stageNum);
        highest = std::max(highest, row.stageNum);
        if (!row.isLast) continue;
        if (last_row)
            ck.report(
                s.file, s.cell(r, "isLast"),
                "a second row with isLast set; only the row after the last playable stage has it (line " +
                    std::to_string(s.lines[*last_row]) + ")");
        else
            last_row = r;
    }
    if (!last_row) {
        // A dropped row may have been the isLast one, so its absence is reported only for a
        // complete table.
        if (s.complete)
            ck.report(s.file, s.header[static_cast<size_t>(s.index("isLast"))],
                      "no row has isLast set; the row after the last playable stage must have it");
    } else if (s.rows[*last_row].stageNum != highest) {
        ck.report(s.file, s.cell(*last_row, "isLast"),
                  "the isLast row is stage " + std::to_string(s.rows[*last_row].stageNum) + " but stage " +
                      std::to_string(highest) + " comes after it; isLast must be on the highest stage");
    }
    if (!s.complete) return;  // a dropped row would show up as a gap
    check_stage_gaps(ck, s, present);
}

// Follows each letter of a stage to its monsters, and from their attackedCount to the HP row that
// the stage must have for them.
void check_monster_lines(Checker& ck, const All& a) {
    const auto& s = a.stages;
    std::map<std::string, std::vector<int32_t>> counts_of;  // letter -> attackedCount of each row
    for (const auto& m : a.letters.rows) counts_of[m.monsterSpelling].push_back(m.attackedCount);
    std::set<std::pair<int32_t, int32_t>> hp_rows;
    for (const auto& h : a.hp.rows) hp_rows.insert({h.stageNum, h.monster_attackedCount});

    for (size_t r = 0; r < s.rows.size(); ++r) {
        const auto& row = s.rows[r];
        const CsvField& cell = s.cell(r, "monsterAppearString");
        const std::vector<std::string> chars = characters(row.monsterAppearString);
        if (chars.empty()) {
            // The isLast row comes after the last playable stage, so it may go without monsters.
            if (!row.isLast) ck.report(s.file, cell, "monsterAppearString is empty; a stage needs monsters");
            continue;
        }
        // Lets a lacking HP row be named once per stage row, at the first letter that needs it,
        // however often that letter recurs.
        std::set<std::pair<int32_t, int32_t>> reported;
        for (size_t i = 0; i < chars.size(); ++i) {
            // In a quoted cell that begins at column 10 the text begins at 11, so its third
            // character (i = 2) is at column 13.
            const int column = cell.column + (cell.quoted ? 1 : 0) + static_cast<int>(i);
            const std::string& ch = chars[i];
            if (ch == " ") {
                // Of two spaces in a row between letters, the first is reported, as a space
                // follows it, and the second is not.
                if (i == 0 || i + 1 == chars.size() || chars[i + 1] == " ")
                    ck.report(s.file, cell.line, column,
                              "monsterAppearString has a leading, trailing or doubled space; groups are "
                              "separated by single spaces");
                continue;
            }
            auto it = counts_of.find(ch);
            if (it == counts_of.end()) {
                // The letter may have been in a dropped row, so the stage is not blamed unless the
                // letter table is complete. The test of the HP table below has the same reason.
                if (a.letters.complete)
                    ck.report(s.file, cell.line, column,
                              "letter " + in_quotes(ch) + " has no row in monstertransTable");
                continue;
            }
            if (!a.hp.complete) continue;
            for (int32_t count : it->second) {
                // The order matters: insert runs only for a pair without an HP row, and if it adds
                // nothing, the pair was reported before.
                if (hp_rows.count({row.stageNum, count}) || !reported.insert({row.stageNum, count}).second)
                    continue;
                ck.report(s.file, cell.line, column,
                          "letter " + in_quotes(ch) + " can be a monster with attackedCount " +
                              std::to_string(count) + ", but Perstage_monsterhpTable has no row for stage " +
                              std::to_string(row.stageNum) + " with that monster_attackedCount");
            }
        }
    }
}

/// Damage, HP and prices are doubles, but a value near the float limit (about 3.4e38) leaves no
/// room for anything that narrows it, and a table grown that far has lost its shape: every value a
/// level or a stage holds stays eight orders below.
constexpr double kFarBelowFloatLimit = 1e30;

std::string too_large(const std::string& what, double value) {
    // A stream writes 1e+38 in short form, where std::to_string would spell out 39 digits and six
    // decimals.
    std::ostringstream s;
    s << what << " " << value << " is too close to the float limit; keep every value below 1e30 (grow "
      << "damage and HP more slowly, or end the table sooner)";
    return s.str();
}

void check_letters_and_hp(Checker& ck, const All& a) {
    const auto& m = a.letters;
    for (size_t r = 0; r < m.rows.size(); ++r) {
        const auto& row = m.rows[r];
        const auto chars = characters(row.monsterSpelling);
        // check_monster_lines looks a stage's text up one character at a time, so an empty or
        // longer spelling would not be found.
        if (chars.size() != 1)
            ck.report(m.file, m.cell(r, "monsterSpelling"), "monsterSpelling must be exactly one character");
        else if (chars[0] == " ")
            ck.report(m.file, m.cell(r, "monsterSpelling"),
                      "monsterSpelling cannot be a space; spaces separate groups");
        if (row.monsterNum < 0) ck.report(m.file, m.cell(r, "monsterNum"), "monsterNum must be 0 or more");
    }
    const auto& h = a.hp;
    // The key joins both columns, so a stage may have several HP rows as long as their
    // monster_attackedCount differs.
    check_unique<Perstage_monsterhpTable::Param, std::pair<int32_t, int32_t>>(
        ck, h, "monster_attackedCount",
        [](const auto& p) {
            return std::pair{p.stageNum, p.monster_attackedCount};
        },
        "this stageNum and monster_attackedCount");
    for (size_t r = 0; r < h.rows.size(); ++r) {
        if (!(std::max(std::fabs(h.rows[r].Hpmin), std::fabs(h.rows[r].HpMax)) < kFarBelowFloatLimit))
            ck.report(h.file, h.cell(r, "HpMax"),
                      too_large("monster HP", std::max(h.rows[r].Hpmin, h.rows[r].HpMax)));
        // The test is on the mean, not on each bound: 0 and 10 give 5 and pass, while -5 and 5
        // give 0 and are reported.
        if ((h.rows[r].Hpmin + h.rows[r].HpMax) * 0.5 <= 0)
            ck.report(h.file, h.cell(r, "HpMax"),
                      "the monster's HP, (Hpmin + HpMax) / 2, is not above 0; such a monster could never be "
                      "killed");
    }
}

// Checks the ability rows themselves, then the references that stages and bows make into them. The
// caller passes in reached, the level that level_after_wins arrives at.
void check_ability(Checker& ck, const All& a, int32_t reached) {
    const auto& t = a.ability;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // Row 0 describes level 1, so the position gives the level. After a dropped row the
        // positions shift, hence the test of complete below.
        const int32_t want = static_cast<int32_t>(r) + 1;
        if (t.complete && t.rows[r].level != want)
            ck.report(t.file, t.cell(r, "level"),
                      "level is " + std::to_string(t.rows[r].level) + " but this row describes level " +
                          std::to_string(want) + "; rows must be in order of level from 1 without gaps");
        if (!(t.rows[r].upgradeCoin > 0))
            ck.report(t.file, t.cell(r, "upgradeCoin"),
                      "upgradeCoin must be above 0; otherwise levels would come for free");
        if (!(std::fabs(t.rows[r].STR_Value) < kFarBelowFloatLimit))
            ck.report(t.file, t.cell(r, "STR_Value"), too_large("STR_Value", t.rows[r].STR_Value));
        if (!(t.rows[r].upgradeCoin < kFarBelowFloatLimit))
            ck.report(t.file, t.cell(r, "upgradeCoin"), too_large("upgradeCoin", t.rows[r].upgradeCoin));
        if (!(t.rows[r].TowerHp >= 1 && t.rows[r].TowerHp < 2.0e9f))
            ck.report(t.file, t.cell(r, "TowerHp"),
                      "TowerHp must be a whole number of 1 or more; the column starts a battle with it");
    }
    // From here on the number of rows stands for the highest level, which holds only if no row was
    // dropped.
    if (!t.complete || t.rows.empty()) return;
    const auto count = static_cast<int64_t>(t.rows.size());
    const auto& s = a.stages;
    for (size_t r = 0; r < s.rows.size(); ++r) {
        const int32_t lv = s.rows[r].startSTRlv;
        if (lv < 1 || lv > count)
            ck.report(s.file, s.cell(r, "startSTRlv"),
                      "startSTRlv " + std::to_string(lv) + " has no Per_AbilityLv row (levels 1 to " +
                          std::to_string(count) + ")");
    }
    const auto& b = a.bows;
    for (size_t r = 0; r < b.rows.size(); ++r) {
        // A row position counted from 0, one further than spdLv itself: with 50 rows, 48 reads
        // position 49, the last, and 49 is reported. A spdLv of -1 reads position 0 and passes.
        const int64_t spd_pos = static_cast<int64_t>(b.rows[r].spdLv) + 1;
        if (spd_pos < 0 || spd_pos >= count)
            ck.report(b.file, b.cell(r, "spdLv"),
                      "spdLv " + std::to_string(b.rows[r].spdLv) + " reads Per_AbilityLv row position " +
                          std::to_string(spd_pos) + ", which does not exist (positions 0 to " +
                          std::to_string(count - 1) + ")");
        const float tension = b.rows[r].장력;
        // The fraction is cut off before the lookup, so 3.5 is reported as not whole and is still
        // checked as level 3.
        const double lv = std::trunc(static_cast<double>(tension));
        if (static_cast<double>(tension) != lv)
            ck.report(b.file, b.cell(r, "장력"),
                      "장력 must be a whole number: the shop shows it as it stands, but the bow plays at its "
                      "whole part");
        if (lv < 1 || lv > static_cast<double>(count))
            ck.report(b.file, b.cell(r, "장력"),
                      "장력 selects ability level " + std::to_string(static_cast<int64_t>(lv)) +
                          ", which has no Per_AbilityLv row (levels 1 to " + std::to_string(count) + ")");
    }
    // reached is at most count + 1, because level_after_wins stops there; that value means the
    // coins covered the last row's upgradeCoin as well.
    if (a.stages.complete && a.letters.complete && reached > count)
        ck.report(t.file, t.lines.back(), 1,
                  "winning every stage reaches STR level " + std::to_string(reached) +
                      ", but the table ends at level " + std::to_string(count));
}

// Checks the bows, the defeat events and the uniqueness of character numbers. The range 0 to 5 is
// written out in several places here and must stay in step with the list of names.
void check_bows_and_events(Checker& ck, const All& a) {
    const auto& b = a.bows;
    check_unique<Per_BowTable::Param, int32_t>(
        ck, b, "bowNum", [](const auto& p) { return p.bowNum; }, "bowNum");
    static const char* names[] = {"woodenbow", "coolbow", "blackbow", "firebow", "bombbow", "thunderbow"};
    std::set<int32_t> have;
    for (size_t r = 0; r < b.rows.size(); ++r) {
        const auto& row = b.rows[r];
        have.insert(row.bowNum);
        if (row.bowNum < 0 || row.bowNum > 5)
            ck.report(b.file, b.cell(r, "bowNum"), "bowNum must be a bow number from 0 to 5");
        if (row.Cost < 0) ck.report(b.file, b.cell(r, "Cost"), "Cost must be 0 or more");
    }
    // A missing bow has no cell to point at, so it is reported on the header line, and only if no
    // row was dropped that might have held it.
    if (b.complete)
        for (int32_t n = 0; n <= 5; ++n)
            if (!have.count(n))
                ck.report(b.file, b.header_line, 1,
                          "no row for bow " + std::to_string(n) + " (" + names[n] +
                              "); every bow from 0 to 5 needs one");

    const auto& e = a.events;
    check_unique<stageDefeatEvent_Table::Param, std::pair<int32_t, int32_t>>(
        ck, e, "defeatNum",
        [](const auto& p) {
            return std::pair{p.stageNum, p.defeatNum};
        },
        "this stageNum and defeatNum");
    std::set<int32_t> stages;
    for (const auto& s : a.stages.rows) stages.insert(s.stageNum);
    for (size_t r = 0; r < e.rows.size(); ++r) {
        const auto& row = e.rows[r];
        if (row.eventNum < 0 || row.eventNum > 5)
            ck.report(e.file, e.cell(r, "eventNum"), "eventNum must be the bow number given, from 0 to 5");
        if (a.stages.complete && !stages.count(row.stageNum))
            ck.report(e.file, e.cell(r, "stageNum"),
                      "stage " + std::to_string(row.stageNum) + " is not in stage_Table");
    }
    check_unique<Per_CharacterTable::Param, int32_t>(
        ck, a.chars, "charNum", [](const auto& p) { return p.charNum; }, "charNum");
}

// Works out the level without a battle: from stage 0 up, a win pays its coins in 30 equal ticks,
// and they are spent on the upgradeCoin of one level after another. It starts at level 1 with
// nothing saved and ends at the isLast row, at a stage without a row, or one level past the table.
int32_t level_after_wins(const stage_Table& stages, const Per_AbilityLv& ability) {
    std::map<int32_t, const stage_Table::Param*> by_stage;
    // emplace keeps the first of repeated stages, the row that check_unique does not complain
    // about.
    for (const auto& s : stages.param) by_stage.emplace(s.stageNum, &s);
    int32_t level = 1;
    double exp = 0;
    const auto rows = static_cast<int32_t>(ability.param.size());
    for (int32_t n = 0;; ++n) {
        auto it = by_stage.find(n);
        // Ending at a missing stage also makes the loop finish on a table that has no isLast row.
        if (it == by_stage.end() || it->second->isLast) break;
        const auto& row = *it->second;
        // One schedule entry per letter: spaces only separate the groups.
        int32_t monsters = 0;
        for (const auto& ch : characters(row.monsterAppearString)) monsters += ch != " ";
        // A text without letters would lead to a division by zero below.
        if (monsters == 0) continue;
        // The share of one monster is rounded up before it is multiplied: 13.5 becomes 14, so 8
        // monsters bring 112 coins, and a tick is 112 / 30, about 3.73.
        const double share = std::ceil(row.coin_defactor * (row.gotcoin / monsters));
        const double tick = share * monsters / 30.0;
        for (int t = 0; t < 30; ++t) {
            exp += tick;
            // Must come before the lookup, since level - 1 would lie past the last row. With an
            // empty table the first tick returns level 1 here.
            if (level > rows) return level;  // past the table: no threshold left
            const double need = ability.param[static_cast<size_t>(level - 1)].upgradeCoin;
            // A tick raises the level by one at most and the rest is carried over: 25 against a
            // threshold of 10 leaves 15 for the next tick.
            if (exp >= need) {
                exp -= need;
                ++level;
            }
        }
    }
    return level;
}

}  // namespace

// Both tables must be present, though they may be empty; without stages the result is 1.
int32_t str_level_after_all_wins(const DesignTables& t) {
    return level_after_wins(*t.stageTable, *t.per_abilitylv_Table);
}

// Loads the seven tables and then checks them against one another. Faulty rows are left out of the
// result, so it can be used as a whole only if problems is empty.
TablesLoad load_tables(const std::filesystem::path& dir) {
    using CP = Per_CharacterTable::Param;
    using AP = Per_AbilityLv::Param;
    using BP = Per_BowTable::Param;
    using HP = Perstage_monsterhpTable::Param;
    using SP = stage_Table::Param;
    using EP = stageDefeatEvent_Table::Param;
    using MP = monstertransTable::Param;
    Checker ck(dir);
    // Braces evaluate their entries in order, so reading problems are listed table by table, ahead
    // of those from the checks. Column names must match the CSV header letter for letter.
    All a{
        ck.load<CP>("Per_CharacterTable",
                    {col("charNum", &CP::charNum), col("charName", &CP::charName),
                     col("charExplane", &CP::charExplane), col("Cost", &CP::Cost),
                     col("arrowVelocity", &CP::arrowVelocity), col("arrowDamage", &CP::arrowDamage)}),
        ck.load<AP>("Per_AbilityLv", {col("level", &AP::level), col("STR_Value", &AP::STR_Value),
                                      col("TowerHp", &AP::TowerHp), col("upgradeCoin", &AP::upgradeCoin),
                                      col("SPD", &AP::SPD), col("tensionVal", &AP::tensionVal)}),
        ck.load<BP>("Per_BowTable",
                    {col("bowNum", &BP::bowNum), col("Name", &BP::Name), col("Cost", &BP::Cost),
                     col("Damage", &BP::Damage), col("장력", &BP::장력), col("spdLv", &BP::spdLv)}),
        ck.load<HP>("Perstage_monsterhpTable",
                    {col("stageNum", &HP::stageNum), col("monster_attackedCount", &HP::monster_attackedCount),
                     col("Hpmin", &HP::Hpmin), col("HpMax", &HP::HpMax)}),
        ck.load<SP>(
            "stage_Table",
            {col("stageNum", &SP::stageNum), col("gotcoin", &SP::gotcoin), col("startSTRlv", &SP::startSTRlv),
             col("endSTRlv", &SP::endSTRlv), col("coin_defactor", &SP::coin_defactor),
             col("monsterAppearString", &SP::monsterAppearString),
             col("sutable_tower_hp", &SP::sutable_tower_hp), col("isLast", &SP::isLast)}),
        ck.load<EP>("stageDefeatEvent_Table",
                    {col("stageNum", &EP::stageNum), col("defeatNum", &EP::defeatNum),
                     col("eventtype", &EP::eventtype), col("eventNum", &EP::eventNum)}),
        ck.load<MP>("monstertransTable",
                    {col("monsterSpelling", &MP::monsterSpelling), col("monsterNum", &MP::monsterNum),
                     col("attackedCount", &MP::attackedCount)}),
    };
    TablesLoad out;
    // Filled before the checks, because str_level_after_all_wins below reads the stage and ability
    // rows from out.tables. The rows are copied rather than moved, as the checks still need them
    // in a.
    out.tables.per_charactertable->param = a.chars.rows;
    out.tables.per_abilitylv_Table->param = a.ability.rows;
    out.tables.per_bowtable->param = a.bows.rows;
    out.tables.perstage_monsterhptable->param = a.hp.rows;
    out.tables.stageTable->param = a.stages.rows;
    out.tables.stagedefeatevent_table->param = a.events.rows;
    out.tables.monstertranstable->param = a.letters.rows;

    check_stages(ck, a);
    check_letters_and_hp(ck, a);
    check_monster_lines(ck, a);
    check_ability(ck, a, str_level_after_all_wins(out.tables));
    check_bows_and_events(ck, a);
    // Taken last, since the checks above still add to the list.
    out.problems = std::move(ck.problems);
    return out;
}

// Overwrites out even when problems come back, so the caller has to look at the list before
// relying on the tables.
std::vector<TableProblem> check_tables_at_startup(DesignTables& out) {
    TablesLoad load = load_tables(default_tables_dir());
    out = std::move(load.tables);
    return std::move(load.problems);
}

// A table added to DesignTables needs a line here too; without it the holder keeps what it had
// before.
void assign_tables(ERDTable_Manager& holder, const DesignTables& t) {
    holder.per_charactertable = t.per_charactertable;
    holder.per_abilitylv_Table = t.per_abilitylv_Table;
    holder.per_bowtable = t.per_bowtable;
    holder.perstage_monsterhptable = t.perstage_monsterhptable;
    holder.stageTable = t.stageTable;
    holder.stagedefeatevent_table = t.stagedefeatevent_table;
    holder.monstertranstable = t.monstertranstable;
}

}  // namespace content
