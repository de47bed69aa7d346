// kro num: the math kernel's number scanner, field formatter and axis tick
// rule from the command line.
#include <charconv>
#include <climits>
#include <cmath>
#include <iostream>
#include <string>

#include "Command.h"
#include "kro/numerics/Math1.h"

namespace {

using kro_tool::Args;
using kro_tool::shortest;
using kro_tool::UsageError;

// Arguments that users could type absurdly large (a field a gigabyte wide)
// are refused rather than printed.
constexpr long long kMaxField = 10000;
// Caps N for ticks; the tick loop also stops after 3 * kMaxIntervals ticks.
constexpr long long kMaxIntervals = 10000;

// Inclusive range check on an integer argument; the message names the argument and echoes the
// text.
long long integerIn(const std::string& text, const std::string& what, long long lo, long long hi) {
    const long long v = kro_tool::parseInteger(text, what);
    if (v < lo || v > hi)
        throw UsageError(what + " must be between " + std::to_string(lo) + " and " +
                         std::to_string(hi) + ": " + text);
    return v;
}

// Takes one TEXT and the options, in any order.
int scan(const Args& args) {
    std::string text;
    bool haveText = false;
    std::int32_t sep = 1;
    bool expAllowed = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sep") {
            if (i + 1 >= args.size()) throw UsageError("--sep needs 1, 2 or 3");
            sep = static_cast<std::int32_t>(integerIn(args[++i], "--sep", 1, 3));
        } else if (a == "--noexp") {
            expAllowed = false;
        } else if (a.rfind("--", 0) == 0 && a.size() > 2 &&
                   !std::isdigit(static_cast<unsigned char>(a[2])) && a[2] != '.') {
            throw UsageError("unknown option for num scan: " + a);
        } else if (!haveText) {
            text = a;
            haveText = true;
        } else {
            throw UsageError("num scan takes one TEXT (quote it when it has blanks)");
        }
    }
    if (!haveText) throw UsageError("num scan needs a TEXT, e.g. kro num scan \"1.5E3\"");
    // Positions count from 1. ScanFPNum moves pos to where the number ended, and that value is
    // printed.
    std::int32_t pos = 1;
    const long double v = kro::Math1::ScanFPNum(text, expAllowed, sep, pos);
    std::cout << "value: " << shortest(v) << "\nposition: " << pos << "\n";
    return 0;
}

// Only the argument ranges are checked here; how WIDTH and DECIMALS lay out X is up to strf.
int format(const Args& args) {
    if (args.size() != 3)
        throw UsageError("num format needs X WIDTH DECIMALS, e.g. kro num format 3.14159 8 2");
    const double x = kro_tool::parseDouble(args[0], "X");
    const auto width =
        static_cast<std::int32_t>(integerIn(args[1], "WIDTH", -kMaxField, kMaxField));
    const auto decimals =
        static_cast<std::int32_t>(integerIn(args[2], "DECIMALS", -kMaxField, kMaxField));
    std::cout << kro::Math1::strf(x, width, decimals) << "\n";
    return 0;
}

int ticks(const Args& args) {
    if (args.size() != 3) throw UsageError("num ticks needs N LOW HIGH, e.g. kro num ticks 5 0 6");
    const auto n = static_cast<std::int32_t>(integerIn(args[0], "N", 1, kMaxIntervals));
    const double low = kro_tool::parseDouble(args[1], "LOW");
    const double high = kro_tool::parseDouble(args[2], "HIGH");
    if (!std::isfinite(low) || !std::isfinite(high))
        throw UsageError("LOW and HIGH must be finite numbers");
    // CalcScalePars fills in first, distance and sub.
    double first = 0, distance = 0;
    std::uint16_t sub = 0;
    kro::Math1::CalcScalePars(n, low, high, first, distance, sub);
    std::cout << "first tick: " << shortest(first) << "\ndistance: " << shortest(distance)
              << "\nsub-intervals: " << sub << "\nticks:";
    // A zero distance prints only the first tick, since the loop below divides by the distance.
    if (distance == 0) {
        std::cout << " " << shortest(first) << "\n";
        return 0;
    }
    // Labels with as many decimals as the distance needs; each tick is
    // computed from its index so that rounding does not accumulate.
    const int decimals =
        std::max(0, std::min(340, static_cast<int>(-std::floor(std::log10(std::fabs(distance))))));
    // Sign of the distance, so the end test below also works for a descending layout.
    const double s = distance > 0 ? 1 : -1;
    // The 0.001 absorbs rounding. With first 0, distance 2 and high 6, the quotient is 3.0 or
    // 2.9999...; floor of the sum is 3, so the ticks are 0 2 4 6.
    const double count = std::floor((high - first) / distance + 0.001);
    for (double i = 0; i <= count && i <= 3.0 * kMaxIntervals; ++i) {
        const double t = first + i * distance;
        // Stops once a tick lies past high by more than a thousandth of the distance.
        if ((high - t) * s < -0.001 * std::fabs(distance)) break;
        // Adding 0.0 turns a negative zero into positive zero, so a tick at zero is not printed as
        // "-0".
        std::cout << " " << kro::Math1::strf(t + 0.0, 0, decimals);
    }
    std::cout << "\n";
    return 0;
}

// Dispatches on the first argument and passes the rest to the subcommand.
int run(const Args& args) {
    if (args.empty()) throw UsageError("num needs scan, format or ticks (see kro --help)");
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "scan") return scan(rest);
    if (args[0] == "format") return format(rest);
    if (args[0] == "ticks") return ticks(rest);
    throw UsageError("unknown num command '" + args[0] + "' (scan, format or ticks)");
}

// Static object made with the command name, its help text and run.
const kro_tool::Registrar reg(
    {"num",
     "  kro num scan TEXT [--sep 1|2|3] [--noexp]\n"
     "      read a number from TEXT as kro's scanner does (decimal separator 1 \".\",\n"
     "      2 \",\", 3 both; default 1, exponent allowed) and print value and end position\n"
     "  kro num format X WIDTH DECIMALS\n"
     "      lay X out in a field: DECIMALS >= 0 fixed point, -2 two-digit exponent\n"
     "      (asterisks when it does not fit), other negative values exponent notation\n"
     "  kro num ticks N LOW HIGH\n"
     "      axis tick layout for about N intervals: first tick, distance (1, 2 or 5\n"
     "      times a power of ten), sub-intervals and the ticks up to HIGH\n",
     run});

}  // namespace
