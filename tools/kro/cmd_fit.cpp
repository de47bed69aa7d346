// kro fit: the regressions, statistics and the cubic spline of TCurveFit
// over two columns of a number table.
#include <cstdint>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Columns.h"
#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math2.h"

namespace kro_tool {
namespace {

using kro::Math2::TCurveFit;

using Lines = std::vector<std::pair<std::string, double>>;

// Prints one "name: value" line per entry, in the order of the list.
std::string Print(const Lines& lines) {
    std::string out;
    for (const auto& [name, value] : lines) out += name + ": " + shortest(value) + "\n";
    return out;
}

// which names the condition the usable pairs must meet. For example, gauss with two usable pairs
// reports "gauss needs at least 3 y > 0 pairs, got 2".
void NeedPairs(std::int32_t have, std::int32_t need, const std::string& model,
               const std::string& which = "") {
    if (have < need)
        throw DataError(model + " needs at least " + std::to_string(need) + which + " pairs, got " +
                        std::to_string(have));
}

// Pairs the model cannot use, said on stderr.
void LeftOut(std::int32_t left, const std::string& why) {
    // Prints nothing when no pairs were left out, and "pair" in the singular for exactly one.
    if (left > 0)
        std::cerr << "kro: left out " << left << " pair" << (left == 1 ? "" : "s") << " with "
                  << why << "\n";
}

// Splits at commas and parses each item, so an empty text is reported as missing.
std::vector<double> ParseList(const std::string& text, const std::string& what) {
    std::vector<double> v;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) v.push_back(parseDouble(item, what));
    if (v.empty()) throw UsageError(what + " is missing");
    return v;
}

// The points --at or --grid names, checked before any data is read.
std::vector<double> SplinePoints(const stat::Parsed& p) {
    // has() returns the same value for both only when both options or neither are given, so
    // exactly one of them must be used.
    if (p.has("--at") == p.has("--grid")) throw UsageError("fit spline needs --at or --grid");
    if (p.has("--at")) return ParseList(p.value("--at"), "--at");
    const double lo = parseDouble(p.value("--grid", 0), "--grid LO");
    const double hi = parseDouble(p.value("--grid", 1), "--grid HI");
    // N is limited to 1..10^7, which bounds the size of the point list.
    const auto n = stat::IntegerIn(p.value("--grid", 2), "--grid N", 1, 10000000);
    std::vector<double> at;
    // The points are evenly spaced, ends included. For example, --grid 0 1 5 gives 0, 0.25, 0.5,
    // 0.75, 1. With N 1 only LO is used, which avoids dividing by N - 1 = 0.
    for (std::int64_t i = 0; i < n; ++i)
        at.push_back(n == 1 ? lo
                            : lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(n - 1));
    return at;
}

int Run(const Args& args) {
    if (args.empty()) throw UsageError("fit needs a model (try kro fit --help)");
    // The model is taken before option parsing, because poly needs its order from the next
    // argument.
    const std::string model = args[0];
    static const std::set<std::string> models{"lin", "parabola", "gauss", "reci",  "hyper", "log",
                                              "exp", "power",    "poly",  "stats", "spline"};
    if (models.count(model) == 0)
        throw UsageError("unknown model '" + model +
                         "' (lin, parabola, gauss, reci, hyper, log, exp, power, poly N, stats, "
                         "spline)");
    Args rest(args.begin() + 1, args.end());
    std::int64_t order = 0;
    if (model == "poly") {
        if (rest.empty()) throw UsageError("fit poly needs an order");
        // The order is limited to 0..kMaxPolyOrder and removed from the arguments, so ParseArgs
        // never treats it as FILE.
        order = stat::IntegerIn(rest[0], "the order", 0, TCurveFit::kMaxPolyOrder);
        rest.erase(rest.begin());
    }
    const stat::Parsed p = stat::ParseArgs(
        rest, {{"--x", 1}, {"--y", 1}, {"--at", 1}, {"--grid", 3}, {"--slopes", 2}}, "fit");
    // Options that only the spline uses are refused for every other model.
    if (model != "spline" && (p.has("--at") || p.has("--grid") || p.has("--slopes")))
        throw UsageError("--at, --grid and --slopes belong to fit spline");
    std::vector<double> at;
    double slope1 = 0, slopeN = 0;
    // The spline points and slopes are parsed before the table is read, so bad values fail without
    // consuming input.
    if (model == "spline") {
        at = SplinePoints(p);
        if (p.has("--slopes")) {
            slope1 = parseDouble(p.value("--slopes", 0), "--slopes D1");
            slopeN = parseDouble(p.value("--slopes", 1), "--slopes DN");
        }
    }
    const Table t = ReadTableFile(InputPath(p, "fit"));
    const auto x = Column(t, p, "--x", 1);
    const auto y = Column(t, p, "--y", 2);
    TCurveFit fit;
    // Every x, y pair is entered. n is read back from the fit and used for the counts that follow.
    for (std::size_t i = 0; i < x.size(); ++i) fit.EnterStatValue(x[i], y[i]);
    const std::int32_t n = fit.GetNrOfPairs();
    // stats has no minimum pair count. Its count comes from CalcStatistics itself.
    if (model == "stats") {
        std::int32_t count = 0;
        double v[7];
        fit.CalcStatistics(count, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        std::cout << Print({{"n", count},
                            {"mean x", v[0]},
                            {"mean y", v[1]},
                            {"std dev x", v[2]},
                            {"std dev y", v[3]},
                            {"mean difference", v[4]},
                            {"std dev difference", v[5]},
                            {"r", v[6]}});
        return 0;
    }
    if (model == "spline") {
        NeedPairs(n, 2, model);
        // --slopes turns off the natural condition at both ends and clamps the spline to the given
        // first and last derivatives. Without it, both ends stay natural.
        if (p.has("--slopes")) {
            fit.SetNatural1(false);
            fit.SetNaturalN(false);
            fit.SetY1Dash(slope1);
            fit.SetYNDash(slopeN);
        }
        std::string text;
        for (double x : at) text += shortest(x) + " " + shortest(fit.CubicSpline(x)) + "\n";
        std::cout << text;
        return 0;
    }
    // used starts at n. The gauss, log, exp and power models replace it with the number of pairs
    // they can use, and it is printed as "n".
    double a = 0, b = 0, c = 0, q = 0;
    std::int32_t used = n;
    Lines out;
    if (model == "lin") {
        NeedPairs(n, 2, model);
        // The first output of CalcLinFit is printed as the slope k and the second as the intercept
        // d.
        fit.CalcLinFit(a, b, q);
        out = {{"k", a}, {"d", b}};
    } else if (model == "parabola") {
        NeedPairs(n, 3, model);
        fit.CalcParabolFit(a, b, c, q);
        out = {{"a", a}, {"b", b}, {"c", c}};
    } else if (model == "gauss") {
        used = fit.GetGaussFitPairs();
        NeedPairs(used, 3, model, " y > 0");
        LeftOut(n - used, "y <= 0");
        fit.CalcGaussFit(a, b, q, c);
        out = {{"amplitude", a}, {"centre", b}, {"width", c}};
    } else if (model == "reci" || model == "hyper") {
        NeedPairs(n, 2, model);
        const bool reci = model == "reci";
        // reci needs 1/y and hyper needs 1/x. A single pair with a near-zero value fails the whole
        // fit instead of being left out.
        if ((reci ? fit.GetGuardedYPairs() : fit.GetGuardedXPairs()) > 0)
            throw DataError(model + ": a pair has |" + (reci ? "y" : "x") +
                            "| <= 1E-30, which has no reciprocal");
        if (reci)
            fit.CalcReciLinFit(a, b, q);
        else
            fit.CalcHyperbolFit(a, b, q);
        // Both models print their first output as d and the second as k.
        out = {{"d", a}, {"k", b}};
    } else if (model == "log") {
        used = fit.GetLogFitPairs();
        NeedPairs(used, 2, model, " x > 0");
        LeftOut(n - used, "x <= 0");
        fit.CalcLogFit(a, b, q);
        out = {{"d", a}, {"k", b}};
    } else if (model == "exp" || model == "power") {
        const bool power = model == "power";
        // These fits return the number of pairs they used, so the minimum is checked after fitting
        // rather than before.
        used = power ? fit.CalcPowerFit(a, b, q) : fit.CalcExpFit(a, b, q);
        NeedPairs(used, 2, model, power ? " x > 0, y > 0" : " y > 0");
        LeftOut(n - used, power ? "x <= 0 or y <= 0" : "y <= 0");
        out = {{"a", a}, {"b", b}};
    } else {  // poly
        const std::string name = "poly " + std::to_string(order);
        // A polynomial of order N needs at least N + 1 pairs. For example, poly 2 needs 3.
        NeedPairs(n, static_cast<std::int32_t>(order) + 1, name);
        std::vector<double> coef;
        // CalcPolyFit returns false when its normal equations are singular. The returned
        // coefficients are printed as c0, c1 and so on up to the order.
        if (!fit.CalcPolyFit(static_cast<std::int32_t>(order), coef, q))
            throw DataError(name + ": the normal equations are singular (too few distinct x)");
        for (std::size_t j = 0; j < coef.size(); ++j) {
            // Appended, not "c" + string: GCC 12 warns falsely about the
            // latter at -O2 (-Wrestrict).
            std::string label = "c";
            label += std::to_string(j);
            out.emplace_back(label, coef[j]);
        }
    }
    // quality and n end the output of every model that reaches here; stats and spline return
    // earlier without them.
    out.emplace_back("quality", q);
    out.emplace_back("n", used);
    std::cout << Print(out);
    return 0;
}

// Registers fit with the help text for all of its models.
const Registrar reg(
    {"fit",
     "  kro fit lin|parabola|gauss|reci|hyper|log|exp|power|poly N|stats [FILE|-]\n"
     "          [--x C] [--y C]\n"
     "      least-squares fit of column y (default 2) on column x (default 1), as\n"
     "      'name: value' lines: lin y = k x + d; parabola y = a + b x + c x^2;\n"
     "      gauss y = amplitude exp(-(x - centre)^2 / width); reci 1/y = d + k x;\n"
     "      hyper y = d + k / x; log y = d + k ln x; exp y = a e^(b x);\n"
     "      power y = a x^b; poly N y = c0 + c1 x + ... + cN x^N (N <= 8); then the\n"
     "      quality (R^2, of ln y for gauss, exp, power) and n, the pairs used.\n"
     "      stats: means, deviations and correlation. C is a number or a name\n"
     "  kro fit spline [FILE|-] (--at X,... | --grid LO HI N) [--slopes D1 DN]\n"
     "      'x y' lines of the natural cubic spline (clamped to the end slopes\n"
     "      with --slopes) through the pairs\n",
     Run});

}  // namespace
}  // namespace kro_tool
