#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// One field of a CSV record, with where it starts (1-based line and character column).
struct CsvField {
    std::string text;
    int line = 1;
    int column = 1;
    bool quoted = false;  // the text starts one column after `column`
};

struct CsvRecord {
    std::vector<CsvField> fields;
    int line = 1;
};

/// A syntax fault in the file: where it is and what is wrong, in a plain sentence.
struct CsvError {
    int line = 1;
    int column = 1;
    std::string message;
};

struct CsvDocument {
    std::vector<CsvRecord> records;
    std::optional<CsvError> error;  // parsing stops at the first syntax fault
};

/// Reads RFC 4180 CSV: quoted fields with embedded commas, doubled quotes and line breaks; CRLF or LF
/// line ends; a leading UTF-8 byte order mark is skipped. Blank lines are skipped too, since
/// spreadsheets like to leave one at the end. Columns count characters, not bytes.
CsvDocument parse_csv(std::string_view text);

}  // namespace content
