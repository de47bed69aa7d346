// Math kernel tour: reading numbers out of texts, kro's field layouts, bit
// routines, sorting a raw array with progress, and axis tick layouts.
#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "Gallery.h"
#include "kro/numerics/Math1.h"

namespace {

namespace M = kro::Math1;

// Wraps a text in double quotes so leading spaces in the examples stay visible in the printed
// table.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Each example is scanned from position 1, and the position as it stands after the call is printed
// as the end position.
void scanning(std::ostream& out) {
    out << "  Scanning (text, separator, exponent -> value, end position):\n";
    struct Example {
        const char* text;
        std::int32_t sep;
        bool exp;
    };
    // The cases cover leading blanks with a comma separator and a trailing unit, a different
    // separator, exponent reading switched off, a very large exponent and a text with no digits.
    const Example examples[] = {
        {"  -3,5e2 kg", 3, true}, {"12.5;7", 1, true}, {"1.5", 2, true},
        {"6.02E23", 1, false},    {"1E5000", 1, true}, {".E5", 1, true},
    };
    for (const auto& e : examples) {
        // Reset for every example because the scan takes it by reference.
        std::int32_t pos = 1;
        const long double v = M::ScanFPNum(e.text, e.exp, e.sep, pos);
        char buf[64];
        // %.6Lg prints the long double with six significant digits, so large and small results
        // stay in the same column width.
        std::snprintf(buf, sizeof buf, "%.6Lg", v);
        out << "    " << std::left << std::setw(14) << quoted(e.text) << std::right << " sep "
            << e.sep << (e.exp ? " exp   " : " noexp ") << "-> " << std::setw(10) << buf << "  at "
            << pos << "\n";
    }
    // One position is shared by both hex scans, so the second starts wherever the first left it in
    // the same text.
    std::int32_t pos = 1;
    const std::string hex = "ff 7FFFFFFF";
    const auto a = M::ScanHex(hex, pos);
    const auto b = M::ScanHex(hex, pos);
    out << "    hex " << quoted(hex) << " -> " << a << " and " << b << "\n";
}

void formatting(std::ostream& out) {
    out << "  Fields (x, width, decimals -> text between bars):\n";
    struct Example {
        double x;
        std::int32_t width, decimals;
    };
    // The examples include zero and negative decimals and both a very small and a very large
    // magnitude, to show how strf lays out each case in the given width.
    const Example examples[] = {{3.14159, 8, 2},  {-2.5, 6, 0},       {1234.5, 12, -1},
                                {1234.5, 10, -2}, {6.02e-23, 10, -2}, {1e100, 10, -2}};
    for (const auto& e : examples)
        out << "    " << std::setw(9) << e.x << std::setw(4) << e.width << std::setw(4)
            << e.decimals << " -> |" << M::strf(e.x, e.width, e.decimals) << "|\n";
    out << "    MakeEFormat(1234, 12, 4)   -> |" << M::MakeEFormat(1234, 12, 4) << "|\n";
    out << "    Hex(48879, 4) " << M::Hex(48879, 4) << ", Octal(8, 3) " << M::Octal(8, 3)
        << ", Bin(10, 8) " << M::Bin(10, 8) << ", Decimal(-7, 3) " << M::Decimal(-7, 3) << "\n";
}

void sorting(std::ostream& out) {
    std::vector<double> v{5.5, -1, 3, 9.25, 0, 3, -7.5, 2};
    // ProcStat is read before and after, so the printed count is only what this one sort added.
    const auto before = M::ProcStat;
    M::SortArray(v.data(), static_cast<std::int32_t>(v.size()), M::dnum, true);
    out << "  Comb sort of 8 doubles:";
    for (double x : v) out << " " << x;
    out << "  (" << M::ProcStat - before << " passes counted)\n";
    const double item = 2.5;
    // The result is printed as the place the new item took; the vector keeps its size of eight.
    const auto at = M::SortIntoArray(v.data(), static_cast<std::int32_t>(v.size()), M::dnum, &item,
                                     true, false);
    out << "  2.5 sorted into the fixed-length list at position " << at << ":";
    for (double x : v) out << " " << x;
    out << "\n";
}

void ticks(std::ostream& out) {
    out << "  Axis ticks (intervals, low, high -> first tick, distance, sub-intervals):\n";
    struct Example {
        std::int32_t n;
        double low, high;
    };
    // The reversed range and the last pair, whose two bounds differ only in the last digits of a
    // sixteen-digit value, test ordering and precision at the edges.
    const Example examples[] = {{5, 0, 6},
                                {4, 0, 10},
                                {10, 0, 70},
                                {4, 10, 0},
                                {8, -0.37, 1.42},
                                {6, 1013.2, 1013.9},
                                {16, 8810190409766950, 8810190409766956}};
    for (const auto& e : examples) {
        double first = 0, distance = 0;
        std::uint16_t sub = 0;
        M::CalcScalePars(e.n, e.low, e.high, first, distance, sub);
        // Precision is raised to 16 for the bounds and the first tick so the close large values
        // stay distinct, then set back to 6 for the distance.
        out << "    " << std::setw(3) << e.n << std::setw(18) << std::setprecision(16) << e.low
            << std::setw(18) << e.high << std::setprecision(6) << " -> " << std::setw(18)
            << std::setprecision(16) << first << std::setprecision(6) << std::setw(8) << distance
            << std::setw(3) << sub << "\n";
    }
}

// Registers the tour under its key and title; the four sections run in this order into the
// context's output stream.
const gallery::Registrar reg({"10-math1", "Math kernel", [](gallery::Context& ctx) {
                                  scanning(ctx.out);
                                  formatting(ctx.out);
                                  sorting(ctx.out);
                                  ticks(ctx.out);
                              }});

}  // namespace
