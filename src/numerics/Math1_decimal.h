// Internal: decimal-to-extended conversion for the number scanner.
#pragma once

#include <cstdint>

namespace kro::Math1::detail {

// w x 10^q correctly rounded to an extended value (round to nearest, ties to
// even). Returns false when the fast method cannot decide (a result in the
// denormal range, q far outside the extended range, or a value within a
// hair of a rounding boundary); the caller then asks the C library.
bool decimalToExtended(std::uint64_t w, std::int64_t q, long double& out);

}  // namespace kro::Math1::detail
