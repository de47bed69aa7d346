// kro smooth: Savitzky-Golay smoothing or first derivative of a column of a
// number table.
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "Columns.h"
#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math2.h"

namespace kro_tool {
namespace {

// Parses the options (--deriv takes no value). It then runs the library's smoothing or first
// derivative over one column in place and prints one value per line.
int Run(const Args& args) {
    const stat::Parsed p = stat::ParseArgs(
        args, {{"--length", 1}, {"--column", 1}, {"--deriv", 0}, {"--dt", 1}}, "smooth");
    if (!p.has("--length")) throw UsageError("smooth needs --length");
    const long long length = parseInteger(p.value("--length"), "--length");
    std::int32_t norm = 0;
    std::vector<std::int32_t> weights;
    // A length outside int32 is refused before the cast, and a false return from
    // GetSmoothingWeights refuses the rest. norm and weights serve only this check.
    if (length != static_cast<std::int32_t>(length) ||
        !kro::Math2::GetSmoothingWeights(static_cast<std::int32_t>(length), norm, weights))
        throw UsageError("--length must be odd, from 5 to 25: " + p.value("--length"));
    const bool deriv = p.has("--deriv");
    if (p.has("--dt") && !deriv) throw UsageError("--dt belongs to --deriv");
    const double dt = p.has("--dt") ? parseDouble(p.value("--dt"), "--dt") : 1.0;
    // dt == dt is false only for NaN, so NaN is refused along with zero.
    if (dt == 0 || !(dt == dt)) throw UsageError("--dt must not be zero: " + p.value("--dt"));

    const Table t = ReadTableFile(InputPath(p, "smooth"));
    const auto x = Column(t, p, "--column", 1);
    // The library takes an int32 count, so larger columns are refused as data errors.
    if (x.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw DataError("too many values");
    const auto n = static_cast<std::int32_t>(x.size());
    kro::Vector::TVector v(n);
    std::copy(x.begin(), x.end(), v.Data());
    // Too few values for the window: the library's message, exit 1.
    if (deriv)
        kro::Math2::FirstDeriv(&v, 1, n, &v, static_cast<std::int32_t>(length));
    else
        kro::Math2::PolynomialSmooth(&v, 1, n, &v, static_cast<std::int32_t>(length));
    std::string out;
    for (std::int32_t i = 0; i < n; ++i)
        out += shortest(deriv ? v.Data()[i] / dt : v.Data()[i]) + "\n";
    std::cout << out;
    return 0;
}

const Registrar reg(
    {"smooth",
     "  kro smooth [FILE|-] --length L [--column C] [--deriv [--dt T]]\n"
     "      Savitzky-Golay smoothing (quadratic, odd L from 5 to 25) of column C\n"
     "      (default 1), one value per input value, the L/2 values at each end copied\n"
     "      from their neighbour; --deriv the first derivative per sample step, or\n"
     "      per T\n",
     Run});

}  // namespace
}  // namespace kro_tool
