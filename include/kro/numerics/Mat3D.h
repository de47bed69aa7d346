// Matrix (three dimensions): TMat3D, a d1 x d2 x d3 array of doubles.
// Indices are 1-based; k varies fastest in storage, then i, then j (element
// (i, j, k) is number ((j - 1) d1 + (i - 1)) d3 + k).
#pragma once

#include <cstdint>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "kro/runtime/System.h"

namespace kro::Matrix {

class TMat3D : public kro::platform::TObject {
public:
    // Any dimension below 1 raises "array dimensions zero or negative"; an
    // array too large for memory "not enough memory on heap". All 0.
    TMat3D(std::int32_t d1, std::int32_t d2, std::int32_t d3);
    ~TMat3D() override;
    TMat3D(const TMat3D&) = delete;
    TMat3D& operator=(const TMat3D&) = delete;

    std::int32_t GetD1() const { return d1_; }
    std::int32_t GetD2() const { return d2_; }
    std::int32_t GetD3() const { return d3_; }

    // The element, 0 when any index lies outside.
    double GetVal(std::int32_t i, std::int32_t j, std::int32_t k) const;
    // Stores inside the array (ignored outside); no OnChange.
    void SetVal(std::int32_t i, std::int32_t j, std::int32_t k, double x);
    // Every element := x, however large the dimensions; no OnChange.
    void Fill(double x);
    // Keeps the overlapping block at the same indices and zeroes the rest;
    // false for a dimension below 1 or when memory runs out (nothing changes
    // then). The same size is true at once without notification.
    bool Resize(std::int32_t d1, std::int32_t d2, std::int32_t d3);

    double* Data() { return data_.data(); }
    const double* Data() const { return data_.data(); }

    virtual void Changed();
    kro::platform::TNotifyEvent OnChange;

private:
    std::size_t Index(std::int32_t i, std::int32_t j, std::int32_t k) const {
        return (static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(d1_) +
                static_cast<std::size_t>(i - 1)) *
                   static_cast<std::size_t>(d3_) +
               static_cast<std::size_t>(k - 1);
    }

    std::int32_t d1_ = 0, d2_ = 0, d3_ = 0;
    std::vector<double> data_;
};

}  // namespace kro::Matrix
