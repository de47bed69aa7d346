// The uniform random generator: one global 32-bit linear congruential
// generator, so that a sequence started from a given seed is the same on
// every run and every machine.
//
// Recurrence (arithmetic modulo 2^32, on the seed's bits as unsigned):
//     RandSeed := RandSeed * 134775813 + 1
// Each draw first advances the seed, then maps the new seed s (unsigned):
//     Random()  = s / 2^32                  in [0, 1)
//     Random(m) = (s * m) div 2^32          in 0 .. m-1   (m > 0)
// Random(m) with m <= 0 gives 0 and leaves the seed untouched.
//
// Not thread-safe, like the rest of kro's few globals.
#pragma once

#include <cstdint>

namespace kro::platform {

inline std::int32_t RandSeed = 0;

// Seeds the generator from the clock.
void Randomize();
double Random();
std::int32_t Random(std::int32_t Range);

}  // namespace kro::platform
