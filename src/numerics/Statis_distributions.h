// Both tails of each distribution of Statis, for its quantile searches.
#pragma once

#include "numerics/Statis_special.h"

namespace kro::statis_detail {

Tails NormalTails(double x);
Tails StudentTails(double x, double df);  // df > 0
Tails Chi2Tails(double x, double df);     // df > 0
Tails FTails(double x, double df1, double df2);

}  // namespace kro::statis_detail
