// TMat3D: construction, element access, filling and resizing.
#include "kro/numerics/Mat3D.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace kro::Matrix {
namespace {

// d1 x d2 x d3 in 64 bits, refusing what cannot exist (a product that does
// not fit in 64 bits included).
std::vector<double> Allocate(std::int32_t d1, std::int32_t d2, std::int32_t d3) {
    // Each factor is below 2^31, so d1 x d2 fits in 64 bits. The third factor is checked by
    // dividing the limit instead of multiplying.
    const auto a = static_cast<std::uint64_t>(d1) * static_cast<std::uint64_t>(d2);
    const auto limit = std::vector<double>().max_size();
    if (a > limit / static_cast<std::uint64_t>(d3)) throw std::bad_alloc();
    return std::vector<double>(static_cast<std::size_t>(a * static_cast<std::uint64_t>(d3)));
}

}  // namespace

// The dimensions are stored only after allocation succeeds. A failure therefore leaves no
// half-built sizes.
TMat3D::TMat3D(std::int32_t d1, std::int32_t d2, std::int32_t d3) {
    if (d1 < 1 || d2 < 1 || d3 < 1) throw EKROMatrixError("array dimensions zero or negative");
    try {
        data_ = Allocate(d1, d2, d3);
    } catch (const std::exception&) {
        throw EKROMatrixError("not enough memory on heap");
    }
    d1_ = d1;
    d2_ = d2;
    d3_ = d3;
}

TMat3D::~TMat3D() = default;

double TMat3D::GetVal(std::int32_t i, std::int32_t j, std::int32_t k) const {
    // Out-of-range reads yield 0.0, and out-of-range writes are ignored.
    if (i < 1 || i > d1_ || j < 1 || j > d2_ || k < 1 || k > d3_) return 0.0;
    return data_[Index(i, j, k)];
}

void TMat3D::SetVal(std::int32_t i, std::int32_t j, std::int32_t k, double x) {
    if (i < 1 || i > d1_ || j < 1 || j > d2_ || k < 1 || k > d3_) return;
    data_[Index(i, j, k)] = x;
}

void TMat3D::Fill(double x) {
    std::fill(data_.begin(), data_.end(), x);
}

bool TMat3D::Resize(std::int32_t d1, std::int32_t d2, std::int32_t d3) {
    // Identical dimensions return true without calling Changed. Invalid dimensions or a failed
    // allocation return false and keep the old data.
    if (d1 == d1_ && d2 == d2_ && d3 == d3_) return true;
    if (d1 < 1 || d2 < 1 || d3 < 1) return false;
    std::vector<double> fresh;
    try {
        fresh = Allocate(d1, d2, d3);
    } catch (const std::exception&) {
        return false;
    }
    // Only the overlapping block is copied. New positions outside it keep the vector's zero
    // initialisation.
    const std::int32_t k1 = std::min(d1, d1_), k2 = std::min(d2, d2_), k3 = std::min(d3, d3_);
    for (std::int32_t j = 1; j <= k2; ++j) {
        for (std::int32_t i = 1; i <= k1; ++i) {
            // In this layout k runs fastest, then i, then j. For example, a new d1 of 3, i = 2, j
            // = 2 and d3 = 4 give an offset of (1x3 + 1)x4 = 16, where a run of k3 values starts.
            const std::size_t to = (static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(d1) +
                                    static_cast<std::size_t>(i - 1)) *
                                   static_cast<std::size_t>(d3);
            std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(Index(i, j, 1)), k3,
                        fresh.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    // The new data is committed only after the copy is complete.
    data_.swap(fresh);
    d1_ = d1;
    d2_ = d2;
    d3_ = d3;
    Changed();
    return true;
}

void TMat3D::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace kro::Matrix
