// Construction, element access, resizing, arithmetic and copying of TVector
// and TIntVector. Both classes share the code through templates over the
// class type.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kro/numerics/Vector.h"

namespace kro::Vector {
namespace {

// Messages carried by EKROVectorError: the first when a constructor is asked for fewer than one
// element, the second when the element storage cannot be allocated, the third when DotProduct, Add
// or Subtract meet a vector of another length.
constexpr const char* kDimensionError = "vector dimension zero or negative";
constexpr const char* kMemoryError = "not enough memory on heap";
constexpr const char* kDifferentDims = "vectors have different dimensions";

// Builds a constructor's storage, zero-filled by std::vector, and turns a count below 1 and both
// allocation failures into EKROVectorError, so a constructed vector holds at least one element.
template <class T>
std::vector<T> AllocateElements(std::int32_t count) {
    if (count < 1) throw EKROVectorError(kDimensionError);
    try {
        return std::vector<T>(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        throw EKROVectorError(kMemoryError);
    } catch (const std::length_error&) {
        throw EKROVectorError(kMemoryError);
    }
}

// The new storage is built and filled before the swap, so a failed allocation leaves data
// untouched. The first min(old, new) elements are kept and added ones are zero: a, b, c resized to
// 5 becomes a, b, c, 0, 0. Callers pass only counts of 1 or more.
template <class T>
bool ResizeElements(std::vector<T>& data, std::int32_t count) {
    try {
        std::vector<T> fresh(static_cast<std::size_t>(count));
        const std::size_t keep = std::min(fresh.size(), data.size());
        std::copy_n(data.begin(), keep, fresh.begin());
        data.swap(fresh);
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // the old contents stay as they were
    }
}

// Copies source[srcFirst..srcLast] to dst from dstFirst on, element by element
// through SetVal so that every write notifies, as for single writes. The
// source range is taken aside first, so the source may be the destination
// with overlapping ranges.
template <class V>
void CopyRange(V& dst, const V& source, std::int32_t srcFirst, std::int32_t srcLast,
               std::int32_t dstFirst) {
    const std::int32_t count = source.GetNrOfElements();
    // Source bounds are clamped to 1..count and ordered, so srcFirst 0 and srcLast 99 on a
    // 10-element source take all 10.
    srcFirst = std::clamp(srcFirst, std::int32_t{1}, count);
    srcLast = std::clamp(srcLast, std::int32_t{1}, count);
    if (srcFirst > srcLast) std::swap(srcFirst, srcLast);
    const auto* begin = source.Data() + (srcFirst - 1);
    std::vector<std::remove_cv_t<std::remove_pointer_t<decltype(begin)>>> taken;
    try {
        taken.assign(begin, begin + (srcLast - srcFirst + 1));
    } catch (const std::bad_alloc&) {
        return;  // nothing is copied rather than half of it
    }
    // pos is 64-bit so dstFirst plus the count cannot overflow. Positions below 1 are skipped but
    // still use up source values: dstFirst -1 drops the first two taken values and writes the
    // third to element 1. Copying stops at the destination's end.
    std::int64_t pos = dstFirst;
    for (const auto x : taken) {
        if (pos > dst.GetNrOfElements()) break;
        if (pos >= 1) dst.SetVal(static_cast<std::int32_t>(pos), x);
        ++pos;
    }
    // One closing notice follows the per-element ones, even when no element fell inside the
    // destination.
    dst.Changed();
}

template <class V>
void CloneFrom(V& dst, const V* source) {
    // A null source or a failed Resize copies nothing and sends no notice.
    if (source == nullptr) return;
    // A clone of itself copies nothing new but notifies like any other clone.
    if (!dst.Resize(source->GetNrOfElements())) return;
    // After a successful Resize both counts are equal, so every index is in range for SetVal.
    for (std::int32_t i = 1; i <= source->GetNrOfElements(); ++i) {
        dst.SetVal(i, source->GetVal(i));
    }
    dst.Changed();
}

// The square root of the plain sum of squares; 0 for an all-zero vector, which SetVecLeng rejects.
double EuclideanLength(const double* x, std::size_t n) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += x[i] * x[i];
    return std::sqrt(s);
}

}  // namespace

// ---- TVector ------------------------------------------------------------------

TVector::TVector(std::int32_t count) : data_(AllocateElements<double>(count)) {}
TVector::~TVector() = default;

// Indices are 1-based. An index outside 1..count reads as 0 instead of failing, which Histogram
// relies on for positions outside the vector.
double TVector::GetVal(std::int32_t i) const {
    if (i < 1 || i > GetNrOfElements()) return 0.0;
    return data_[static_cast<std::size_t>(i - 1)];
}

// Out-of-range writes are dropped without a notice. In-range writes notify even when the value is
// unchanged.
void TVector::SetVal(std::int32_t i, double x) {
    if (i < 1 || i > GetNrOfElements()) return;
    data_[static_cast<std::size_t>(i - 1)] = x;
    Changed();
}

void TVector::Changed() {
    if (OnChange) OnChange(this);
}

// SortElems reports each swap here with what 0 and first and last 0.
void TVector::SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                           std::int32_t first, std::int32_t last) {
    if (OnSortExchange) OnSortExchange(this, what, index1, index2, first, last);
}

// The same size succeeds without a notice. A count below 1 or a failed allocation returns false
// and leaves contents unchanged. Only an actual change notifies.
bool TVector::Resize(std::int32_t count) {
    if (count == GetNrOfElements()) return true;
    if (count < 1) return false;
    if (!ResizeElements(data_, count)) return false;
    Changed();
    return true;
}

double TVector::CalcVecLeng() const {
    return EuclideanLength(data_.data(), data_.size());
}

// Every element is scaled by length / current: (3, 4) set to length 10 gives factor 2 and (6, 8).
// A negative length also reverses the direction. A zero vector throws before anything changes.
void TVector::SetVecLeng(double length) {
    const double current = CalcVecLeng();
    if (current == 0.0) throw EKROVectorError("vector has zero length");
    const double f = length / current;
    for (double& x : data_) x *= f;
    Changed();
}

// A null argument gives 0 and a length mismatch throws; neither changes anything.
double TVector::DotProduct(const TVector* other) const {
    if (other == nullptr) return 0.0;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    double s = 0.0;
    for (std::size_t i = 0; i < data_.size(); ++i) s += data_[i] * other->data_[i];
    return s;
}

// Elementwise and in place, with a single notice for the whole vector instead of one per element.
void TVector::Add(const TVector* other) {
    if (other == nullptr) return;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    for (std::size_t i = 0; i < data_.size(); ++i) data_[i] += other->data_[i];
    Changed();
}

void TVector::Subtract(const TVector* other) {
    if (other == nullptr) return;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    for (std::size_t i = 0; i < data_.size(); ++i) data_[i] -= other->data_[i];
    Changed();
}

void TVector::SMult(double factor) {
    for (double& x : data_) x *= factor;
    Changed();
}

void TVector::Clone(const TVector* source) {
    CloneFrom(*this, source);
}

void TVector::CopyFrom(const TVector* source, std::int32_t srcFirst, std::int32_t srcLast,
                       std::int32_t dstFirst) {
    if (source == nullptr) return;
    CopyRange(*this, *source, srcFirst, srcLast, dstFirst);
}

// Clear goes through here too: one notice for all elements.
void TVector::Fill(double x) {
    std::fill(data_.begin(), data_.end(), x);
    Changed();
}

void TVector::Clear() {
    Fill(0.0);
}

// ---- TIntVector ---------------------------------------------------------------

TIntVector::TIntVector(std::int32_t count) : data_(AllocateElements<std::int32_t>(count)) {}
TIntVector::~TIntVector() = default;

std::int32_t TIntVector::GetVal(std::int32_t i) const {
    if (i < 1 || i > GetNrOfElements()) return 0;
    return data_[static_cast<std::size_t>(i - 1)];
}

void TIntVector::SetVal(std::int32_t i, std::int32_t x) {
    if (i < 1 || i > GetNrOfElements()) return;
    data_[static_cast<std::size_t>(i - 1)] = x;
    Changed();
}

void TIntVector::Changed() {
    if (OnChange) OnChange(this);
}

void TIntVector::SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last) {
    if (OnSortExchange) OnSortExchange(this, what, index1, index2, first, last);
}

bool TIntVector::Resize(std::int32_t count) {
    if (count == GetNrOfElements()) return true;
    if (count < 1) return false;
    if (!ResizeElements(data_, count)) return false;
    Changed();
    return true;
}

double TIntVector::CalcVecLeng() const {
    // Squares in double: 32-bit squares wrap for elements above 46340.
    double s = 0.0;
    for (const std::int32_t x : data_) s += static_cast<double>(x) * static_cast<double>(x);
    return std::sqrt(s);
}

namespace {
// 32-bit wrapping arithmetic, done in unsigned to stay defined.
std::int32_t Wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
std::uint32_t U(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}
}  // namespace

// Products and the sum wrap modulo 2^32: two elements of 65536 contribute 65536 · 65536 = 2^32,
// which wraps to 0.
std::int32_t TIntVector::DotProduct(const TIntVector* other) const {
    if (other == nullptr) return 0;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < data_.size(); ++i) s += U(data_[i]) * U(other->data_[i]);
    return Wrap(s);
}

// Sums wrap like 32-bit arithmetic instead of saturating: 2147483647 + 1 stores -2147483648.
void TIntVector::Add(const TIntVector* other) {
    if (other == nullptr) return;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    for (std::size_t i = 0; i < data_.size(); ++i)
        data_[i] = Wrap(U(data_[i]) + U(other->data_[i]));
    Changed();
}

void TIntVector::Subtract(const TIntVector* other) {
    if (other == nullptr) return;
    if (other->GetNrOfElements() != GetNrOfElements()) throw EKROVectorError(kDifferentDims);
    for (std::size_t i = 0; i < data_.size(); ++i)
        data_[i] = Wrap(U(data_[i]) - U(other->data_[i]));
    Changed();
}

// The product wraps modulo 2^32, so 65536 times 65536 stores 0.
void TIntVector::SMult(std::int32_t factor) {
    for (std::int32_t& x : data_) x = Wrap(U(x) * U(factor));
    Changed();
}

void TIntVector::Clone(const TIntVector* source) {
    CloneFrom(*this, source);
}

void TIntVector::CopyFrom(const TIntVector* source, std::int32_t srcFirst, std::int32_t srcLast,
                          std::int32_t dstFirst) {
    if (source == nullptr) return;
    CopyRange(*this, *source, srcFirst, srcLast, dstFirst);
}

void TIntVector::Fill(std::int32_t x) {
    std::fill(data_.begin(), data_.end(), x);
    Changed();
}

void TIntVector::Clear() {
    Fill(0);
}

}  // namespace kro::Vector
