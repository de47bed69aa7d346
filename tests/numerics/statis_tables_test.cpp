// The distributions of Statis against tables computed with scipy
// (tests/numerics/data/make_statis_tables.py): densities, distribution
// functions and quantiles for p from 1e-12 to 1 - 1e-12 and df 1..1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kro/numerics/Statis.h"
#include "ref_table.h"

namespace S = kro::Statis;

namespace {

// One distribution under test: the table key, the count of leading integer df columns in each row,
// and three callables that take those dfs plus x (pdf, cdf) or p (ppf).
struct Dist {
    std::string name;
    std::size_t dfs;  // number of df columns before p
    // Adds an absolute 2e-8 to the quantile tolerance, since for norm and t the quantile at p =
    // 0.5 is 0 and the relative bound 1e-7 * |x| would shrink to nothing there.
    bool symmetric;   // quantiles near 0 are compared absolutely
    std::function<double(const std::vector<std::int32_t>&, double)> pdf, cdf, ppf;
};

// Each name must be a key in distributions.txt; norm ignores the df vector, t and chi2 read d[0],
// and F passes d[0] then d[1] as numerator and denominator df.
std::vector<Dist> Distributions() {
    using V = const std::vector<std::int32_t>&;
    return {
        {"norm", 0, true, [](V, double x) { return S::nDistriDensity(x); },
         [](V, double x) { return S::nDistriIntegral(x); },
         [](V, double p) { return S::nDistriQuantile(p); }},
        {"t", 1, true, [](V d, double x) { return S::tDistriDensity(x, d[0]); },
         [](V d, double x) { return S::tDistriIntegral(x, d[0]); },
         [](V d, double p) { return S::tDistriQuantile(p, d[0]); }},
        {"chi2", 1, false, [](V d, double x) { return S::Chi2DistriDensity(x, d[0]); },
         [](V d, double x) { return S::chi2DistriIntegral(x, d[0]); },
         [](V d, double p) { return S::chi2DistriQuantile(p, d[0]); }},
        {"f", 2, false, [](V d, double x) { return S::FDistriDensity(x, d[0], d[1]); },
         [](V d, double x) { return S::FDistriIntegral(x, d[0], d[1]); },
         [](V d, double p) { return S::FDistriQuantile(p, d[0], d[1]); }},
    };
}

}  // namespace

// Each table row holds the dfs, then p, the quantile x, pdf(x) and cdf(x); an "f" row, for
// instance, reads df1, df2, p, x, pdf, cdf.
TEST(StatisTables, DensitiesIntegralsAndQuantilesMatchScipy) {
    const auto ref = kro_test::ReadRefTable("distributions.txt");
    ASSERT_FALSE(ref.empty());
    for (const Dist& dist : Distributions()) {
        // Checked first so that ref.at below finds the key instead of throwing out of the test.
        ASSERT_EQ(ref.count(dist.name), 1u) << dist.name;
        for (const auto& row : ref.at(dist.name)) {
            std::vector<std::int32_t> df;
            // df values are stored as doubles in the file and truncated to int32 here.
            for (std::size_t i = 0; i < dist.dfs; ++i)
                df.push_back(static_cast<std::int32_t>(row[i]));
            const double p = row[dist.dfs], x = row[dist.dfs + 1];
            const double pdf = row[dist.dfs + 2], cdf = row[dist.dfs + 3];
            std::string where = dist.name;
            for (std::int32_t d : df) where += " " + std::to_string(d);
            // The trace names the distribution and its dfs, e.g. "f 3 10 p=0.950000", so a failing
            // row can be found in the table.
            SCOPED_TRACE(where + " p=" + std::to_string(p));
            // Densities: the Part states no accuracy; the six-term LnGamma
            // is good to about 2e-10.
            EXPECT_NEAR(dist.pdf(df, x), pdf, 1e-9 * pdf);
            // Distribution functions to 1e-8 of the tail they lie in.
            EXPECT_NEAR(dist.cdf(df, x), cdf, 1e-8 * std::min(cdf, 1 - cdf) + 4e-16);
            // Quantiles to 1e-7 relative.
            EXPECT_NEAR(dist.ppf(df, p), x, 1e-7 * std::fabs(x) + (dist.symmetric ? 2e-8 : 0.0));
        }
    }
    // Far out in the normal tails.
    for (const auto& row : ref.at("normx")) {
        // normx rows hold x, the density and the distribution function; the density is held to
        // 1e-12 relative, tighter than the 1e-9 used for the table rows above.
        SCOPED_TRACE(row[0]);
        EXPECT_NEAR(S::nDistriDensity(row[0]), row[1], 1e-12 * row[1]);
        EXPECT_NEAR(S::nDistriIntegral(row[0]), row[2],
                    1e-8 * std::min(row[2], 1 - row[2]) + 4e-16);
    }
}

// special.txt holds three sections: betainc rows as x, a, b, value; gammainc rows as a, x, value;
// gammaln rows as x, value.
TEST(StatisTables, SpecialFunctionsMatchScipy) {
    const auto ref = kro_test::ReadRefTable("special.txt");
    ASSERT_FALSE(ref.empty());
    for (const auto& row : ref.at("betainc")) {
        SCOPED_TRACE("betainc x=" + std::to_string(row[0]) + " a=" + std::to_string(row[1]) +
                     " b=" + std::to_string(row[2]));
        EXPECT_NEAR(S::IncompleteBeta(row[0], row[1], row[2]), row[3],
                    1e-8 * std::min(row[3], 1 - row[3]) + 4e-16);
    }
    // IncompleteGamma takes a before x, the same order as the table columns.
    for (const auto& row : ref.at("gammainc")) {
        SCOPED_TRACE("gammainc a=" + std::to_string(row[0]) + " x=" + std::to_string(row[1]));
        EXPECT_NEAR(S::IncompleteGamma(row[0], row[1]), row[2],
                    1e-8 * std::min(row[2], 1 - row[2]) + 4e-16);
    }
    for (const auto& row : ref.at("gammaln")) {
        SCOPED_TRACE("gammaln " + std::to_string(row[0]));
        // The bound is 2e-10 relative to |lnΓ| but never below 2e-10 absolute, so near the zeros
        // of lnΓ at 1 and 2 it does not collapse to zero.
        EXPECT_NEAR(S::LnGamma(row[0]), row[1], 2e-10 * std::max(1.0, std::fabs(row[1])));
    }
}
