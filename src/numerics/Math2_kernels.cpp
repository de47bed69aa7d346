// Gaussian kernel values between feature vectors.
#include <algorithm>
#include <cmath>

#include "kro/numerics/Math2.h"

namespace kro::Math2 {

namespace {

// exp(-min(d, 20)) of the summed squares over width^2. A width of 0 would
// divide by zero: refuse it rather than answer NaN or 1.
double Kernel(double squares, double width) {
    if (width == 0.0) throw EKROMath2Error("CalcGaussKernel: width must not be zero");
    const double d = squares / (width * width);
    return std::exp(-std::min(d, 20.0));
}

}  // namespace

double CalcGaussKernel(const kro::Vector::TVector* a, const kro::Vector::TVector* b, double width) {
    double sum = 0;
    const std::int32_t n = b != nullptr ? b->GetNrOfElements() : 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double d = (a != nullptr ? a->GetVal(i) : 0.0) - b->GetVal(i);
        sum += d * d;
    }
    return Kernel(sum, width);
}

double CalcGaussKernelMat(const kro::Vector::TVector* a, const kro::Matrix::TMatrix* m,
                          std::int32_t row, double width) {
    double sum = 0;
    const std::int32_t n = m != nullptr ? m->GetNrOfColumns() : 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double d = (a != nullptr ? a->GetVal(i) : 0.0) - m->GetVal(i, row);
        sum += d * d;
    }
    return Kernel(sum, width);
}

}  // namespace kro::Math2
