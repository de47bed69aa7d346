/*
 * Reads a delimited table and turns it into chart items. ParseCsv splits the text into rows of
 * string fields. CsvToItems then decides whether the first row holds names, resolves the x and y
 * columns through the local Column helper and emits, for each y column, a line strip, marks, or
 * both. Cell values pass through Number, which accepts only finite values. Each y column takes its
 * colour and class number from its position in the y list.
 */
#include "ChartCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "TableReader.h"
#include "kro/runtime/Convert.h"

namespace kro_tool {

namespace DU = kro::DUreza;

// Works as a character-by-character state machine. A quote opens a quoted field only while the
// field is still empty, so a quote inside an unquoted field is kept as text. `line` counts file
// lines, including breaks inside quotes, for the error message. Example with sep ',': the text
// a,"b""c",LF gives one row with a, b"c and an empty last field.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char sep,
                                               const std::string& source) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Set by any character, separator or quoted field of the current row; endRow drops a row that
    // is only one empty field.
    bool rowHasData = false;
    auto endField = [&] {
        // The field is cleared explicitly after the move, since a moved-from string has an
        // unspecified value.
        row.push_back(std::move(field));
        field.clear();
    };
    auto endRow = [&] {
        endField();
        // A line with nothing on it is no row (a blank line, the last line
        // break of the file).
        if (rowHasData || row.size() > 1) rows.push_back(std::move(row));
        row.clear();
        rowHasData = false;
    };
    while (i < n) {
        const char c = text[i];
        // After the closing quote the loop goes on without ending the field, so characters before
        // the next separator are appended to it as plain text.
        if (c == '"' && field.empty()) {
            const std::size_t opened = line;
            ++i;
            for (;;) {
                if (i >= n)
                    throw DataError(source + ": line " + std::to_string(opened) +
                                    ": quoted field not closed");
                if (text[i] == '"') {
                    // Inside quotes a doubled quote stands for one quote character and does not
                    // close the field.
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                field += text[i++];
            }
            // An empty quoted field still counts as data, so a line holding only "" is kept as a
            // row with one empty field.
            rowHasData = true;
            continue;
        }
        if (c == sep) {
            endField();
            rowHasData = true;
        } else if (c == '\n' || c == '\r') {
            endRow();
            // CRLF is one line break; a lone CR also ends the row.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++line;
        } else {
            field += c;
            rowHasData = true;
        }
        ++i;
    }
    // Takes the last row when the text does not end in a line break.
    if (rowHasData || !field.empty()) endRow();
    return rows;
}

namespace {

// Rejects empty text, text the scanner cannot read, and infinite or NaN results.
bool Number(const std::string& s, double& v) {
    return !s.empty() && kro::platform::TryStrToFloat(s, v) && std::isfinite(v);
}

// The index of the column `wanted` names: a header name first, then a 1-based
// number.
std::size_t Column(const std::string& wanted, const std::vector<std::string>& names,
                   std::size_t columns, const std::string& source) {
    // `names` is empty when there is no header, so then only numbers match. A header name is tried
    // first, so a column named "2" is found by its name.
    const auto it = std::find(names.begin(), names.end(), wanted);
    if (it != names.end()) return static_cast<std::size_t>(it - names.begin());
    std::size_t k = 0;
    const auto [p, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), k);
    // The whole text must be read as digits without overflow. Example: "3" with 5 columns gives
    // index 2, while "0", "3x" or "6" reach the error.
    if (ec == std::errc() && p == wanted.data() + wanted.size() && k >= 1 && k <= columns)
        return k - 1;
    throw DataError(source + ": no column " + wanted);
}

}  // namespace

void CsvToItems(std::string_view text, const CsvChartOptions& opt, const std::string& source,
                DU::TItemList& out) {
    const auto rows = ParseCsv(text, opt.sep, source);
    // The column count is that of the widest row; shorter rows just lack their last cells.
    std::size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());

    std::size_t first = 0;
    std::vector<std::string> names;
    if (!rows.empty()) {
        double v;
        // The first row is names when any non-empty field is not a finite number. Example: t,v is
        // a header, while 1,2 or 1, are data.
        const bool header = std::any_of(rows[0].begin(), rows[0].end(), [&](const std::string& f) {
            return !f.empty() && !Number(f, v);
        });
        if (header) {
            names = rows[0];
            first = 1;
        }
    }
    // A cell beyond the end of a short row counts as not a number.
    auto cell = [&](std::size_t r, std::size_t c, double& v) {
        return c < rows[r].size() && Number(rows[r][c], v);
    };

    const bool rowNumberX = opt.x.empty();
    // Without an x option, xCol is set one past the last column, so the automatic y scan below
    // skips no real column.
    const std::size_t xCol = rowNumberX ? columns : Column(opt.x, names, columns, source);
    std::vector<std::size_t> yCols;
    if (!opt.y.empty()) {
        // Named y columns are taken as given, without checking them against x or against each
        // other.
        for (const std::string& s : opt.y) yCols.push_back(Column(s, names, columns, source));
    } else {
        // Every other column whose cells are numbers where they are filled.
        for (std::size_t c = 0; c < columns; ++c) {
            if (c == xCol) continue;
            bool any = false, all = true;
            // The scan stops at the first filled cell that is not a number; empty and missing
            // cells are ignored.
            for (std::size_t r = first; r < rows.size() && all; ++r) {
                if (c >= rows[r].size() || rows[r][c].empty()) continue;
                double v;
                if (Number(rows[r][c], v))
                    any = true;
                else
                    all = false;
            }
            if (any && all) yCols.push_back(c);
        }
    }
    if (yCols.empty()) throw DataError(source + ": no numeric column to plot");

    bool anyPoint = false;
    DU::TItemAttrs a;
    for (std::size_t k = 0; k < yCols.size(); ++k) {
        // The colour cycles through the palette, and the class is k+1 capped at 254, so the first
        // y column gets class 1.
        a.DataColor = kCsvPalette[k % std::size(kCsvPalette)];
        a.ClassDefault = static_cast<std::uint8_t>(std::min<std::size_t>(k + 1, 254));
        // The strip first, then the marks: a mark between two line pieces
        // would have to know where the pen is.
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0 (strips) is skipped when lines are off, and pass 1 (marks) when mark is
            // negative. With both off nothing is added, anyPoint stays false and the error below
            // is raised.
            if (pass == 0 ? !opt.lines : opt.mark < 0) continue;
            bool inStrip = false;
            for (std::size_t r = first; r < rows.size(); ++r) {
                // Without an x column, x is the 1-based data row number: the first row after a
                // header gets x 1.
                double x = static_cast<double>(r - first + 1), y;
                // A row without a usable x or y ends the strip, so the next good point starts
                // again with a MoveTo.
                if (!(rowNumberX || cell(r, xCol, x)) || !cell(r, yCols[k], y)) {
                    inStrip = false;
                    continue;
                }
                anyPoint = true;
                if (pass == 1)
                    DU::AddMarkAt(out, a, x, y, static_cast<std::uint8_t>(opt.mark));
                else if (inStrip)
                    DU::AddDrawTo(out, a, x, y);
                else
                    DU::AddMoveTo(out, a, x, y);
                // Any point added, whether mark or line piece, continues the strip for the next
                // row.
                inStrip = true;
            }
        }
    }
    if (!anyPoint) throw DataError(source + ": no row with numbers to plot");
}

}  // namespace kro_tool
