// Choosing columns of a number table by their 1-based number or their name,
// shared by kro fit, fft and smooth.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "StatArgs.h"
#include "TableReader.h"

namespace kro_tool {

// The 0-based index of the column that text names: a number 1..columns or a
// name from the table's names line. A UsageError names the option.
std::size_t ColumnIndex(const Table& t, const std::string& text, const std::string& option);

// The column given by option (or the default 1-based number when absent).
std::vector<double> Column(const Table& t, const stat::Parsed& p, const std::string& option,
                           std::size_t defaultNumber);

// The single FILE argument, "-" when none is given.
std::string InputPath(const stat::Parsed& p, const std::string& command);

}  // namespace kro_tool
