// Vector: one-dimensional arrays of doubles (TVector) and of 32-bit integers
// (TIntVector) with element-wise arithmetic, descriptive statistics, sorting
// and histograms. Positions are 1-based; reads outside the vector give 0 and
// writes outside it are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/runtime/Exception.h"
#include "kro/runtime/System.h"

namespace kro::Vector {

// Raised for bad dimensions and failed allocations; what() is one of
// "vector dimension zero or negative", "not enough memory on heap",
// "vectors have different dimensions", "vector has zero length".
class EKROVectorError : public kro::Exception {
public:
    using kro::Exception::Exception;
};

class TIntVector;

// A vector of doubles. Range arguments (first, last) are clamped into
// 1..NrOfElements and ordered, so every range names at least one element.
class TVector : public kro::platform::TObject {
public:
    // count < 1 raises "vector dimension zero or negative"; all elements 0.
    explicit TVector(std::int32_t count);
    ~TVector() override;
    TVector(const TVector&) = delete;
    TVector& operator=(const TVector&) = delete;

    std::int32_t GetNrOfElements() const { return static_cast<std::int32_t>(data_.size()); }
    std::int32_t NrOfElements() const { return GetNrOfElements(); }

    // Element i (1-based), 0 outside the vector.
    double GetVal(std::int32_t i) const;
    // Stores x at i and fires Changed; ignored outside the vector.
    void SetVal(std::int32_t i, double x);
    double Elem(std::int32_t i) const { return GetVal(i); }

    // Direct access to the elements (element 1 at index 0). Writes through it
    // do not notify; call Changed afterwards.
    double* Data() { return data_.data(); }
    const double* Data() const { return data_.data(); }

    virtual void Changed();
    virtual void SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last);

    // Keeps the first min(old, count) elements, zeroes the rest. False for
    // count < 1 or when memory runs out (the vector is then unchanged). The
    // same count returns true without notification.
    bool Resize(std::int32_t count);

    double CalcVecLeng() const;
    // Scales to the given Euclidean length; a zero vector raises
    // "vector has zero length".
    void SetVecLeng(double length);
    // Sum of products; 0 for a missing vector; different counts raise.
    double DotProduct(const TVector* other) const;
    void Add(const TVector* other);
    void Subtract(const TVector* other);
    void SMult(double factor);

    // The extremes of the range; NaNs take no part. A range of NaNs only gives
    // min 1.7E308 and max -1.7E308 (min above max: no number found).
    void MinMax(std::int32_t first, std::int32_t last, double& min, double& max) const;
    double Sum(std::int32_t first, std::int32_t last) const;
    // Sample variance (divisor n - 1), 1.0 when fewer than 3 values take part.
    void MeanVar(std::int32_t first, std::int32_t last, double& mean, double& variance) const;
    // Population skewness and excess kurtosis; both 0 for constant data.
    void SkewKurt(std::int32_t first, std::int32_t last, double& skewness, double& kurtosis) const;
    // Quartiles interpolated at the positions 1 + k(n - 1)/4 of the sorted
    // range; advances Math1::ProcStat through Math1::SortArray.
    bool Quartiles(std::int32_t first, std::int32_t last, double& q1, double& q2, double& q3) const;

    // Resizes to the source and copies it through SetVal, then Changed once
    // more (also when the source is this vector); nothing for a missing
    // source or when memory for the new size runs out.
    void Clone(const TVector* source);
    // Copies source elements srcFirst..srcLast to positions starting at
    // dstFirst; positions beyond this vector are dropped. The source may be
    // this vector, with overlapping ranges. When memory for taking the range
    // aside runs out nothing is copied.
    void CopyFrom(const TVector* source, std::int32_t srcFirst, std::int32_t srcLast,
                  std::int32_t dstFirst);
    void Fill(double x);
    void Clear();

    // Comb sort of the range; fires SortExchange(0, i, j, 0, 0) per exchange
    // and Changed at the end (nothing when the range has one element).
    void SortElems(bool ascending, std::int32_t first, std::int32_t last);

    // Counts the elements first..last (not clamped: outside positions read 0)
    // into round(|high - low| / binWidth) bins of the histogram, which is
    // resized to fit. Values below low are underflow; values beyond the last
    // bin are overflow. False (nothing changed) for more than 500 bins, no
    // bins at all, or a missing histogram. The histogram fires Changed when
    // it is resized, once when it is cleared and once per value put in a bin.
    bool Histogram(std::int32_t first, std::int32_t last, double low, double high, double binWidth,
                   TIntVector* histogram, std::int32_t& underflow, std::int32_t& overflow,
                   std::int32_t& maxCount) const;

    // Fired with the vector as sender whenever its contents change.
    kro::platform::TNotifyEvent OnChange;
    kro::Math1::TSortExchgEvent OnSortExchange;

private:
    std::vector<double> data_;
};

// A vector of 32-bit signed integers. Sums and dot products wrap like 32-bit
// integers; statistics are computed in double precision.
class TIntVector : public kro::platform::TObject {
public:
    explicit TIntVector(std::int32_t count);
    ~TIntVector() override;
    TIntVector(const TIntVector&) = delete;
    TIntVector& operator=(const TIntVector&) = delete;

    std::int32_t GetNrOfElements() const { return static_cast<std::int32_t>(data_.size()); }
    std::int32_t NrOfElements() const { return GetNrOfElements(); }

    std::int32_t GetVal(std::int32_t i) const;
    void SetVal(std::int32_t i, std::int32_t x);
    std::int32_t Elem(std::int32_t i) const { return GetVal(i); }

    std::int32_t* Data() { return data_.data(); }
    const std::int32_t* Data() const { return data_.data(); }

    virtual void Changed();
    virtual void SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last);

    bool Resize(std::int32_t count);

    double CalcVecLeng() const;
    std::int32_t DotProduct(const TIntVector* other) const;
    void Add(const TIntVector* other);
    void Subtract(const TIntVector* other);
    void SMult(std::int32_t factor);

    void MinMax(std::int32_t first, std::int32_t last, std::int32_t& min, std::int32_t& max) const;
    std::int32_t Sum(std::int32_t first, std::int32_t last) const;
    void MeanVar(std::int32_t first, std::int32_t last, double& mean, double& variance) const;
    void SkewKurt(std::int32_t first, std::int32_t last, double& skewness, double& kurtosis) const;
    bool Quartiles(std::int32_t first, std::int32_t last, double& q1, double& q2, double& q3) const;

    void Clone(const TIntVector* source);
    void CopyFrom(const TIntVector* source, std::int32_t srcFirst, std::int32_t srcLast,
                  std::int32_t dstFirst);
    void Fill(std::int32_t x);
    void Clear();

    // Fired with the vector as sender whenever its contents change.
    kro::platform::TNotifyEvent OnChange;
    kro::Math1::TSortExchgEvent OnSortExchange;

private:
    std::vector<std::int32_t> data_;
};

}  // namespace kro::Vector
