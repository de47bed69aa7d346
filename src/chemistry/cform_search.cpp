// The search for formulas of a given mass.
//
// Callers rely on the order of the odometer (every count from its upper
// bound down, the last element fastest) and on resuming after each hit, so
// the search keeps exactly that order. It is fast because it never walks
// through a block of combinations that cannot hit: before descending into the
// faster counters it asks whether the masses they can still add can bring
// the sum into the target window, by bounds (lowest and highest counts) and,
// for short tails of elements, by the sorted list of every sum the tail can
// make. A block that cannot hit is left in one jump to where the odometer
// would have arrived after walking it, so hits and their order are unchanged.
#include <algorithm>
#include <cmath>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

namespace kro::cform {
namespace {

// Tails with at most this many combinations get the list of their sums:
// enough to cover the last few elements of a typical search while keeping
// the preparation well below the cost of the search itself.
constexpr std::size_t kMaxTailSums = 8192;

}  // namespace

bool TFormulaSearch::InitFindFormula(double mass, double tolerance, const TFormulaRec& lower,
                                     const TFormulaRec& upper) {
    mass_ = mass;
    tolerance_ = tolerance;
    lower_ = lower;
    upper_ = upper;
    parts_ = (upper.NumAtoms >= 0 && upper.NumAtoms <= MaxFormParts) ? upper.NumAtoms : 0;
    counter_.fill(0);
    lowest_.fill(0);
    highest_.fill(0);
    for (std::int32_t k = 0; k < parts_; ++k) {
        highest_[k] = upper.AtCnt[k + 1];
        // A lower bound above the upper one leaves the odometer only the
        // upper count.
        lowest_[k] = std::min<std::int32_t>(lower.AtCnt[k + 1], highest_[k]);
        counter_[k] = highest_[k];
    }
    nominalPlan_ = Plan{};
    exactPlan_ = Plan{};
    endPending_ = false;
    return true;
}

std::int32_t TFormulaSearch::Counter(std::int32_t i) const {
    return (i >= 1 && i <= MaxFormParts) ? counter_[i - 1] : 0;
}

// One tick of the odometer. Returns the slowest element whose count changed,
// or -1 when it wrapped around: every combination has been used and all
// counters are back at the upper bounds.
std::int32_t TFormulaSearch::step() {
    for (std::int32_t k = parts_ - 1; k >= 0; --k) {
        if (--counter_[k] >= lowest_[k]) return k;
        counter_[k] = highest_[k];
    }
    return -1;
}

// Moves past every remaining combination that shares counters 0..k-1 with
// the current one: the state the odometer reaches after walking them.
// Returns what step() returns, which is below k.
std::int32_t TFormulaSearch::skipRestFrom(std::int32_t k) {
    for (std::int32_t j = k; j < parts_; ++j) counter_[j] = lowest_[j];
    return step();
}

void TFormulaSearch::preparePlan(Plan& plan, bool exact) const {
    const std::int32_t n = parts_;
    plan.weight.assign(n, 0.0);
    for (std::int32_t k = 0; k < n; ++k)
        plan.weight[k] = exact ? CData::ExactAtWeight(upper_.AtNum[k + 1]) : upper_.AtWgt[k + 1];
    plan.tailMin.assign(n + 1, 0.0);
    plan.tailMax.assign(n + 1, 0.0);
    plan.tailSums.assign(n + 1, {});
    plan.tailKnown.assign(n + 1, false);
    plan.tailSums[n] = {0.0};
    plan.tailKnown[n] = true;
    for (std::int32_t k = n - 1; k >= 0; --k) {
        plan.tailMin[k] = plan.tailMin[k + 1] + plan.weight[k] * lowest_[k];
        plan.tailMax[k] = plan.tailMax[k + 1] + plan.weight[k] * highest_[k];
        if (!plan.tailKnown[k + 1]) continue;
        const std::vector<double>& next = plan.tailSums[k + 1];
        const auto values = static_cast<std::size_t>(highest_[k] - lowest_[k] + 1);
        if (values * next.size() > kMaxTailSums) continue;
        // Each count of element k shifts the (sorted) sums of the tail; the
        // shifted runs are merged one by one.
        std::vector<double>& sums = plan.tailSums[k];
        sums.reserve(values * next.size());
        for (std::int32_t c = lowest_[k]; c <= highest_[k]; ++c) {
            const auto mid = static_cast<std::ptrdiff_t>(sums.size());
            for (const double s : next) sums.push_back(s + plan.weight[k] * c);
            std::inplace_merge(sums.begin(), sums.begin() + mid, sums.end());
        }
        sums.erase(std::unique(sums.begin(), sums.end()), sums.end());
        plan.tailKnown[k] = true;
    }
    plan.ready = true;
}

// Brings the counters to the next combination, in odometer order, whose mass
// may lie within [windowLo, windowHi]; every combination passed over is
// certain to miss. False when the odometer wrapped around on the way.
bool TFormulaSearch::advanceToCandidate(const Plan& plan, double windowLo, double windowHi) {
    const std::int32_t n = parts_;
    std::array<double, MaxFormParts + 1> prefix{};  // [k]: mass of counters 0..k-1
    std::int32_t k = 0;
    while (k < n) {
        const double w = plan.weight[k];
        const double here = prefix[k] + w * counter_[k];
        if (here + plan.tailMax[k + 1] < windowLo) {
            // Too light even with the tail at its highest, and lower counts
            // here only make it lighter: this prefix is done. The prefix
            // masses below the level that changed stay valid.
            k = skipRestFrom(k);
            if (k < 0) return false;
            continue;
        }
        if (here + plan.tailMin[k + 1] > windowHi) {
            // Too heavy: jump down to the highest count of element k that
            // can still reach the window.
            std::int32_t v = lowest_[k] - 1;
            if (w > 0.0) {
                v = counter_[k] - 1;
                const double x = std::floor((windowHi - prefix[k] - plan.tailMin[k + 1]) / w) + 1.0;
                if (x < v) v = x < lowest_[k] - 1 ? lowest_[k] - 1 : static_cast<std::int32_t>(x);
                while (v >= lowest_[k] && prefix[k] + w * v + plan.tailMin[k + 1] > windowHi) --v;
            }
            if (v < lowest_[k]) {
                k = skipRestFrom(k);
                if (k < 0) return false;
                continue;
            }
            counter_[k] = v;
            for (std::int32_t j = k + 1; j < n; ++j) counter_[j] = highest_[j];
            continue;
        }
        if (k + 1 < n && plan.tailKnown[k + 1]) {
            const auto& sums = plan.tailSums[k + 1];
            const auto it = std::lower_bound(sums.begin(), sums.end(), windowLo - here);
            if (it == sums.end() || *it > windowHi - here) {
                k = skipRestFrom(k + 1);
                if (k < 0) return false;
                continue;
            }
        }
        prefix[k + 1] = here;
        ++k;
    }
    return true;
}

bool TFormulaSearch::find(bool exact, bool check, TFormulaRec& result) {
    const std::int32_t n = parts_;
    if (n == 0) return false;  // nothing to vary: no formula to find
    if (endPending_) {
        // The previous call found the very last combination and wrapped
        // around. Report the end once, as after any last solution; starting
        // over at once would hand out the same solutions forever to a caller
        // looping until false.
        endPending_ = false;
        return false;
    }
    Plan& plan = exact ? exactPlan_ : nominalPlan_;
    if (!plan.ready) preparePlan(plan, exact);

    // The window in which a mass may hit, widened by a margin far above the
    // rounding differences between the block sums and a candidate's own sum,
    // so a block is only skipped when it certainly misses.
    double target = mass_;
    double half = tolerance_;
    double margin = 0.0;
    if (exact) {
        margin = 1e-9 * (1.0 + std::fabs(mass_) + plan.tailMax[0]);
    } else {
        target = std::nearbyint(mass_);  // ties to even
        half = 0.5;                      // nominal sums are integers
    }
    const double windowLo = target - half - margin;
    const double windowHi = target + half + margin;
    if (!(windowLo <= windowHi)) {
        // No mass can hit (a negative tolerance or a mass that is no
        // number): the walk would end where it starts over.
        for (std::int32_t k = 0; k < n; ++k) counter_[k] = highest_[k];
        return false;
    }

    bool found = false;
    bool exhausted = false;
    while (!found && !exhausted) {
        if (!advanceToCandidate(plan, windowLo, windowHi)) return false;
        // The candidate's mass, summed exactly as a plain walk sums it.
        bool hit;
        if (exact) {
            double sum = 0.0;
            for (std::int32_t k = 0; k < n; ++k) sum += plan.weight[k] * counter_[k];
            hit = std::fabs(sum - mass_) < tolerance_;
        } else {
            std::int64_t sum = 0;
            for (std::int32_t k = 0; k < n; ++k)
                sum += static_cast<std::int64_t>(upper_.AtWgt[k + 1]) * counter_[k];
            hit = static_cast<double>(sum) == target;
        }
        if (hit) {
            TFormulaRec candidate;
            candidate.NumAtoms = n;
            for (std::int32_t i = 1; i <= n; ++i) {
                candidate.AtNum[i] = upper_.AtNum[i];
                candidate.AtWgt[i] = upper_.AtWgt[i];
                candidate.AtCnt[i] = static_cast<std::uint8_t>(counter_[i - 1]);
            }
            if (!check || FormulaIsPlausible(candidate)) {
                result.NumAtoms = n;
                for (std::int32_t i = 1; i <= n; ++i) {
                    result.AtNum[i] = candidate.AtNum[i];
                    result.AtWgt[i] = candidate.AtWgt[i];
                    result.AtCnt[i] = candidate.AtCnt[i];
                }
                found = true;
            }
        }
        exhausted = step() < 0;
    }
    endPending_ = found && exhausted;
    return found;
}

bool TFormulaSearch::FindFormulaNominalMass(bool check, TFormulaRec& result) {
    return find(false, check, result);
}

bool TFormulaSearch::FindFormulaExactMass(bool check, TFormulaRec& result) {
    return find(true, check, result);
}

}  // namespace kro::cform
