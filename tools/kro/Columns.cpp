/*
 * Resolves the column arguments of the number-table commands. ColumnIndex reads an all-digit
 * argument as a 1-based number and anything else as a header name. Column copies one whole column
 * into a vector, and InputPath picks the single input file.
 */
#include "Columns.h"

#include <algorithm>
#include <cctype>

#include "Command.h"

namespace kro_tool {

std::size_t ColumnIndex(const Table& t, const std::string& text, const std::string& option) {
    // Only plain digits make a number, so "-1" or "+2" are looked up as names.
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (number) {
        const long long c = parseInteger(text, option);
        // Example: "4" on a 3-column table is refused with a message that gives the count 3.
        if (c < 1 || static_cast<std::size_t>(c) > t.columns)
            throw UsageError(option + ": the table has no column " + text + " (it has " +
                             std::to_string(t.columns) + ")");
        return static_cast<std::size_t>(c - 1);
    }
    const auto it = std::find(t.names.begin(), t.names.end(), text);
    if (it == t.names.end()) throw UsageError(option + ": the table has no column '" + text + "'");
    return static_cast<std::size_t>(it - t.names.begin());
}

std::vector<double> Column(const Table& t, const stat::Parsed& p, const std::string& option,
                           std::size_t defaultNumber) {
    // defaultNumber is 1-based and is checked against the column count only when the option is
    // absent.
    std::size_t c = defaultNumber - 1;
    if (p.has(option))
        c = ColumnIndex(t, p.value(option), option);
    else if (defaultNumber > t.columns)
        throw DataError("the table has " + std::to_string(t.columns) + " column" +
                        (t.columns == 1 ? "" : "s") + "; " + option + " " +
                        std::to_string(defaultNumber) + " is missing");
    std::vector<double> v(t.rows);
    for (std::size_t r = 0; r < t.rows; ++r) v[r] = t.at(r, c);
    return v;
}

std::string InputPath(const stat::Parsed& p, const std::string& command) {
    if (p.positional.size() > 1)
        throw UsageError(command + " takes one FILE (or - for standard input)");
    // Without a positional argument the input is standard input.
    return p.positional.empty() ? "-" : p.positional[0];
}

}  // namespace kro_tool
