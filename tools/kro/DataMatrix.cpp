// Choosing the data matrix of a number table by --rows and --columns.
#include "DataMatrix.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kro_tool {

// The chosen rows and columns are copied into the matrix buffer row by row, each row's chosen
// columns one after another. The matrix is constructed with the column count first and the row
// count second.
std::unique_ptr<kro::Matrix::TMatrix> DataMatrix(const Table& t, const stat::Parsed& p,
                                                 std::size_t* firstRow, std::size_t* firstColumn) {
    // The bounds are held as int32, so tables that do not fit are refused before the casts below.
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    if (t.rows > kMax || t.columns > kMax) throw DataError("table too large");
    // The range defaults to the whole span 1..count; then both bounds are clamped down to count
    // and swapped when reversed. Example: --rows 9-3 on a 5-row table gives 5 and 3, then 3..5.
    auto range = [&](const char* option, std::size_t count, std::int32_t& lo, std::int32_t& hi) {
        lo = 1;
        hi = static_cast<std::int32_t>(count);
        if (p.has(option)) stat::ParseRange(p.value(option), option, lo, hi);
        lo = std::min(lo, static_cast<std::int32_t>(count));
        hi = std::min(hi, static_cast<std::int32_t>(count));
        if (lo > hi) std::swap(lo, hi);
    };
    std::int32_t r1, r2, c1, c2;
    range("--rows", t.rows, r1, r2);
    range("--columns", t.columns, c1, c2);
    auto m = std::make_unique<kro::Matrix::TMatrix>(c2 - c1 + 1, r2 - r1 + 1);
    double* out = m->Data();
    for (std::int32_t r = r1; r <= r2; ++r)
        for (std::int32_t c = c1; c <= c2; ++c)
            *out++ = t.at(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(c - 1));
    // These are 0-based offsets of the block, for callers that map matrix rows and columns back to
    // the table.
    if (firstRow != nullptr) *firstRow = static_cast<std::size_t>(r1 - 1);
    if (firstColumn != nullptr) *firstColumn = static_cast<std::size_t>(c1 - 1);
    return m;
}

}  // namespace kro_tool
