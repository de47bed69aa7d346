// The CSV tables `kro chart` turns into chart items: RFC 4180 fields (quotes,
// doubled quotes, separators and line breaks inside quotes, CRLF or LF), a
// first row of names when one of its fields is not a number, numbers read by
// the library's locale-free scanner. Each y column becomes a line strip in a
// class of its own, broken by empty or non-numeric cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kro/chart_model/DUrezaItems.h"

namespace kro_tool {

struct CsvChartOptions {
    char sep = ',';
    std::string x;               // column name or 1-based number; "" for the row number
    std::vector<std::string> y;  // columns; empty for every other numeric column
    int mark = -1;               // mark type per point, -1 for none
    bool lines = true;           // line strips (MoveTo, DrawTo)
};

// The colours of y columns 1, 2, ... (0x00BBGGRR), used in turn.
inline constexpr kro::DUreza::TColor kCsvPalette[] = {
    0xB45F1F,  // blue
    0x0E7FFF,  // orange
    0x2CA02C,  // green
    0x2827D6,  // red
    0xBD6794,  // purple
    0x4B568C,  // brown
    0xC277E3,  // pink
    0x7F7F7F,  // grey
};

// Splits text into rows of fields. A quote left open raises DataError
// naming the line it opened on; source names the input in messages.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char sep,
                                               const std::string& source);

// Appends the items of the table to out. DataError (naming source and the
// problem) for a named column that is missing, a table without a row that
// has a number in a y column, or no y column at all.
void CsvToItems(std::string_view text, const CsvChartOptions& opt, const std::string& source,
                kro::DUreza::TItemList& out);

}  // namespace kro_tool
