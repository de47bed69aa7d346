// AgglomClustering: hierarchical clustering by Lance-Williams updates.
//
// The merge rule scans every live pair for the smallest distance, which
// costs O(n^3). Here every live row caches its smallest distance to a later
// live row and the first row giving it; a step then scans only the cached
// minima, and after the merge a row searches again only when its partner was
// merged away or its distance to the merged cluster grew. The pairs, the
// updates and their order are those of the full scan, so the results are
// bit for bit the same (average, Ward and flexible linkage round differently
// in any other order). This file is built without fused multiply-adds, so
// the updates round as written.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "numerics/Matrix_kernels.h"

namespace kro::Math2 {

using kro::Matrix::TDistMode;
using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;

namespace {

// The distances as an n x n block: CalcDistMat's, with the Tanimoto
// similarity turned into a distance (two rows of zeros coincide).
bool Distances(const TMatrix& data, TDistMode mode, std::vector<double>& d) {
    const auto rows = static_cast<std::size_t>(data.GetNrOfRows());
    const auto m = static_cast<std::size_t>(data.GetNrOfColumns());
    d.resize(rows * rows);
    kro::matrix_detail::DistanceBlock(data.Data(), rows, m, mode, d.data());
    if (mode != kro::Matrix::dmJaccard) return true;
    std::vector<char> zero(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const double* a = data.Data() + i * m;
        double s = 0.0;
        for (std::size_t k = 0; k < m; ++k) s += a[k] * a[k];
        zero[i] = s == 0.0;
    }
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < rows; ++j)
            d[i * rows + j] = i == j || (zero[i] && zero[j]) ? 0.0 : 1.0 - d[i * rows + j];
    return true;
}

double Update(TClusterMethod method, double alpha, double dik, double djk, double dij, double ni,
              double nj, double nk) {
    switch (method) {
        case cmSingleLink:
            return std::min(dik, djk);
        case cmCompleteLink:
            return std::max(dik, djk);
        case cmWard:
            return ((nk + ni) * dik + (nk + nj) * djk - nk * dij) / (ni + nj + nk);
        case cmAvgLink:
            return (dik + djk) / 2;
        case cmFlexLink:
            return alpha * (dik + djk) + (1 - 2 * alpha) * dij;
    }
    return dik;
}

struct Merges {
    std::vector<std::int32_t> first, second;  // Tree(1, s), Tree(2, s)
    std::vector<double> height;
};

// The n - 1 merges over the distance block d (overwritten).
void Merge(std::vector<double>& d, std::size_t n, TClusterMethod method, double alpha,
           Merges& out) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> next(n), prev(n), nnIdx(n, kNone);
    std::vector<double> nnDist(n, 0.0), size(n, 1.0);
    std::vector<std::int32_t> id(n);
    for (std::size_t k = 0; k < n; ++k) {
        next[k] = k + 1 < n ? k + 1 : kNone;
        prev[k] = k > 0 ? k - 1 : kNone;
        id[k] = static_cast<std::int32_t>(k + 1);
    }
    std::size_t head = 0;
    // The smallest distance to a later live row, the first row giving it; a
    // NaN is never a minimum (the full scan never moves to one).
    auto search = [&](std::size_t k) {
        std::size_t best = kNone;
        double bestDist = 0.0;
        const double* row = d.data() + k * n;
        for (std::size_t j = next[k]; j != kNone; j = next[j]) {
            const double v = row[j];
            if (!std::isnan(v) && (best == kNone || v < bestDist)) {
                best = j;
                bestDist = v;
            }
        }
        nnIdx[k] = best;
        nnDist[k] = bestDist;
    };
    for (std::size_t k = 0; k < n; ++k) search(k);

    for (std::size_t s = 1; s < n; ++s) {
        kro::Math1::AdvanceProcStat();
        // The full scan starts from the first live pair (when that is NaN,
        // nothing ever replaces it).
        std::size_t i = head, j = next[head];
        double dist = d[i * n + j];
        for (std::size_t k = head; k != kNone; k = next[k]) {
            if (nnIdx[k] != kNone && nnDist[k] < dist) {
                dist = nnDist[k];
                i = k;
                j = nnIdx[k];
            }
        }
        const double dij = d[i * n + j];
        const double ni = size[i], nj = size[j];
        double* rowI = d.data() + i * n;
        double* rowJ = d.data() + j * n;
        for (std::size_t k = head; k != kNone; k = next[k]) {
            if (k == i || k == j) continue;
            const double v = Update(method, alpha, rowI[k], rowJ[k], dij, ni, nj, size[k]);
            rowJ[k] = v;
            d[k * n + j] = v;
        }
        out.first.push_back(id[i]);
        out.second.push_back(id[j]);
        out.height.push_back(dist);
        id[j] = static_cast<std::int32_t>(n + s);
        size[j] = nj + ni;
        id[i] = 0;
        size[i] = 0;
        // Unlink row i.
        if (prev[i] != kNone)
            next[prev[i]] = next[i];
        else
            head = next[i];
        if (next[i] != kNone) prev[next[i]] = prev[i];
        // Rows before j: their distance to j changed, and those whose partner
        // was i lost it.
        for (std::size_t k = head; k != kNone && k < j; k = next[k]) {
            const double v = d[k * n + j];
            if (nnIdx[k] == i) {
                search(k);
            } else if (nnIdx[k] == j) {
                if (std::isnan(v) || v > nnDist[k])
                    search(k);
                else
                    nnDist[k] = v;
            } else if (!std::isnan(v) &&
                       (nnIdx[k] == kNone || v < nnDist[k] || (v == nnDist[k] && j < nnIdx[k]))) {
                nnIdx[k] = j;
                nnDist[k] = v;
            }
        }
        search(j);
    }
}

// The leaf order of the dendrogram: the root's Tree(1) member, then its
// Tree(2) member; inside, each cluster lists its Tree(2) member first.
std::vector<std::int32_t> LeafOrder(const Merges& m, std::int32_t n) {
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<std::int32_t> stack{m.second.back(), m.first.back()};
    while (!stack.empty()) {
        const std::int32_t c = stack.back();
        stack.pop_back();
        if (c <= n) {
            order.push_back(c);
            continue;
        }
        const auto s = static_cast<std::size_t>(c - n - 1);
        stack.push_back(m.first[s]);
        stack.push_back(m.second[s]);
    }
    return order;
}

}  // namespace

std::int32_t AgglomClustering(const TMatrix* Data, TDistMode mode, TClusterMethod method,
                              double flexibility, TIntMatrix* Tree, TVector* MergeDist,
                              TVector* Position) {
    if (Data == nullptr || Tree == nullptr || MergeDist == nullptr || Position == nullptr)
        return -4;
    const std::int32_t n = Data->GetNrOfRows();
    if (n < 2) return -4;
    const double alpha = !(flexibility >= 0.5) ? 0.5 : std::min(flexibility, 1.0);
    const auto count = static_cast<std::size_t>(n);
    Merges merges;
    std::vector<double> position;
    try {
        std::vector<double> d;
        if (!Distances(*Data, mode, d)) return -3;
        for (const double v : d)
            if (!std::isfinite(v)) return -5;
        merges.first.reserve(count - 1);
        merges.second.reserve(count - 1);
        merges.height.reserve(count - 1);
        Merge(d, count, method, alpha, merges);
        position.assign(2 * count - 1, 0.0);
        const std::vector<std::int32_t> order = LeafOrder(merges, n);
        for (std::size_t k = 0; k < count; ++k)
            position[static_cast<std::size_t>(order[k] - 1)] = static_cast<double>(k + 1);
        for (std::size_t s = 0; s + 1 < count; ++s)
            position[count + s] = (position[static_cast<std::size_t>(merges.first[s] - 1)] +
                                   position[static_cast<std::size_t>(merges.second[s] - 1)]) /
                                  2;
        Tree->SparseToArray();
    } catch (const std::exception&) {
        return -3;
    }
    if ((Tree->GetNrOfColumns() != 3 || Tree->GetNrOfRows() != n - 1) && !Tree->Resize(3, n - 1))
        return -3;
    if (MergeDist->GetNrOfElements() != n - 1 && !MergeDist->Resize(n - 1)) return -3;
    if (Position->GetNrOfElements() != 2 * n - 1 && !Position->Resize(2 * n - 1)) return -3;
    std::int32_t* tree = Tree->Data();
    for (std::size_t s = 0; s + 1 < count; ++s) {
        tree[3 * s] = merges.first[s];
        tree[3 * s + 1] = merges.second[s];
        tree[3 * s + 2] = static_cast<std::int32_t>(count + s + 1);
    }
    std::copy(merges.height.begin(), merges.height.end(), MergeDist->Data());
    std::copy(position.begin(), position.end(), Position->Data());
    Tree->Changed();
    MergeDist->Changed();
    Position->Changed();
    return 0;
}

namespace {

// The merges of a Tree, checked: 3 x (n - 1), members 1..n + s - 1 each used
// once, Tree(3, s) = n + s.
bool ReadTree(const TIntMatrix* Tree, std::int32_t& n, std::vector<std::int32_t>& first,
              std::vector<std::int32_t>& second) {
    if (Tree == nullptr || Tree->GetNrOfColumns() != 3 || Tree->GetNrOfRows() < 1) return false;
    n = Tree->GetNrOfRows() + 1;
    std::vector<char> used(static_cast<std::size_t>(2 * n), 0);
    for (std::int32_t s = 1; s < n; ++s) {
        const std::int32_t a = Tree->GetVal(1, s), b = Tree->GetVal(2, s);
        if (Tree->GetVal(3, s) != n + s || a < 1 || b < 1 || a >= n + s || b >= n + s || a == b ||
            used[a] || used[b])
            return false;
        used[a] = used[b] = 1;
        first.push_back(a);
        second.push_back(b);
    }
    return true;
}

}  // namespace

bool TreeClusterSizes(const TIntMatrix* Tree, kro::Vector::TIntVector* Sizes) {
    std::int32_t n = 0;
    std::vector<std::int32_t> first, second;
    if (Sizes == nullptr || !ReadTree(Tree, n, first, second)) return false;
    std::vector<std::int32_t> size(static_cast<std::size_t>(2 * n), 1);
    for (std::int32_t s = 1; s < n; ++s) size[n + s] = size[first[s - 1]] + size[second[s - 1]];
    if (Sizes->GetNrOfElements() != n - 1 && !Sizes->Resize(n - 1)) return false;
    std::copy(size.begin() + n + 1, size.end(), Sizes->Data());
    Sizes->Changed();
    return true;
}

bool CutTree(const TIntMatrix* Tree, std::int32_t k, kro::Vector::TIntVector* Labels) {
    std::int32_t n = 0;
    std::vector<std::int32_t> first, second;
    if (Labels == nullptr || !ReadTree(Tree, n, first, second) || k < 1 || k > n) return false;
    // Union of the first n - k merges: each object's root cluster.
    std::vector<std::int32_t> parent(static_cast<std::size_t>(2 * n), 0);
    for (std::int32_t s = 1; s <= n - k; ++s) parent[first[s - 1]] = parent[second[s - 1]] = n + s;
    std::vector<std::int32_t> label(static_cast<std::size_t>(2 * n), 0);
    std::vector<std::int32_t> out(static_cast<std::size_t>(n));
    std::int32_t next = 0;
    for (std::int32_t o = 1; o <= n; ++o) {
        std::int32_t c = o;
        while (parent[c] != 0) c = parent[c];
        if (label[c] == 0) label[c] = ++next;
        out[o - 1] = label[c];
    }
    if (Labels->GetNrOfElements() != n && !Labels->Resize(n)) return false;
    std::copy(out.begin(), out.end(), Labels->Data());
    Labels->Changed();
    return true;
}

}  // namespace kro::Math2
