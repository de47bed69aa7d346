// Math2 (smoothing and kernels): moving least-squares smoothing and first
// derivative of a vector range (the Savitzky-Golay weights of a quadratic,
// for odd window lengths 5..25), and Gaussian kernel values between feature
// vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"

namespace kro::Math2 {

// The smoothing weights of window length L: the normaliser N and c0 (centre),
// c1, ... c(L div 2), c_k = 3m^2 + 3m - 1 - 5k^2 for the half width m, so that
// they sum to N over the whole window. False for any other length.
bool GetSmoothingWeights(std::int32_t length, std::int32_t& normaliser,
                         std::vector<std::int32_t>& weights);
// m(m + 1)(2m + 1)/3, the derivative's normaliser for half width m.
std::int32_t DerivativeNormaliser(std::int32_t halfWidth);

// Smooths source elements first..last (clamped into the source and ordered)
// into the destination, whose element 1 corresponds to source element first:
// each element with a full window of the given length gets
// (c0 x_i + sum_k c_k (x_(i+k) + x_(i-k))) / N, summed in that order; the
// m = length div 2 elements at each end copy the nearest such value.
// Destination elements beyond its count are dropped; it fires Changed once.
// The source may be the destination. Raises EKROMath2Error, in this order:
//   "PolynomialSmooth: either SourceVec or DestVec is undefined"
//   "PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial"
//     (length > last - first)
//   "PolynomialSmooth: length of polynomial must be odd"
//   "PolynomialSmooth: length of polynomial is out of range" (not 5..25)
void PolynomialSmooth(const kro::Vector::TVector* source, std::int32_t first, std::int32_t last,
                      kro::Vector::TVector* destination, std::int32_t length);
// The first derivative per sample step, sum_(k=-m..m) k x_(i+k) divided by
// DerivativeNormaliser(m), with the same ranges, ends and checks; the
// messages start with "FirstDeriv: " and the range message reads "specified
// range for calculation is smaller than the length of the polynomial".
void FirstDeriv(const kro::Vector::TVector* source, std::int32_t first, std::int32_t last,
                kro::Vector::TVector* destination, std::int32_t length);

// exp(-min(d, 20)) with d = sum_i (a_i - b_i)^2 / width^2 over the elements of
// b (elements beyond a read as 0; a missing vector has no elements). A width
// of 0 raises EKROMath2Error "CalcGaussKernel: width must not be zero".
double CalcGaussKernel(const kro::Vector::TVector* a, const kro::Vector::TVector* b, double width);
// The same between a and the given row of m, over m's columns (a row outside
// m reads as 0), with the same error.
double CalcGaussKernelMat(const kro::Vector::TVector* a, const kro::Matrix::TMatrix* m,
                          std::int32_t row, double width);

}  // namespace kro::Math2
