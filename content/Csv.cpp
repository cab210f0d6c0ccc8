/*
 * Parses CSV text in one forward pass. parse_csv makes a Reader, whose read() loops over the
 * records, read_record() over the fields of one record, and read_plain() or read_quoted() fills a
 * single field. They share the position, line and column, which have to move together for error
 * positions to be right. A false return means the error is already in the document, and it passes
 * straight up to end the parse.
 */
#include "content/Csv.h"

namespace content {

namespace {

class Reader {
  public:
    explicit Reader(std::string_view t) : t_(t) {
        // Dropped before counting starts, so the first visible character is column 1 and a quote
        // there still opens a quoted field.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") t_.remove_prefix(3);
    }

    CsvDocument read() {
        CsvDocument doc;
        while (!at_end()) {
            if (at_line_end()) {  // blank line
                skip_line_end();
                continue;
            }
            CsvRecord rec;
            rec.line = line_;
            // The unfinished record is discarded; the ones read before it stay in the document
            // beside the error.
            if (!read_record(rec, doc)) return doc;
            doc.records.push_back(std::move(rec));
        }
        return doc;
    }

  private:
    bool at_end() const { return pos_ >= t_.size(); }
    bool at_line_end() const {
        // A carriage return counts only as part of CRLF. skip_line_end() relies on this test
        // having passed before it steps over one or two bytes.
        return !at_end() && (t_[pos_] == '\n' || (t_[pos_] == '\r' && next_is('\n')));
    }
    bool next_is(char c) const { return pos_ + 1 < t_.size() && t_[pos_ + 1] == c; }
    void skip_line_end() {
        pos_ += t_[pos_] == '\r' ? 2 : 1;
        ++line_;
        column_ = 1;
    }
    // Advances over one byte, counting a column for each character start (not UTF-8 continuations).
    void advance() {
        const auto byte = static_cast<unsigned char>(t_[pos_]);
        ++pos_;
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column_;
        }
    }

    bool read_record(CsvRecord& rec, CsvDocument& doc) {
        for (;;) {
            CsvField f;
            f.line = line_;
            f.column = column_;
            if (!at_end() && t_[pos_] == '"') {
                f.quoted = true;
                if (!read_quoted(f, doc)) return false;
            } else if (!read_plain(f, doc)) {
                return false;
            }
            rec.fields.push_back(std::move(f));
            // A comma is always followed by another pass of the loop, so the line "a," gives two
            // fields, the second one empty.
            if (at_end()) return true;
            if (at_line_end()) {
                skip_line_end();
                return true;
            }
            advance();  // the comma
        }
    }

    bool read_plain(CsvField& f, CsvDocument& doc) {
        while (!at_end() && t_[pos_] != ',' && !at_line_end()) {
            if (t_[pos_] == '"')
                return fail(doc,
                            "a quote inside an unquoted field; quote the whole field and double the quote");
            if (t_[pos_] == '\r') return fail(doc, "a carriage return without a line feed");
            f.text += t_[pos_];
            advance();
        }
        return true;
    }

    bool read_quoted(CsvField& f, CsvDocument& doc) {
        const int open_line = line_, open_column = column_;
        advance();
        for (;;) {
            if (at_end()) {
                // Reports the opening quote, saved before the loop, because by now the position is
                // at the end of the text.
                doc.error = CsvError{open_line, open_column, "this quoted field is never closed"};
                return false;
            }
            if (t_[pos_] == '"') {
                // Two quotes in a row stand for one, so "a""b" is stored as a"b; a single quote
                // ends the field.
                if (next_is('"')) {
                    f.text += '"';
                    advance();
                    advance();
                    continue;
                }
                advance();
                break;
            }
            if (t_[pos_] == '\r' && next_is('\n')) {  // keep line breaks inside fields as LF
                // Moves the position only. The line feed is stored and counted on the next pass,
                // so a CRLF adds one line, not two.
                ++pos_;
                continue;
            }
            f.text += t_[pos_];
            advance();
        }
        if (!at_end() && t_[pos_] != ',' && !at_line_end())
            return fail(doc, "text after the closing quote of a field; put it inside the quotes");
        return true;
    }

    bool fail(CsvDocument& doc, std::string message) {
        doc.error = CsvError{line_, column_, std::move(message)};
        return false;
    }

    // A borrowed view. Field texts are copied out of it, so the finished document does not depend
    // on the caller's text.
    std::string_view t_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

CsvDocument parse_csv(std::string_view text) {
    return Reader(text).read();
}

}  // namespace content
