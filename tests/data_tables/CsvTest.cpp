/*
 * Runs the CSV parser on short literal texts and compares the cell texts, the positions stored
 * with records and fields, and the position of the first syntax fault. Lines and columns count
 * from 1.
 */
#include <gtest/gtest.h>

#include "content/Csv.h"

using content::parse_csv;

namespace {
std::vector<std::vector<std::string>> texts(const content::CsvDocument& d) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : d.records) {
        out.emplace_back();
        for (const auto& f : r.fields) out.back().push_back(f.text);
    }
    return out;
}
}  // namespace

TEST(Csv, ReadsQuotedFieldsBomCrlfAndBlankLines) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* in;
        Rows rows;
    };
    // The last two rows show that a trailing comma makes an empty field, blank lines make no
    // record, and a last record needs no newline.
    const Case cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n",
         {{"a", "b"}, {"1", "2"}}},
        {"a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x, y", "say \"hi\""}}},
        {"a\n\"two\r\nlines\"\n", {{"a"}, {"two\nlines"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"a,\"\"\n\n\nb,c", {{"a", ""}, {"b", "c"}}},
    };
    for (const Case& c : cases) {
        const auto doc = parse_csv(c.in);
        EXPECT_FALSE(doc.error) << c.in;
        EXPECT_EQ(texts(doc), c.rows) << c.in;
    }
}

TEST(Csv, FieldsKnowTheirLineAndCharacterColumn) {
    const auto doc = parse_csv("장력,b\n\"x\ny\",z\n");
    ASSERT_EQ(doc.records.size(), 2u);
    EXPECT_EQ(doc.records[0].fields[1].column, 4);  // two Hangul characters count as two columns
    EXPECT_EQ(doc.records[1].line, 2);
    EXPECT_EQ(doc.records[1].fields[1].line, 3);
    EXPECT_EQ(doc.records[1].fields[1].column, 4);
}

TEST(Csv, SyntaxFaultsStopWithWhereAndWhat) {
    struct Case {
        const char* in;
        int line, column;
    };
    // An unclosed quote is reported where it opens (column 3), text after a closing quote at that
    // text (6), a quote inside a bare field at the quote (4), and a lone carriage return at itself
    // (4).
    for (Case c : {Case{"a,b\n1,\"open\n", 2, 3}, Case{"a,b\n1,\"x\"y\n", 2, 6}, Case{"a,b\n1,x\"y\n", 2, 4},
                   Case{"a,b\r1,2\n", 1, 4}}) {
        const auto doc = parse_csv(c.in);
        ASSERT_TRUE(doc.error) << c.in;
        EXPECT_EQ(doc.error->line, c.line) << c.in;
        EXPECT_EQ(doc.error->column, c.column) << c.in;
    }
}
