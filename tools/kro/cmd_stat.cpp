// kro stat: distributions, Kolmogorov-Smirnov critical values, descriptive
// statistics, covariance and principal components of number tables, and
// reproducible random draws.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>

#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Statis.h"
#include "kro/runtime/Random.h"

namespace kro_tool::stat {

// Splits args into positional values and options. An argument counts as an option only when it
// starts with "--" followed by something other than a digit or '.', so "--5" stays positional.
// Each option takes exactly its arity's following arguments as values, even ones that start with
// "--".
Parsed ParseArgs(const Args& args, const std::map<std::string, int>& optionArity,
                 const std::string& command) {
    Parsed p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool looksLikeOption = a.size() > 2 && a.compare(0, 2, "--") == 0 &&
                                     !std::isdigit(static_cast<unsigned char>(a[2])) && a[2] != '.';
        if (!looksLikeOption) {
            p.positional.push_back(a);
            continue;
        }
        const auto it = optionArity.find(a);
        if (it == optionArity.end()) throw UsageError("unknown option for " + command + ": " + a);
        // Each option may appear only once.
        if (p.has(a)) throw UsageError(a + " given twice");
        std::vector<std::string> values;
        for (int k = 0; k < it->second; ++k) {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs " + std::to_string(it->second) + " value" +
                                 (it->second > 1 ? "s" : ""));
            values.push_back(args[++i]);
        }
        // An option of arity 0 gets an empty vector, which still makes has() true.
        p.options[a] = values;
    }
    return p;
}

// Inclusive bounds check on an integer argument; the result is returned widened to int64.
std::int64_t IntegerIn(const std::string& text, const std::string& what, std::int64_t lo,
                       std::int64_t hi) {
    const long long v = parseInteger(text, what);
    if (v < lo || v > hi)
        throw UsageError(what + " must be between " + std::to_string(lo) + " and " +
                         std::to_string(hi) + ": " + text);
    return v;
}

// Reads "A-B" into lo and hi. With no dash, both get the same number, so "3" gives 3 and 3. Only
// the digits and the lower bound of 1 are checked, not A <= B.
void ParseRange(const std::string& text, const std::string& what, std::int32_t& lo,
                std::int32_t& hi) {
    // Searching from position 1 leaves a leading '-' inside A, where number() then rejects it.
    const std::size_t dash = text.find('-', 1);
    const std::string a = dash == std::string::npos ? text : text.substr(0, dash);
    const std::string b = dash == std::string::npos ? text : text.substr(dash + 1);
    auto number = [&](const std::string& s) {
        long long v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole piece must be digits, so "2x" fails, and so does an empty side such as the B
        // of "2-".
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 1 ||
            v > std::numeric_limits<std::int32_t>::max())
            throw UsageError(what + " must be A-B with 1 <= A, B: " + text);
        return static_cast<std::int32_t>(v);
    };
    lo = number(a);
    hi = number(b);
}

namespace {

namespace S = kro::Statis;

// Picks the library function by name. Any name other than the four listed falls to Weibull, so
// Dist checks the name first. df and df2 are passed as the degrees of freedom, shape and scale as
// the Weibull parameters.
struct Distribution {
    std::string name;
    std::int32_t df = 0, df2 = 0;
    double shape = 0, scale = 0;

    double pdf(double x) const {
        if (name == "normal") return S::nDistriDensity(x);
        if (name == "t") return S::tDistriDensity(x, df);
        if (name == "chi2") return S::Chi2DistriDensity(x, df);
        if (name == "f") return S::FDistriDensity(x, df, df2);
        return S::WeibullDensity(x, shape, scale);
    }
    double cdf(double x) const {
        if (name == "normal") return S::nDistriIntegral(x);
        if (name == "t") return S::tDistriIntegral(x, df);
        if (name == "chi2") return S::chi2DistriIntegral(x, df);
        if (name == "f") return S::FDistriIntegral(x, df, df2);
        return S::WeibullIntegral(x, shape, scale);
    }
    double quantile(double p) const {
        if (name == "normal") return S::nDistriQuantile(p);
        if (name == "t") return S::tDistriQuantile(p, df);
        if (name == "chi2") return S::chi2DistriQuantile(p, df);
        if (name == "f") return S::FDistriQuantile(p, df, df2);
        return S::WeibullQuantile(p, shape, scale);
    }
};

// Reads a number list from standard input, which is named that way in messages.
std::vector<double> ReadNumbers() {
    return ReadNumberList(std::cin, "standard input");
}

}  // namespace

// Checks the name and function and requires exactly the parameters the distribution uses. It then
// evaluates the function at every value and prints "X RESULT" lines in the order given.
int Dist(const Args& args) {
    const Parsed p =
        ParseArgs(args, {{"--df", 1}, {"--df2", 1}, {"--shape", 1}, {"--scale", 1}}, "stat dist");
    if (p.positional.size() < 3)
        throw UsageError(
            "stat dist needs NAME FUNCTION X..., e.g. kro stat dist t quantile 0.975 --df 10");
    Distribution d;
    d.name = p.positional[0];
    const std::string& fn = p.positional[1];
    if (d.name != "normal" && d.name != "t" && d.name != "chi2" && d.name != "f" &&
        d.name != "weibull")
        throw UsageError("unknown distribution '" + d.name + "' (normal, t, chi2, f, weibull)");
    if (fn != "pdf" && fn != "cdf" && fn != "quantile")
        throw UsageError("unknown function '" + fn + "' (pdf, cdf, quantile)");
    const bool needsDf = d.name == "t" || d.name == "chi2" || d.name == "f";
    const bool weibull = d.name == "weibull";
    // An option must be present when wanted and absent otherwise, so "t ... --shape 2" is refused.
    auto need = [&](const char* opt, bool wanted) {
        if (wanted && !p.has(opt)) throw UsageError(d.name + " needs " + opt);
        if (!wanted && p.has(opt)) throw UsageError(d.name + " takes no " + opt);
    };
    need("--df", needsDf);
    need("--df2", d.name == "f");
    need("--shape", weibull);
    need("--scale", weibull);
    constexpr std::int64_t kMaxDf = std::numeric_limits<std::int32_t>::max();
    if (needsDf) d.df = static_cast<std::int32_t>(IntegerIn(p.value("--df"), "--df", 1, kMaxDf));
    if (d.name == "f")
        d.df2 = static_cast<std::int32_t>(IntegerIn(p.value("--df2"), "--df2", 1, kMaxDf));
    if (weibull) {
        d.shape = parseDouble(p.value("--shape"), "--shape");
        d.scale = parseDouble(p.value("--scale"), "--scale");
        if (!(d.shape > 0 && d.scale > 0 && std::isfinite(d.shape) && std::isfinite(d.scale)))
            throw UsageError("--shape and --scale must be positive numbers");
    }
    std::vector<double> xs;
    bool fromInput = false;
    for (std::size_t i = 2; i < p.positional.size(); ++i) {
        // Each "-" splices in all numbers from standard input at that place; giving "-" twice
        // reads standard input again.
        if (p.positional[i] == "-") {
            const auto more = ReadNumbers();
            xs.insert(xs.end(), more.begin(), more.end());
            fromInput = true;
            continue;
        }
        const double x = parseDouble(p.positional[i], fn == "quantile" ? "P" : "X");
        // Typed probabilities are checked here as usage errors; those from standard input are
        // checked below as data errors.
        if (fn == "quantile" && !(x > 0 && x < 1))
            throw UsageError("P must lie between 0 and 1: " + p.positional[i]);
        xs.push_back(x);
    }
    if (fn == "quantile" && fromInput) {
        for (double x : xs)
            if (!(x > 0 && x < 1))
                throw DataError("standard input: P must lie between 0 and 1: " + shortest(x));
    }
    std::string out;
    for (double x : xs) {
        const double r = fn == "pdf" ? d.pdf(x) : fn == "cdf" ? d.cdf(x) : d.quantile(x);
        out += shortest(x) + " " + shortest(r) + "\n";
    }
    std::cout << out;
    return 0;
}

// Takes exactly N and LEVEL and prints one critical value.
int Ks(const Args& args) {
    if (args.size() != 2) throw UsageError("stat ks needs N LEVEL, e.g. kro stat ks 10 0.05");
    const auto n = static_cast<std::int32_t>(
        IntegerIn(args[0], "N", 1, std::numeric_limits<std::int32_t>::max()));
    const double level = parseDouble(args[1], "LEVEL");
    static constexpr double kLevels[] = {0.20, 0.15, 0.10, 0.05, 0.01};
    for (int i = 0; i < 5; ++i) {
        // LEVEL must match one of five values within 1e-12. Its index in kLevels is what gets cast
        // to TSignifLevel, so the order of the list carries meaning.
        if (std::fabs(level - kLevels[i]) < 1e-12) {
            std::cout << shortest(S::KolmogSmir1SampleTestStat(n, static_cast<S::TSignifLevel>(i)))
                      << "\n";
            return 0;
        }
    }
    throw UsageError("LEVEL must be 0.20, 0.15, 0.10, 0.05 or 0.01: " + args[1]);
}

int Random(const Args& args) {
    const Parsed p = ParseArgs(
        args,
        {{"--seed", 1}, {"--range", 2}, {"--normal", 2}, {"--weibull", 2}, {"--resolution", 1}},
        "stat random");
    if (p.positional.size() != 2)
        throw UsageError("stat random needs KIND N, e.g. kro stat random normal 10 --seed 7");
    const std::string& kind = p.positional[0];
    if (kind != "normal" && kind != "uniform" && kind != "long" && kind != "table")
        throw UsageError("unknown kind '" + kind + "' (normal, uniform, long, table)");
    // N may be 0, which prints nothing.
    const std::int64_t n = IntegerIn(p.positional[1], "N", 0, 100000000);
    // Without --seed the seed is 0, so such runs repeat each other.
    std::int32_t seed = 0;
    if (p.has("--seed"))
        seed = static_cast<std::int32_t>(IntegerIn(p.value("--seed"), "--seed",
                                                   std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
    const bool table = kind == "table";
    // --range, --normal, --weibull and --resolution belong to table only.
    for (const char* opt : {"--range", "--normal", "--weibull", "--resolution"})
        if (!table && p.has(opt)) throw UsageError(kind + " takes no " + opt);
    // The seed is stored in the shared RandSeed before any draw.
    kro::platform::RandSeed = seed;
    std::string out;
    // Output collects in out and is written whenever it passes 60000 characters and once at the
    // end, which bounds memory for large N.
    auto flush = [&] {
        std::cout << out;
        out.clear();
    };
    if (kind == "long") {
        for (std::int64_t i = 0; i < n; ++i) {
            // The seed goes to LongRand on the first call only; later calls pass 0.
            out += shortest(kro::Math1::LongRand(i == 0 ? seed : 0)) + "\n";
            if (out.size() > 60000) flush();
        }
    } else if (!table) {
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = kind == "normal" ? kro::Math1::GRandom() : kro::platform::Random();
            out += shortest(x) + "\n";
            if (out.size() > 60000) flush();
        }
    } else {
        if (!p.has("--range")) throw UsageError("table needs --range LO HI");
        // has == has is true when both options or neither are given, so exactly one is required.
        if (p.has("--normal") == p.has("--weibull"))
            throw UsageError("table needs one of --normal MEAN SD and --weibull K L");
        const double lo = parseDouble(p.value("--range", 0), "LO");
        const double hi = parseDouble(p.value("--range", 1), "HI");
        if (!(std::isfinite(lo) && std::isfinite(hi) && lo < hi))
            throw UsageError("--range needs finite LO < HI");
        kro::Math1::TRandGen g;
        // Resolution must lie in 10 to 4000 when given; otherwise TRandGen keeps its own.
        if (p.has("--resolution"))
            g.SetResolution(static_cast<std::int32_t>(
                IntegerIn(p.value("--resolution"), "--resolution", 10, 4000)));
        g.SetRangeLow(lo);
        g.SetRangeHigh(hi);
        if (p.has("--normal")) {
            const double mean = parseDouble(p.value("--normal", 0), "MEAN");
            const double sd = parseDouble(p.value("--normal", 1), "SD");
            if (!(std::isfinite(mean) && std::isfinite(sd) && sd >= 0))
                throw UsageError("--normal needs a finite MEAN and SD >= 0");
            g.NormalDistri(mean, sd);
        } else {
            const double k = parseDouble(p.value("--weibull", 0), "K");
            const double l = parseDouble(p.value("--weibull", 1), "L");
            if (!(k > 0 && l > 0 && std::isfinite(k) && std::isfinite(l)))
                throw UsageError("--weibull needs positive K and L");
            g.WeibullDistri(k, l);
        }
        for (std::int64_t i = 0; i < n; ++i) {
            out += shortest(g.GetRandNum()) + "\n";
            if (out.size() > 60000) flush();
        }
    }
    flush();
    return 0;
}

namespace {

// Dispatches on the first argument; cov, corr and scatter share Covar with the modes 1, 2 and 0.
int Run(const Args& args) {
    if (args.empty())
        throw UsageError(
            "stat needs dist, ks, describe, cov, corr, scatter, pca or random (see kro stat "
            "--help)");
    const Args rest(args.begin() + 1, args.end());
    const std::string& c = args[0];
    if (c == "dist") return Dist(rest);
    if (c == "ks") return Ks(rest);
    if (c == "describe") return Describe(rest);
    if (c == "cov") return Covar(rest, 1);
    if (c == "corr") return Covar(rest, 2);
    if (c == "scatter") return Covar(rest, 0);
    if (c == "pca") return Pca(rest);
    if (c == "random") return Random(rest);
    throw UsageError("unknown stat command '" + c +
                     "' (dist, ks, describe, cov, corr, scatter, pca, random)");
}

// Static object made with "stat", its help text and Run.
const Registrar reg(
    {"stat",
     "  kro stat dist normal|t|chi2|f|weibull pdf|cdf|quantile X... [--df N] [--df2 N]\n"
     "           [--shape K --scale L]\n"
     "      density, distribution function or quantile, one line 'X RESULT' per value;\n"
     "      '-' reads the values from standard input\n"
     "  kro stat ks N LEVEL\n"
     "      critical value of the one-sample Kolmogorov-Smirnov statistic (LEVEL 0.20,\n"
     "      0.15, 0.10, 0.05 or 0.01)\n"
     "  kro stat describe [FILE|-]\n"
     "      per column: n, mean, sd, min, q1, median, q3, max, skewness, kurtosis\n"
     "      (sd is the sample deviation, reported as 1 for fewer than three values)\n"
     "  kro stat cov|corr|scatter [FILE|-] [--columns A-B] [--rows A-B]\n"
     "      covariance, correlation or cross-product matrix of the columns\n"
     "  kro stat pca [FILE|-] [--corr] [--columns A-B] [--scores]\n"
     "      principal components: share of the variance, eigenvectors, and with\n"
     "      --scores the observations projected onto them\n"
     "  kro stat random normal|uniform|long N [--seed S]\n"
     "  kro stat random table N --range LO HI (--normal MEAN SD | --weibull K L)\n"
     "           [--resolution R] [--seed S]\n"
     "      N reproducible random numbers, one per line\n"
     "      Tables: numbers separated by blanks, tabs or commas, '#' comments, an\n"
     "      optional first line of column names; standard input when FILE is missing\n",
     Run});

}  // namespace
}  // namespace kro_tool::stat
