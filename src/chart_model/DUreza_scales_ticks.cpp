// Tick rules of numeric axes: linear, time of day (seconds) and logarithmic.
// Ticks are computed in extended precision, each from its index, with capped
// counts, so a window far narrower than its distance from zero still gets
// distinct ticks and no loop can stall.
#include <algorithm>
#include <array>
#include <cmath>

#include "kro/chart_model/DUrezaScales.h"
#include "runtime/DecimalStep.h"

namespace kro::DUreza {

namespace {

// Relative slack for comparing computed steps with the table values: a raw
// step of 0.19999999999999998 (0.2 with rounding noise, or a window whose
// ends carry the rounding of large day numbers) still takes 0.2. Neighbouring
// table values differ by far more.
constexpr long double kStepSlack = 1e-9L;

// Ticks with a given step (its sign set here from the axis direction).
TTickRun RunWithStep(long double lo, long double hi, long double step, std::int32_t subdiv) {
    TTickRun run;
    run.Subdiv = subdiv;
    if (lo > hi) step = -step;
    run.Step = step;
    const long double a = std::fabs(step);
    // The multiple of the step next to lo, exactly: fmod has no rounding, so
    // lo - r is as close to a true multiple as the format allows even where
    // lo / step exceeds the integers that the format holds.
    long double first = lo - std::fmod(lo, a);
    const long double start = lo - 0.001L * step;  // lo less 0.1 % of a step
    auto before = [&](long double v) { return (step > 0) ? v < start : v > start; };
    for (int i = 0; i < 3 && before(first); ++i) first += step;
    for (int i = 0; i < 3 && !before(first - step); ++i) first -= step;
    run.First = first;
    const long double n = std::floor((hi - first) / step + 0.001L);
    run.Count = n >= kMaxTicks ? kMaxTicks : (n >= 0 ? static_cast<std::int32_t>(n) + 1 : 1);
    return run;
}

}  // namespace

TTickRun LinearTickRun(long double lo, long double hi, std::int32_t minTick) {
    TTickRun run;
    const long double raw = std::fabs(hi - lo) / std::max(minTick, 1);
    if (lo == hi || !std::isfinite(raw) || raw <= 0) {
        run.First = lo;
        return run;
    }
    const platform::detail::TDecimalStep step =
        platform::detail::DecimalStepAtMost(raw, kStepSlack);
    // The chart places its ticks, and so the pixels of their marks, from
    // the units times the extended power of ten. A step rounded once from
    // the decimal (the double-valued tick routine of the numerics takes
    // that) can differ by an ulp and move a mark that sits on a half pixel.
    return RunWithStep(lo, hi, step.Units * std::pow(10.0L, step.Exponent), step.Subdivisions());
}

bool TimeTickRun(long double lo, long double hi, std::int32_t minTick, TTickRun& run) {
    struct Entry {
        long double step;
        std::int32_t subdiv;
    };
    static constexpr std::array<Entry, 28> kSteps{{
        {0.001L, 5}, {0.002L, 4}, {0.005L, 5}, {0.01L, 5}, {0.02L, 4}, {0.05L, 5}, {0.1L, 5},
        {0.2L, 4},   {0.5L, 5},   {1, 5},      {2, 4},     {5, 5},     {10, 5},    {20, 4},
        {30, 6},     {60, 6},     {120, 6},    {180, 6},   {300, 5},   {600, 5},   {1200, 6},
        {1800, 6},   {3600, 6},   {7200, 4},   {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6},
    }};
    const long double s = std::fabs(hi - lo) / std::max(minTick, 1);
    if (!(s >= 0.001L * (1 - kStepSlack)) || s >= 86400) return false;
    // The largest entry not above s; 86400 only ends the search.
    std::size_t k = 0;
    while (k + 2 < kSteps.size() && kSteps[k + 1].step <= s * (1 + kStepSlack)) ++k;
    run = RunWithStep(lo, hi, kSteps[k].step, kSteps[k].subdiv);
    return true;
}

std::vector<long double> ShortTickValues(const TTickRun& run, long double lo, long double hi) {
    std::vector<long double> out;
    if (run.Step == 0 || run.Subdiv < 1) return out;
    const long double sub = run.Step / run.Subdiv;
    const long double tol = 0.001L * std::fabs(sub);
    const long double l = std::min(lo, hi) - tol, h = std::max(lo, hi) + tol;
    const std::int64_t n = std::min<std::int64_t>(
        (static_cast<std::int64_t>(run.Count) + 1) * run.Subdiv + 1, kMaxShortTicks);
    for (std::int64_t j = 0; j < n; ++j) {
        // One step before the first labelled tick, then every sub-step.
        const long double v =
            run.First + static_cast<long double>(j - run.Subdiv) * run.Step / run.Subdiv;
        if (v >= l && v <= h) out.push_back(v);
    }
    return out;
}

bool LogTicks(long double lo, long double hi, std::int32_t minTick, bool shortTicks,
              std::vector<TLogTick>& ticks) {
    ticks.clear();
    const long double l = std::min(lo, hi), h = std::max(lo, hi);
    if (!(l > 0) || !std::isfinite(h)) return false;
    const long double n = std::log10(h / l);
    if (std::fabs(n) < 1) return false;
    const bool dense = minTick > std::fabs(n) + 0.5L;
    const long double e0 = std::floor(std::log10(l * 0.999999999L));
    // Ticks a hair outside the window (rounding of the decade values) count
    // as inside; the others are left out.
    const long double inLo = l * (1 - 1e-9L), inHi = h * (1 + 1e-9L);
    // Below 1e-100 and above the largest double there are no axis values,
    // so about 720 decades bound the loop.
    for (int i = 0; i < 800; ++i) {
        const long double v = std::pow(10.0L, e0 + i);
        if (0.999999999L * v > h) break;
        for (int m = 1; m <= 9; ++m) {
            const bool labelled = m == 1 || (dense && (m == 2 || m == 5));
            if (!labelled && !(dense && shortTicks)) continue;
            const long double t = m * v;
            if (t >= inLo && t <= inHi) ticks.push_back({t, labelled});
        }
    }
    return true;
}

}  // namespace kro::DUreza
