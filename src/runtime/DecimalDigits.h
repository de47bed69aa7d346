// Exact decimal digits of a double and rounding on those digits, half away
// from zero. Every number-to-text routine of kro that lays out its own fields
// builds on these, so all of them round the same way and none depends on the
// C locale. Internal to the library: not installed.
#pragma once

#include <cstdint>
#include <string>

namespace kro::platform::detail {

// Decimal digits of a finite, non-negative double: significant digits and
// the decimal exponent of the first one (value = d.ddd x 10^exponent).
struct Digits {
    std::string digits;
    std::int64_t exponent = 0;
};

// `precision` + 1 significant digits, correctly rounded. A double never has
// more than 767 significant digits, so kExactPrecision gives the exact value.
constexpr int kExactPrecision = 770;
constexpr int kQuickPrecision = 40;

Digits decimalDigits(double a, int precision);

// Rounds the digits to whole units of 10^place, half away from zero; returns
// the decimal digits of that number ("0" when it rounds to nothing).
std::string roundDigits(const Digits& d, std::int64_t place);

// |a| rounded to whole units of 10^place, half away from zero on the exact
// binary value (so 0.125 shows as 0.13 and 2.5 as 3).
std::string roundToPlace(double a, std::int64_t place);

}  // namespace kro::platform::detail
