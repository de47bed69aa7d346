// kro fft: the spectrum of a column of a number table through TFastFourier,
// and the inverse transform back to a time series.
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Columns.h"
#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Fourier.h"

namespace kro_tool {
namespace {

using namespace kro::Fourier;

// An unknown window name is a usage error that lists the valid names.
TFastFourierWgtWin Window(const std::string& name) {
    static const std::map<std::string, TFastFourierWgtWin> windows{
        {"rect", fwRectangle}, {"triangle", fwTriangle}, {"cos2", fwCos2},
        {"gauss", fwGauss},    {"hamming", fwHamming},   {"blackman", fwBlackman}};
    const auto it = windows.find(name);
    if (it == windows.end())
        throw UsageError("unknown window '" + name +
                         "' (rect, triangle, cos2, gauss, hamming, blackman)");
    return it->second;
}

// The block size for count values: the next power of two (padding with
// zeros) or the one below (trimming), said on stderr when it differs.
std::int32_t BlockSize(std::size_t count, bool trim) {
    // A count above kMaxSpectrumSize is refused before any rounding to a power of two.
    if (count > static_cast<std::size_t>(kMaxSpectrumSize))
        throw DataError(std::to_string(count) + " values: the transform takes at most " +
                        std::to_string(kMaxSpectrumSize));
    // n doubles up to the first power of two that is at least count. For example, count 5 gives n
    // 8, or n 4 with --trim. Count 8 returns 8 at once, with no message.
    std::int32_t n = 1;
    while (static_cast<std::size_t>(n) < count) n *= 2;
    if (static_cast<std::size_t>(n) == count) return n;
    if (trim) {
        n /= 2;
        std::cerr << "kro: used the first " << n << " of " << count << " values\n";
    } else {
        std::cerr << "kro: padded " << count << " values with zeros to " << n << "\n";
    }
    return n;
}

// Every option combination is checked before the table is read. Then one column, and optionally a
// second as imaginary parts, is loaded into a TFastFourier of a power-of-two size and either
// transformed forward or inverted.
int Run(const Args& args) {
    const stat::Parsed p = stat::ParseArgs(args,
                                           {{"--column", 1},
                                            {"--imag", 1},
                                            {"--window", 1},
                                            {"--dt", 1},
                                            {"--pad", 0},
                                            {"--trim", 0},
                                            {"--show", 1},
                                            {"--rms", 2},
                                            {"--inverse", 0}},
                                           "fft");
    if (p.has("--pad") && p.has("--trim")) throw UsageError("--pad and --trim exclude each other");
    const bool inverse = p.has("--inverse");
    if (inverse && (p.has("--window") || p.has("--show") || p.has("--rms")))
        throw UsageError("--inverse takes no --window, --show or --rms");
    if (p.has("--show") && p.has("--rms")) throw UsageError("--show and --rms exclude each other");
    const TFastFourierWgtWin window = p.has("--window") ? Window(p.value("--window")) : fwRectangle;
    const double dt = p.has("--dt") ? parseDouble(p.value("--dt"), "--dt") : 1.0;
    // Written as !(dt > 0), this rejects NaN as well as zero and negative values.
    if (!(dt > 0)) throw UsageError("--dt must be positive: " + p.value("--dt"));
    const std::string show = p.has("--show") ? p.value("--show") : "magnitude";
    if (show != "magnitude" && show != "power" && show != "phase" && show != "cos" &&
        show != "sin" && show != "all")
        throw UsageError("unknown --show '" + show + "' (magnitude, power, phase, cos, sin, all)");
    // K1 and K2 keep the full range of long long here; they are clamped only when RMS is called.
    long long k1 = 0, k2 = 0;
    if (p.has("--rms")) {
        k1 = parseInteger(p.value("--rms", 0), "--rms K1");
        k2 = parseInteger(p.value("--rms", 1), "--rms K2");
    }

    const Table t = ReadTableFile(InputPath(p, "fft"));
    const auto re = Column(t, p, "--column", 1);
    // Without --imag, the imaginary parts are all zero and have the same count as the real column.
    const std::vector<double> im =
        p.has("--imag") ? Column(t, p, "--imag", 1) : std::vector<double>(re.size(), 0.0);
    const std::int32_t n = BlockSize(re.size(), p.has("--trim"));
    TFastFourier fft;
    fft.SetNumData(n);
    // Copies at most n values and shifts the 0-based vectors to the transform's 1-based indices.
    // When trimming, values past n are dropped; when padding, indices past re.size() are not set
    // here.
    for (std::int32_t i = 1; i <= n && static_cast<std::size_t>(i) <= re.size(); ++i) {
        fft.SetRealVal(i, re[static_cast<std::size_t>(i - 1)]);
        fft.SetImagVal(i, im[static_cast<std::size_t>(i - 1)]);
    }
    std::string out;
    // The inverse transform runs without a window and prints time (i - 1) * dt with the real and
    // imaginary parts. For example, dt 0.5 gives times 0, 0.5, 1 and so on.
    if (inverse) {
        fft.InverseTransform();
        for (std::int32_t i = 1; i <= n; ++i)
            out += shortest((i - 1) * dt) + " " + shortest(fft.GetRealVal(i)) + " " +
                   shortest(fft.GetImagVal(i)) + "\n";
        std::cout << out;
        return 0;
    }
    // The window must be set before Transform so that it weights the data.
    fft.SetWgtWin(window);
    fft.Transform();
    if (p.has("--rms")) {
        // Limits K to -1..kMaxSpectrumSize so the long long fits int32_t. For example, 10^12
        // becomes kMaxSpectrumSize and -7 becomes -1.
        const auto clamp = [](long long k) {
            return static_cast<std::int32_t>(k < -1                 ? -1
                                             : k > kMaxSpectrumSize ? kMaxSpectrumSize
                                                                    : k);
        };
        std::cout << "rms: " << shortest(fft.RMS(clamp(k1), clamp(k2))) << "\n";
        return 0;
    }
    // The header line is printed only with --show all, where there are several value columns to
    // name.
    if (show == "all") out = "# k frequency magnitude power phase cos sin\n";
    for (std::int32_t k = 0; k <= n / 2; ++k) {
        // Line 0 is the mean: its frequency is 0 whatever the interval.
        out += std::to_string(k) + " " + shortest(fft.FreqOfLine(k, dt));
        // Each --show value adds its own column. "all" adds all of them in the order of the
        // header.
        if (show == "magnitude" || show == "all") out += " " + shortest(fft.GetMagnitude(k));
        if (show == "power" || show == "all") out += " " + shortest(fft.GetPowerSpec(k));
        if (show == "phase" || show == "all") out += " " + shortest(fft.GetPhase(k));
        if (show == "cos" || show == "all") out += " " + shortest(fft.GetFSerCos(k));
        if (show == "sin" || show == "all") out += " " + shortest(fft.GetFSerSin(k));
        out += "\n";
    }
    std::cout << out;
    return 0;
}

// Registers fft with its help text.
const Registrar reg(
    {"fft",
     "  kro fft [FILE|-] [--column C] [--imag C] [--window rect|triangle|cos2|gauss|\n"
     "          hamming|blackman] [--dt T] [--pad|--trim]\n"
     "          [--show magnitude|power|phase|cos|sin|all | --rms K1 K2] [--inverse]\n"
     "      spectrum of column C (default 1; --imag the imaginary parts): 'k frequency\n"
     "      value' for the lines k = 0..n/2, frequencies in cycles per T (default 1);\n"
     "      --rms the RMS over the lines K1..K2; a count that is no power of two is\n"
     "      padded with zeros (default) or trimmed; at most 2^23 values.\n"
     "      --inverse: 'time re im' lines of the inverse transform of re, im\n",
     Run});

}  // namespace
}  // namespace kro_tool
