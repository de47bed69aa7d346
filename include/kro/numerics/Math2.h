// Math2: kro's multivariate numerics. The unit is large, so each concern has
// its own header, all reached through this one:
//   Math2Pca.h   covariance and correlation matrices, Jacobi eigenvectors and
//                principal components
//   Math2Fit.h   TCurveFit: regressions from running sums, cubic splines
//   Math2Smooth.h  Savitzky-Golay smoothing and derivative, Gaussian kernels
//   Math2Cluster.h singular value decomposition and least squares, nearest
//                neighbours, cluster centres and hierarchical clustering
#pragma once

#include "kro/numerics/Statis.h"
#include "kro/runtime/Exception.h"

namespace kro::Math2 {

// Raised by the routines of the unit that have a unit-specific error.
class EKROMath2Error : public kro::Exception {
public:
    using kro::Exception::Exception;
};

// Fisher's class separation quotient is one routine, reached from both units.
using kro::Statis::CalcFishQ;

}  // namespace kro::Math2

#include "kro/numerics/Math2Cluster.h"
#include "kro/numerics/Math2Fit.h"
#include "kro/numerics/Math2Pca.h"
#include "kro/numerics/Math2Smooth.h"
