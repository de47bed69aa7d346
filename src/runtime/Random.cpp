/*
 * Produces pseudo-random numbers from a 32-bit linear congruential step whose whole state is the
 * shared RandSeed. Randomize seeds it from the clocks, and each draw advances it once.
 */
#include "kro/runtime/Random.h"

#include <chrono>

namespace kro::platform {

namespace {

std::uint32_t Next() {
    // Unsigned arithmetic makes the wraparound modulo 2^32 well defined.
    std::uint32_t s = static_cast<std::uint32_t>(RandSeed) * 134775813u + 1u;
    RandSeed = static_cast<std::int32_t>(s);
    return s;
}

}  // namespace

void Randomize() {
    auto t = std::chrono::system_clock::now().time_since_epoch().count() ^
             std::chrono::steady_clock::now().time_since_epoch().count();
    auto u = static_cast<std::uint64_t>(t);
    RandSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(u ^ (u >> 32)));
}

double Random() {
    // Multiplying by 2^-32 gives a value in [0, 1).
    return static_cast<double>(Next()) * (1.0 / 4294967296.0);
}

std::int32_t Random(std::int32_t Range) {
    if (Range <= 0) return 0;
    // The top 32 bits of the 64-bit product map the draw into [0, Range) without a modulo: a draw
    // of 2^31 with Range 10 gives 5. Range <= 0 leaves the seed unchanged.
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(Next()) * static_cast<std::uint32_t>(Range)) >> 32);
}

}  // namespace kro::platform
