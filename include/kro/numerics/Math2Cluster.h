// Math2 (decomposition, regression, neighbours and clustering): the singular
// value decomposition and the least-squares solver built on it, multiple
// linear regression, mean distances to the nearest neighbours, the nearest
// neighbours of a target, reduction of a set of objects to a number of
// centres, and agglomerative hierarchical clustering with five linkage
// methods.
//
// Objects are the rows of a data matrix and variables its columns; positions
// are 1-based. None of the routines resizes its arguments except
// AgglomClustering, which sizes its three results.
#pragma once

#include <cstdint>

#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"

namespace kro::Matrix {
class TIntMatrix;
}

namespace kro::Math2 {

// The linkage rules of AgglomClustering.
enum TClusterMethod : std::uint8_t {
    cmSingleLink,    // min(d_ik, d_jk)
    cmCompleteLink,  // max(d_ik, d_jk)
    cmWard,          // ((n_k + n_i) d_ik + (n_k + n_j) d_jk - n_k d_ij) / (n_i + n_j + n_k)
    cmAvgLink,       // (d_ik + d_jk) / 2, unweighted by size (WPGMA)
    cmFlexLink       // alpha (d_ik + d_jk) + (1 - 2 alpha) d_ij
};

// ---- singular value decomposition and least squares --------------------------

// A = U diag(W) V^T by Householder bidiagonalisation and implicitly shifted
// QR sweeps (Golub-Reinsch). A (m rows, n columns, m >= n) is overwritten by
// U; W receives the n singular values, not sorted and never negative (a
// negative value is negated together with its column of V); V receives the
// n x n matrix V itself, not its transpose. Math1::ProcStat advances once per
// pass of each of the four stages (4n in all) without calling
// MathFeedBackProc.
// False, with every argument unchanged, when a matrix or vector is missing,
// m < n (append rows of zeros to decompose a wide matrix), V is not n x n, W
// does not hold n elements or A holds a NaN or an infinity. False, with the
// results written all the same, when a singular value has not converged
// within 29 sweeps. Each result fires Changed once.
bool SingValDecomp(kro::Matrix::TMatrix* A, kro::Matrix::TMatrix* V, kro::Vector::TVector* W);

// Puts the singular values of a decomposition in descending order, moving the
// columns of U and V along, so that U diag(W) V^T is unchanged; equal values
// keep their order. U may be null (only V is reordered). False, with nothing
// changed, when V or W is missing or the sizes do not fit (U and V of n
// columns, V n x n, W n elements).
bool SortSingVals(kro::Matrix::TMatrix* U, kro::Matrix::TMatrix* V, kro::Vector::TVector* W);

// Solves A X = B with the factors of SingValDecomp (U m x n, V n x n, W n):
// X = V diag(1/W) U^T B, where a W(j) of 0 contributes nothing (so zeroing
// small singular values beforehand gives the minimum-norm least-squares
// solution). With StdDev given, StdDev(i) = sqrt(sum_j V(j, i)^2 / W(j)^2)
// over the W(j) that are not 0: the standard error of X(i) for unit variance
// of B. False, with X and StdDev unchanged, when U, V, W, X or B is missing or
// the sizes do not fit (V n x n, W, X and StdDev n, B m elements). X may be B.
bool SingValEquSolve(const kro::Matrix::TMatrix* U, const kro::Matrix::TMatrix* V,
                     const kro::Vector::TVector* W, kro::Vector::TVector* StdDev,
                     kro::Vector::TVector* X, const kro::Vector::TVector* B);

// Least-squares fit of B by the columns of A (no intercept: add a column of
// ones for one): SingValDecomp of A (A is overwritten by U), singular values
// below 1E-8 times the largest set to 0, then SingValEquSolve. StdDev may be
// null. False, with X and StdDev unchanged, when the sizes do not fit (B m,
// X n elements) or the decomposition fails; A keeps its values unless the
// decomposition ran.
bool MultiLinReg(kro::Matrix::TMatrix* A, const kro::Vector::TVector* B, kro::Vector::TVector* X,
                 kro::Vector::TVector* StdDev);
// The same, also giving the rank (the singular values kept) and the residual
// sum of squares |B - A X|^2 of the original A; rank and rss are unchanged
// when the result is false.
bool MultiLinReg(kro::Matrix::TMatrix* A, const kro::Vector::TVector* B, kro::Vector::TVector* X,
                 kro::Vector::TVector* StdDev, std::int32_t& rank, double& rss);

// ---- nearest neighbours and centres -----------------------------------------

// The longest neighbour list the searches keep.
inline constexpr std::int32_t kMaxNeighbors = 50;

// For every object i of the rows first..last (each clamped into the data and
// the two ordered), the mean Euclidean distance (over all columns) to its K
// nearest objects among those rows, itself included at distance 0, goes to
// MeanDist(i) (through SetVal: positions beyond MeanDist are dropped). K is
// clamped into 1..50 and to the number of rows, so K = 1 gives 0 for every
// object. The K distances are summed in ascending order. A distance that is
// not a number is never listed. Nothing happens for a missing argument.
void MeanDistanceKNN(const kro::Matrix::TMatrix* Data, std::int32_t K, std::int32_t first,
                     std::int32_t last, kro::Vector::TVector* MeanDist);

// The K objects of the rows first..last (clamped and ordered) nearest to
// Target, by the Euclidean distance over Data's columns (Target elements
// beyond its count read as 0): Result(1, k) receives the row number and
// Result(2, k) the distance of the k-th nearest, for k = 1..K, through
// SetVal (Result is not resized). Of two rows at the same distance the later
// one comes first. K is limited to 50 and to the number of rows; K <= 0
// writes nothing, as does a missing argument.
void FindNearestNeighbors(std::int32_t K, const kro::Matrix::TMatrix* Data, std::int32_t first,
                          std::int32_t last, const kro::Vector::TVector* Target,
                          kro::Matrix::TMatrix* Result);

// Reduces the objects of the rows first..last (clamped and ordered) to k
// centres: while more than k remain, the pair with the smallest squared
// Euclidean distance (the first in row order on ties) is replaced by its
// weighted centroid, and the last remaining object moves into the freed
// place; Math1::ProcStat advances (and MathFeedBackProc is called) once per
// merge. k is clamped into 1..the number of rows. The work runs on a copy:
// Data is never changed. Centers(c, r) receives column c of centre r for
// r = 1..k and every column of Centers (columns beyond the data give 0),
// through SetVal. MeanDist receives the mean over the centres of the
// Euclidean distance to the nearest other centre (0 for one centre). Nothing
// happens when Data is missing; Centers may be null.
void FindCenters(const kro::Matrix::TMatrix* Data, std::int32_t first, std::int32_t last,
                 std::int32_t k, kro::Matrix::TMatrix* Centers, double& MeanDist);

// ---- hierarchical clustering ------------------------------------------------

// Agglomerative clustering of the n rows of Data. Distances are those of
// Data.CalcDistMat(mode), except that dmJaccard uses 1 - Tanimoto similarity
// (two all-zero rows at 0). Each of the n - 1 steps merges the pair of live
// clusters i < j with the smallest distance (ties to the smallest i, then j;
// a cluster lives in the row of its highest-numbered object) and replaces the
// distances to the merged cluster by the method's Lance-Williams update,
// rounded as written. Step s fills Tree(1, s) and Tree(2, s) with the two
// cluster numbers (objects are 1..n, the cluster of step s is n + s, which
// goes to Tree(3, s)), MergeDist(s) with the distance, and advances
// Math1::ProcStat (calling MathFeedBackProc). Position(c), for objects and
// clusters 1..2n - 1, is the place of an object in the leaf order of the
// dendrogram and the mean of its two members' positions for a cluster, so
// (Position, MergeDist) are the dendrogram's coordinates. The leaf order
// lists the leaves of the last merge's Tree(1) member, then its Tree(2)
// member; every other cluster lists its Tree(2) member's leaves first.
// flexibility (cmFlexLink only) is clamped into 0.5..1 (NaN is 0.5). Tree
// becomes dense 3 x (n - 1), MergeDist n - 1 and Position 2n - 1 elements;
// each fires Changed when it has been written.
// The result is 0; with every argument untouched -3 when memory runs out, -4
// for a missing argument or fewer than two rows, -5 when a distance is not
// finite. The work takes O(n^2) memory; it runs in O(n^2) time for the usual
// data (rows whose nearest partner was merged away are searched again).
std::int32_t AgglomClustering(const kro::Matrix::TMatrix* Data, kro::Matrix::TDistMode mode,
                              TClusterMethod method, double flexibility,
                              kro::Matrix::TIntMatrix* Tree, kro::Vector::TVector* MergeDist,
                              kro::Vector::TVector* Position);

// The sizes (object counts) of the clusters n + 1..2n - 1 of a Tree of
// AgglomClustering into Sizes, resized to n - 1 elements. False, Sizes
// unchanged, for a missing argument or a Tree that is not 3 x (n - 1) with
// members numbered below their cluster.
bool TreeClusterSizes(const kro::Matrix::TIntMatrix* Tree, kro::Vector::TIntVector* Sizes);

// The labels 1..k of the n objects once the first n - k merges of Tree are
// made, into Labels (resized to n): clusters are numbered in the order of
// their lowest-numbered object, so object 1 has label 1. False, Labels
// unchanged, for k outside 1..n or a Tree as TreeClusterSizes refuses.
bool CutTree(const kro::Matrix::TIntMatrix* Tree, std::int32_t k, kro::Vector::TIntVector* Labels);

}  // namespace kro::Math2
