// Exact masses of isotopes other than the principal one.
#include <algorithm>
#include <iterator>
#include <limits>

#include "kro/chemistry/CData.h"

namespace kro::CData {
namespace {

struct Isotope {
    std::int32_t z;
    std::int32_t massNumber;
    double mass;
};

constexpr Isotope kIsotopes[] = {
#include "CData_isotopes.inc"
};

static_assert(std::is_sorted(std::begin(kIsotopes), std::end(kIsotopes),
                             [](const Isotope& a, const Isotope& b) {
                                 return a.z != b.z ? a.z < b.z : a.massNumber < b.massNumber;
                             }));

}  // namespace

double IsotopeMass(std::int32_t atomicNumber, std::int32_t massNumber) {
    // The principal isotope answers from the element table, so a formula of
    // unlabelled atoms weighs exactly what ExactAtWeight says.
    if (atomicNumber >= 1 && atomicNumber <= MaxAtomicNumber &&
        massNumber == IntAtWeight(atomicNumber))
        return ExactAtWeight(atomicNumber);
    const auto it = std::lower_bound(
        std::begin(kIsotopes), std::end(kIsotopes), Isotope{atomicNumber, massNumber, 0.0},
        [](const Isotope& a, const Isotope& b) {
            return a.z != b.z ? a.z < b.z : a.massNumber < b.massNumber;
        });
    if (it != std::end(kIsotopes) && it->z == atomicNumber && it->massNumber == massNumber)
        return it->mass;
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kro::CData
