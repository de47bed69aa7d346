// kro svd and kro lstsq: the singular value decomposition of a number table
// and least squares of one column by others.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "Columns.h"
#include "Command.h"
#include "DataMatrix.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math2.h"

namespace kro_tool {
namespace {

using kro::Matrix::TMatrix;
using kro::Vector::TVector;

// Prints one matrix row per line with entries separated by single spaces, reading GetVal as column
// then row.
std::string Rows(const TMatrix& m) {
    std::string out;
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r) {
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c)
            out += (c > 1 ? " " : "") + shortest(m.GetVal(c, r));
        out += '\n';
    }
    return out;
}

// Any NaN or infinity anywhere in the matrix aborts with a DataError before the regression runs.
void RequireFinite(const TMatrix& m) {
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r)
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c)
            if (!std::isfinite(m.GetVal(c, r))) throw DataError("a value is not a finite number");
}

int RunSvd(const Args& args) {
    const stat::Parsed p =
        stat::ParseArgs(args, {{"--u", 0}, {"--v", 0}, {"--columns", 1}, {"--rows", 1}}, "svd");
    const Table t = ReadTableFile(InputPath(p, "svd"));
    // The matrix is built from the table and the parsed options, and n is its column count.
    const auto a = DataMatrix(t, p);
    const std::int32_t n = a->GetNrOfColumns();
    if (a->GetNrOfRows() < n)
        throw DataError("svd needs at least as many rows as columns (add rows of zeros)");
    TMatrix v(n, n);
    TVector w(n);
    // After the decomposition and the sort, a is what gets printed as U, v is printed as V, and w
    // holds the singular values.
    if (!kro::Math2::SingValDecomp(a.get(), &v, &w))
        throw DataError("the decomposition did not converge");
    // Sorting reorders w together with the matching columns of a and v, so the three stay paired;
    // the usage text gives the order as descending.
    kro::Math2::SortSingVals(a.get(), &v, &w);
    std::string out = "# singular values\n";
    for (std::int32_t j = 1; j <= n; ++j) out += shortest(w.GetVal(j)) + '\n';
    if (p.has("--u")) out += "# U\n" + Rows(*a);
    if (p.has("--v")) out += "# V\n" + Rows(v);
    std::cout << out;
    return 0;
}

int RunLstsq(const Args& args) {
    const stat::Parsed p =
        stat::ParseArgs(args, {{"--y", 1}, {"--x", 1}, {"--intercept", 0}, {"--rows", 1}}, "lstsq");
    if (!p.has("--y")) throw UsageError("lstsq needs --y C");
    const Table t = ReadTableFile(InputPath(p, "lstsq"));
    const std::size_t y = ColumnIndex(t, p.value("--y"), "--y");
    std::vector<std::size_t> xs;
    if (p.has("--x")) {
        std::int32_t lo = 1, hi = 1;
        stat::ParseRange(p.value("--x"), "--x", lo, hi);
        // Reversed ranges are swapped and only hi is checked against the table width; the y column
        // is dropped even when it falls inside the range.
        if (lo > hi) std::swap(lo, hi);
        if (static_cast<std::size_t>(hi) > t.columns)
            throw UsageError("--x goes beyond the " + std::to_string(t.columns) + " columns");
        for (std::int32_t c = lo; c <= hi; ++c)
            if (static_cast<std::size_t>(c - 1) != y) xs.push_back(static_cast<std::size_t>(c - 1));
    } else {
        // Example: with 4 columns and y at index 1, xs becomes {0, 2, 3}.
        for (std::size_t c = 0; c < t.columns; ++c)
            if (c != y) xs.push_back(c);
    }
    const bool intercept = p.has("--intercept");
    // One coefficient for each x column, plus one for the intercept.
    const auto n = static_cast<std::int32_t>(xs.size() + (intercept ? 1 : 0));
    if (n == 0) throw UsageError("lstsq needs at least one x column");
    // The observations: --rows chooses them.
    stat::Parsed rowsOnly;
    // Only --rows is forwarded, so the matrix keeps every column, and y and the x columns can be
    // read from it by table index.
    if (p.has("--rows")) rowsOnly.options["--rows"] = p.options.at("--rows");
    std::size_t first = 0;
    const auto all = DataMatrix(t, rowsOnly, &first);
    const std::int32_t m = all->GetNrOfRows();
    if (m < n) throw DataError("lstsq needs at least as many rows as coefficients");
    // Design matrix of n columns and m rows; with --intercept its first column is all ones, then
    // come the x columns in xs order, which is also the order printed below.
    TMatrix a(n, m);
    TVector b(m), x(n), sd(n);
    for (std::int32_t r = 1; r <= m; ++r) {
        std::int32_t c = 1;
        if (intercept) a.SetVal(c++, r, 1.0);
        for (const std::size_t k : xs)
            a.SetVal(c++, r, all->GetVal(static_cast<std::int32_t>(k + 1), r));
        // Matrix indices are 1-based, hence k+1 and y+1 for zero-based table columns.
        b.SetVal(r, all->GetVal(static_cast<std::int32_t>(y + 1), r));
    }
    RequireFinite(a);
    std::int32_t rank = 0;
    double rss = 0;
    if (!kro::Math2::MultiLinReg(&a, &b, &x, &sd, rank, rss))
        throw DataError("the decomposition did not converge");
    // Standard errors scaled by the residual variance; none without degrees
    // of freedom left.
    const double scale = m > rank ? std::sqrt(rss / (m - rank)) : std::nan("");
    std::string out;
    std::int32_t c = 1;
    if (intercept) {
        out += "intercept " + shortest(x.GetVal(c)) + ' ' + shortest(sd.GetVal(c) * scale) + '\n';
        ++c;
    }
    for (const std::size_t k : xs) {
        out +=
            t.names[k] + ' ' + shortest(x.GetVal(c)) + ' ' + shortest(sd.GetVal(c) * scale) + '\n';
        ++c;
    }
    out += "rank: " + std::to_string(rank) + '\n';
    out += "residual sd: " + shortest(scale) + '\n';
    out += "n: " + std::to_string(m) + '\n';
    std::cout << out;
    (void)first;
    return 0;
}

// Each entry gives the name matched in main, the usage text printed by help, and the handler.
const Registrar regSvd(
    {"svd",
     "  kro svd [FILE|-] [--u] [--v] [--rows A-B] [--columns A-B]\n"
     "      the singular values of the table (at least as many rows as columns) in\n"
     "      descending order; --u and --v print U and V, their columns in that order\n",
     RunSvd});

const Registrar regLstsq(
    {"lstsq",
     "  kro lstsq [FILE|-] --y C [--x A-B] [--intercept] [--rows A-B]\n"
     "      least squares of column C by the columns A..B (default: all others):\n"
     "      NAME COEFFICIENT STDERR, then rank:, residual sd: and n:\n",
     RunLstsq});

}  // namespace
}  // namespace kro_tool
