#include "kro/datastruct/DStruct.h"

namespace kro::DStruct {

bool NextCombination(std::uint8_t* Comb, std::int32_t N) {
    if (Comb == nullptr) return false;
    const std::int32_t k = Comb[0];
    // k = 0 has no position to advance, and N above 255 cannot be stored in
    // the byte elements: both used to loop without end.
    if (k == 0 || N < 1 || N > 255) return false;
    for (std::int32_t p = k; p >= 1; --p) {
        if (Comb[p] < N - k + p) {
            Comb[p] = static_cast<std::uint8_t>(Comb[p] + 1);
            for (std::int32_t q = p + 1; q <= k; ++q)
                Comb[q] = static_cast<std::uint8_t>(Comb[q - 1] + 1);
            return true;
        }
    }
    return false;
}

bool NextCombination(std::span<std::uint8_t> Comb, std::int32_t N) {
    if (Comb.empty() || Comb.size() < static_cast<std::size_t>(Comb[0]) + 1) return false;
    return NextCombination(Comb.data(), N);
}

}  // namespace kro::DStruct
