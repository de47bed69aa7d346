// The number tables that kro's numeric commands read (stat, and the fitting,
// transform and clustering commands): numbers separated by blanks, tabs or
// commas, one observation per line, '#' starting a comment that runs to the
// end of the line, blank lines ignored, and an optional first line of column
// names. Every line holds the same count of fields.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kro_tool {

// Unreadable or unusable data; main prints "kro: <message>" and exits 1.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Table {
    std::vector<std::string> names;  // one per column; "1", "2", ... without a names line
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> values;  // row after row

    double at(std::size_t row, std::size_t column) const { return values[row * columns + column]; }
};

// Parses a table; throws DataError naming the line (1-based) of the first
// fault: a field that is no finite number, a count of fields that differs
// from the first line's, or no data at all. A field is a finite number in
// the C locale's notation (1, -2.5, +3e-4, .5); a first line with any other
// field is the names line.
Table ParseTable(std::string_view text);

// Reads the whole stream (at most maxBytes, else DataError) and parses it;
// source names the input in messages.
Table ReadTable(std::istream& in, const std::string& source, std::size_t maxBytes = 1u << 30);

// Reads FILE, or standard input for "-".
Table ReadTableFile(const std::string& path);

// A list of numbers in the same notation, any count per line (no names
// line); DataError names the line of a field that is no finite number.
std::vector<double> ReadNumberList(std::istream& in, const std::string& source);

}  // namespace kro_tool
