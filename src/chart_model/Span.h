// Keeping ranges wide enough to divide by. v + w can equal v when v is huge
// and w small (1e30 + 1e-10 == 1e30); a range stored that way would have
// zero width and make the mapping divide by zero. These helpers move at
// least a few units of the last place, whatever w is.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace kro::DUreza::chart {

template <typename T>
T MinStep(T v, T w) {
    return std::max(w, std::abs(v) * 4 * std::numeric_limits<T>::epsilon());
}
template <typename T>
T RaiseByAtLeast(T v, T w) {
    return v + MinStep(v, w);
}
template <typename T>
T LowerByAtLeast(T v, T w) {
    return v - MinStep(v, w);
}

}  // namespace kro::DUreza::chart
