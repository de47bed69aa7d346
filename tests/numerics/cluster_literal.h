// The clustering rule written out literally, O(n^3): the oracle the fast
// AgglomClustering must match bit for bit. Every step scans all live pairs
// i < j from the first one, replacing only on a strictly smaller distance,
// then updates the whole column j from the distances before the step; the
// leaf order is found by the repeated in-place expansion passes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kro/numerics/Math2.h"

namespace cluster_test {

// LiteralClustering turns the rows of data into a distance matrix and, for Jaccard, into one minus
// the computed value. It refuses a table with a non-finite entry, then performs n - 1 merges of
// the closest live pair, rewriting the merged cluster's distances with the chosen method's rule.
// It places the leaves by expanding the root's children and averages the children's places for
// each internal node. Clustering holds the result: code is 0 on success, -4 for fewer than two
// rows and -5 for a non-finite distance. tree holds one row per merge as {first id, second id, new
// id n + s}. mergeDist holds the distance of each merge, and position holds one place per node id,
// leaves first.
struct Clustering {
    std::int32_t code = 0;
    std::vector<std::array<std::int32_t, 3>> tree;
    std::vector<double> mergeDist;
    std::vector<double> position;
};

inline Clustering LiteralClustering(const kro::Matrix::TMatrix& data, kro::Matrix::TDistMode mode,
                                    kro::Math2::TClusterMethod method, double flexibility) {
    using namespace kro::Math2;
    Clustering out;
    const std::int32_t n = data.GetNrOfRows();
    if (n < 2) {
        out.code = -4;
        return out;
    }
    double alpha = flexibility;
    // A NaN flexibility also fails the comparison and becomes 0.5, so alpha always ends in [0.5,
    // 1]; for example, 0.3 becomes 0.5 and 1.7 becomes 1.0.
    if (!(alpha >= 0.5)) alpha = 0.5;
    if (alpha >= 1.0) alpha = 1.0;
    kro::Matrix::TMatrix D(n, n);
    data.CalcDistMat(mode, &D);
    if (mode == kro::Matrix::dmJaccard) {
        auto allZero = [&](std::int32_t r) {
            for (std::int32_t c = 1; c <= data.GetNrOfColumns(); ++c)
                if (data.GetVal(c, r) != 0) return false;
            return true;
        };
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t j = 1; j <= n; ++j)
                D.SetVal(i, j, i == j || (allZero(i) && allZero(j)) ? 0.0 : 1.0 - D.GetVal(i, j));
    }
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = 1; j <= n; ++j)
            if (!std::isfinite(D.GetVal(i, j))) {
                out.code = -5;
                return out;
            }
    // id[k] is the node id held in slot k, or 0 once the slot has been merged away; size[k] is its
    // leaf count, and slot 0 is unused.
    std::vector<std::int32_t> id(static_cast<std::size_t>(n) + 1);
    std::vector<double> size(static_cast<std::size_t>(n) + 1, 1.0);
    for (std::int32_t k = 1; k <= n; ++k) id[k] = k;
    for (std::int32_t s = 1; s <= n - 1; ++s) {
        std::int32_t bi = 0, bj = 0;
        double best = 0;
        for (std::int32_t i = 1; i <= n - 1; ++i) {
            if (id[i] == 0) continue;
            for (std::int32_t j = i + 1; j <= n; ++j) {
                if (id[j] == 0) continue;
                // The first live pair is taken unconditionally; later pairs replace it only when
                // strictly closer, so ties go to the lowest i, then the lowest j.
                if (bi == 0 || D.GetVal(i, j) < best) {
                    best = D.GetVal(i, j);
                    bi = i;
                    bj = j;
                }
            }
        }
        const std::int32_t i = bi, j = bj;
        const double dij = D.GetVal(i, j);
        const double ni = size[i], nj = size[j];
        // Every slot k is rewritten, dead ones and i and j included; the scan later skips dead
        // slots and never reads the diagonal.
        for (std::int32_t k = 1; k <= n; ++k) {
            const double dik = D.GetVal(i, k), djk = D.GetVal(j, k), nk = size[k];
            double v = 0;
            switch (method) {
                case cmSingleLink:
                    v = std::min(dik, djk);
                    break;
                case cmCompleteLink:
                    v = std::max(dik, djk);
                    break;
                case cmWard:
                    v = ((nk + ni) * dik + (nk + nj) * djk - nk * dij) / (ni + nj + nk);
                    break;
                case cmAvgLink:
                    v = (dik + djk) / 2;
                    break;
                case cmFlexLink:
                    // With alpha 0.5 the dij term vanishes and this equals the average link; with
                    // alpha 1 it becomes dik + djk - dij.
                    v = alpha * (dik + djk) + (1 - 2 * alpha) * dij;
                    break;
            }
            D.SetVal(k, j, v);
            D.SetVal(j, k, v);
        }
        out.tree.push_back({id[i], id[j], n + s});
        out.mergeDist.push_back(best);
        // The merged cluster lives on in slot j under the new id n + s, while slot i is retired.
        id[j] = n + s;
        size[j] = size[j] + size[i];
        id[i] = 0;
        size[i] = 0;
    }
    // Leaf order by expansion passes over a list of n places.
    std::vector<std::int32_t> list(static_cast<std::size_t>(n) + 2, 0);
    list[1] = out.tree[n - 2][0];
    list[2] = out.tree[n - 2][1];
    bool changed = true;
    while (changed) {
        changed = false;
        // A pass replaces each internal id at place p with its two children, second child first,
        // after shifting the later places right by one. For n = 3 with slots 1 and 2 merged first,
        // the tree is {1,2,4},{4,3,5}. The list goes from 4,3 to 2,1,3, so leaves 2, 1 and 3 get
        // places 1, 2 and 3. Node 4 then gets (2 + 1) / 2 = 1.5, and node 5 gets (1.5 + 3) / 2 =
        // 2.25.
        for (std::int32_t p = 1; p <= n - 1; ++p) {
            const std::int32_t c = list[p];
            if (c <= n) continue;
            for (std::int32_t q = n; q > p + 1; --q) list[q] = list[q - 1];
            list[p + 1] = out.tree[c - n - 1][0];
            list[p] = out.tree[c - n - 1][1];
            changed = true;
        }
    }
    out.position.assign(static_cast<std::size_t>(2 * n - 1), 0.0);
    for (std::int32_t k = 1; k <= n; ++k) out.position[list[k] - 1] = k;
    for (std::int32_t s = 1; s <= n - 1; ++s)
        out.position[n + s - 1] =
            (out.position[out.tree[s - 1][0] - 1] + out.position[out.tree[s - 1][1] - 1]) / 2;
    return out;
}

}  // namespace cluster_test
