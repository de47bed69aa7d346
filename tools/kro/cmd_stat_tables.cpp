// kro stat describe, cov, corr, scatter and pca: statistics of the columns
// of a number table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"

namespace kro_tool::stat {
namespace {

using kro::Matrix::TMatrix;
using kro::Vector::TVector;

// Matrix and vector sizes are int32_t, so each table dimension is checked against this before the
// casts; a larger count would wrap to a negative size.
constexpr std::size_t kMaxCells = std::numeric_limits<std::int32_t>::max();

// Zero positionals mean standard input ("-"), and more than one is a usage error naming the
// command.
std::string InputPath(const Parsed& p, const std::string& command) {
    if (p.positional.size() > 1)
        throw UsageError(command + " takes one FILE (or - for standard input)");
    return p.positional.empty() ? "-" : p.positional[0];
}

// Sizes the matrix as columns by rows and copies the table's values into its buffer without
// reordering; callers then address it with 1-based column and row indices.
std::unique_ptr<TMatrix> ToMatrix(const Table& t) {
    if (t.rows > kMaxCells || t.columns > kMaxCells) throw DataError("table too large");
    auto m = std::make_unique<TMatrix>(static_cast<std::int32_t>(t.columns),
                                       static_cast<std::int32_t>(t.rows));
    std::copy(t.values.begin(), t.values.end(), m->Data());
    return m;
}

// The columns lowColumn..highColumn as the library clamps and orders them.
void ClampColumns(const Table& t, std::int32_t& lo, std::int32_t& hi) {
    // Example: with 5 columns, lo 7 and hi 2 clamp to 5 and 2 and then swap to 2..5; the default
    // hi of INT32_MAX becomes the last column.
    const auto n = static_cast<std::int32_t>(t.columns);
    lo = std::clamp(lo, std::int32_t{1}, n);
    hi = std::clamp(hi, std::int32_t{1}, n);
    if (lo > hi) std::swap(lo, hi);
}

// The label, then each value in shortest round-trip form, space-separated, ending in a newline.
std::string Line(const std::string& label, const std::vector<double>& values) {
    std::string s = label;
    for (double v : values) s += " " + shortest(v);
    return s + "\n";
}

}  // namespace

int Describe(const Args& args) {
    const Parsed p = ParseArgs(args, {}, "stat describe");
    const Table t = ReadTableFile(InputPath(p, "stat describe"));
    // Only rows are bounded here because the TVector length is the row count; each column is
    // copied into it in turn.
    if (t.rows > kMaxCells) throw DataError("table too large");
    const auto n = static_cast<std::int32_t>(t.rows);
    std::string out = "column n mean sd min q1 median q3 max skewness kurtosis\n";
    TVector v(n);
    for (std::size_t c = 0; c < t.columns; ++c) {
        // Data() is 0-based, while the statistics calls below take the 1-based range 1..n.
        for (std::int32_t r = 0; r < n; ++r) v.Data()[r] = t.at(static_cast<std::size_t>(r), c);
        double mean = 0, var = 0, mn = 0, mx = 0, q1 = 0, q2 = 0, q3 = 0, skew = 0, kurt = 0;
        v.MeanVar(1, n, mean, var);
        v.MinMax(1, n, mn, mx);
        v.Quartiles(1, n, q1, q2, q3);
        v.SkewKurt(1, n, skew, kurt);
        // The second field is the row count, and sd is the square root of the variance; the value
        // order matches the header.
        out += Line(t.names[c] + " " + std::to_string(n),
                    {mean, std::sqrt(var), mn, q1, q2, q3, mx, skew, kurt});
    }
    std::cout << out;
    return 0;
}

int Covar(const Args& args, std::int32_t mode) {
    // mode only picks the command name for messages and is passed unchanged to CalcCovar.
    const std::string command = mode == 1 ? "stat cov" : mode == 2 ? "stat corr" : "stat scatter";
    const Parsed p = ParseArgs(args, {{"--columns", 1}, {"--rows", 1}}, command);
    std::int32_t c1 = 1, c2 = std::numeric_limits<std::int32_t>::max();
    // Row limits start as the whole range and, unlike the columns, reach the library unclamped.
    std::int32_t r1 = 1, r2 = std::numeric_limits<std::int32_t>::max();
    if (p.has("--columns")) ParseRange(p.value("--columns"), "--columns", c1, c2);
    if (p.has("--rows")) ParseRange(p.value("--rows"), "--rows", r1, r2);
    const Table t = ReadTableFile(InputPath(p, command));
    const auto data = ToMatrix(t);
    ClampColumns(t, c1, c2);
    const std::int32_t m = c2 - c1 + 1;
    TMatrix result(m, m);
    if (!kro::Math2::CalcCovar(data.get(), &result, c1, c2, r1, r2, mode))
        throw DataError("needs at least two observations (rows)");
    std::string out = "variable";
    for (std::int32_t a = c1; a <= c2; ++a) out += " " + t.names[static_cast<std::size_t>(a - 1)];
    out += "\n";
    for (std::int32_t a = 1; a <= m; ++a) {
        std::vector<double> row;
        // GetVal takes column then row, so each printed line is row a of the result.
        for (std::int32_t b = 1; b <= m; ++b) row.push_back(result.GetVal(b, a));
        // Result index a maps to zero-based table column c1+a-2; with c1 3 and a 1 that is index
        // 2, the third column.
        out += Line(t.names[static_cast<std::size_t>(c1 + a - 2)], row);
    }
    std::cout << out;
    return 0;
}

int Pca(const Args& args) {
    const Parsed p =
        ParseArgs(args, {{"--columns", 1}, {"--corr", 0}, {"--scores", 0}}, "stat pca");
    std::int32_t c1 = 1, c2 = std::numeric_limits<std::int32_t>::max();
    if (p.has("--columns")) ParseRange(p.value("--columns"), "--columns", c1, c2);
    const Table t = ReadTableFile(InputPath(p, "stat pca"));
    const auto data = ToMatrix(t);
    ClampColumns(t, c1, c2);
    const std::int32_t m = c2 - c1 + 1;
    // The bound is checked after clamping, so it counts only the columns actually used.
    if (m > 1000) throw DataError("pca takes at most 1000 columns");
    const bool corr = p.has("--corr");
    const auto rows = static_cast<std::int32_t>(t.rows);
    if (rows < 2) throw DataError("needs at least two observations (rows)");
    // The last argument uses the same codes as Covar's mode: 2 with --corr, otherwise 1.
    if (!kro::Math2::CalcPrincComp(data.get(), c1, c2, 1, rows, corr ? 2 : 1))
        throw DataError("the eigenvectors did not converge");
    using kro::Math2::GetEigenResult;
    // Each eigenvector turned so that its largest component is positive, so
    // that runs compare.
    std::vector<std::vector<double>> vec(static_cast<std::size_t>(m));
    std::vector<double> flip(static_cast<std::size_t>(m), 1.0);
    for (std::int32_t k = 1; k <= m; ++k) {
        auto& v = vec[static_cast<std::size_t>(k - 1)];
        std::size_t big = 0;
        for (std::int32_t j = 1; j <= m; ++j) {
            // GetEigenResult(k, j) with j from 1 is component j of eigenvector k; big keeps the
            // first index of largest magnitude, so a tie keeps the earlier one.
            v.push_back(GetEigenResult(k, j));
            if (std::fabs(v.back()) > std::fabs(v[big])) big = v.size() - 1;
        }
        if (v[big] < 0) {
            // Adding 0.0 turns -0.0 into +0.0, so zeros never print as -0. Example: (0.3, -0.8,
            // 0.5) has its largest at -0.8 and becomes (-0.3, 0.8, -0.5) with flip -1.
            for (double& x : v) x = -x + 0.0;
            flip[static_cast<std::size_t>(k - 1)] = -1.0;
        }
    }
    std::string out = "component fraction cumulative\n";
    double cumulative = 0;
    for (std::int32_t k = 1; k <= m; ++k) {
        // Index 0 holds the fraction printed for component k, and cumulative is the running sum of
        // these fractions.
        const double f = GetEigenResult(k, 0);
        cumulative += f;
        out += Line("PC" + std::to_string(k), {f, cumulative});
    }
    out += "\nvariable";
    for (std::int32_t k = 1; k <= m; ++k) out += " PC" + std::to_string(k);
    out += "\n";
    // Loadings are transposed here: one line per variable j, one column per component k.
    for (std::int32_t j = 1; j <= m; ++j) {
        std::vector<double> row;
        for (std::int32_t k = 1; k <= m; ++k)
            row.push_back(vec[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)]);
        out += Line(t.names[static_cast<std::size_t>(c1 + j - 2)], row);
    }
    if (p.has("--scores")) {
        // A 1 by 1 placeholder; CalcPrincCompScores receives its address, and the reads below
        // treat it as components by observations.
        TMatrix scores(1, 1);
        if (!kro::Math2::CalcPrincCompScores(data.get(), c1, c2, 1, rows, corr ? 2 : 1, &scores))
            throw DataError("the scores cannot be computed");
        out += "\nobservation";
        for (std::int32_t k = 1; k <= m; ++k) out += " PC" + std::to_string(k);
        out += "\n";
        for (std::int32_t r = 1; r <= rows; ++r) {
            std::vector<double> row;
            // On the eigenvectors as printed (turned where their largest
            // component was negative).
            for (std::int32_t k = 1; k <= m; ++k)
                row.push_back(scores.GetVal(k, r) * flip[static_cast<std::size_t>(k - 1)] + 0.0);
            out += Line(std::to_string(r), row);
        }
    }
    std::cout << out;
    return 0;
}

}  // namespace kro_tool::stat
