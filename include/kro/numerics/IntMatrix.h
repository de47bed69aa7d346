// Matrix (integers): TIntMatrix, a matrix of 32-bit integers held either as a
// dense array or as a sparse list of (column, row, value) triplets.
//
// Positions are 1-based, column first. Integer arithmetic wraps like 32-bit
// integers (as TIntVector's does); statistics are taken in double precision.
//
// In sparse mode every reading operation sees the equivalent dense matrix
// (the one SparseToArray would make); the operations that change the matrix,
// other than SetVal, raise EKROMatrixError "operation needs a dense matrix",
// and LoadFromFile and LoadFromStream give false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"
#include "kro/runtime/Streams.h"
#include "kro/runtime/System.h"

namespace kro::Matrix {

class TIntMatrix : public kro::platform::TObject {
public:
    // A dense matrix of zeros. Either dimension below 1 raises "array
    // dimensions zero or negative"; too large for memory "not enough memory on
    // heap".
    TIntMatrix(std::int32_t columns, std::int32_t rows);
    // A sparse matrix without triplets and 0 x 0, growing by max(delta, 1)
    // triplets at a time; "not enough memory on heap" when even the first
    // step cannot be had.
    explicit TIntMatrix(std::int32_t delta);
    ~TIntMatrix() override;
    TIntMatrix(const TIntMatrix&) = delete;
    TIntMatrix& operator=(const TIntMatrix&) = delete;

    std::int32_t GetNrOfColumns() const { return cols_; }
    std::int32_t GetNrOfRows() const { return rows_; }
    std::int32_t NrOfColumns() const { return cols_; }
    std::int32_t NrOfRows() const { return rows_; }

    // ---- sparse mode ----
    bool IsSparse() const { return sparse_; }
    // The number of stored triplets, the slots allocated for them (growing by
    // the step) and the step; 0 in dense mode.
    std::int32_t GetNrOfTriplets() const;
    std::int32_t GetCapacity() const { return sparse_ ? capacity_ : 0; }
    std::int32_t GetDelta() const { return sparse_ ? delta_ : 0; }
    // The lowest and highest column and row holding a triplet (2147483647, 1,
    // 2147483647, 1 while there is none).
    void GetSparseBounds(std::int32_t& lowColumn, std::int32_t& highColumn, std::int32_t& lowRow,
                         std::int32_t& highRow) const;
    // Triplet t (1-based, in column and then row order); false outside.
    bool GetTriplet(std::int32_t t, std::int32_t& column, std::int32_t& row,
                    std::int32_t& value) const;
    // Dense to sparse: a triplet for every element that is not 0, taken column
    // by column, growing by max(delta, 1); the dimensions stay. Nothing when
    // already sparse; "not enough memory on heap" leaves the matrix dense.
    void ArrayToSparse(std::int32_t delta);
    // Sparse to dense: highest column x highest row (1 x 1 without triplets).
    // Nothing when already dense; "not enough memory on heap" leaves the
    // matrix sparse.
    void SparseToArray();

    // ---- elements ----
    // The element, 0 outside the matrix (and, when sparse, where no triplet
    // is stored).
    std::int32_t GetVal(std::int32_t column, std::int32_t row) const;
    // Dense: stores inside the matrix and fires Changed; outside is ignored.
    // Sparse: overwrites the triplet at (column, row), also with 0 (triplets
    // are never removed), or inserts one, widening the dimensions to the
    // highest column and row; positions below 1 are ignored.
    void SetVal(std::int32_t column, std::int32_t row, std::int32_t value);
    std::int32_t Elem(std::int32_t column, std::int32_t row) const { return GetVal(column, row); }
    // The dense elements row after row, as TMatrix::Data; null when sparse.
    std::int32_t* Data() { return sparse_ ? nullptr : dense_.data(); }
    const std::int32_t* Data() const { return sparse_ ? nullptr : dense_.data(); }

    virtual void Changed();
    virtual void SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last);

    // ---- the TMatrix operations on integers (see Matrix.h) ----
    bool Resize(std::int32_t columns, std::int32_t rows);
    bool Transpose();
    void Fill(std::int32_t x);
    void SMult(std::int32_t x);
    bool Add(const TIntMatrix* B);
    bool Subtract(const TIntMatrix* B);
    // C := self x B, wrapping; C must be dense (it may be self or B).
    bool Multiply(const TIntMatrix* B, TIntMatrix* C) const;
    std::int32_t Trace() const;
    void Clone(const TIntMatrix* source);
    void CopyFrom(const TIntMatrix* source, std::int32_t srcLowColumn, std::int32_t srcLowRow,
                  std::int32_t srcHighColumn, std::int32_t srcHighRow, std::int32_t dstColumn,
                  std::int32_t dstRow);
    void CopyRowToVec(kro::Vector::TIntVector* vec, std::int32_t row, std::int32_t lowColumn,
                      std::int32_t highColumn) const;
    void CopyColToVec(kro::Vector::TIntVector* vec, std::int32_t column, std::int32_t lowRow,
                      std::int32_t highRow) const;

    // Statistics over a rectangle (bounds clamped and ordered). MinMax gives
    // elements of the rectangle; Sum wraps.
    void MinMax(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                std::int32_t highRow, std::int32_t& min, std::int32_t& max) const;
    std::int32_t Sum(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                     std::int32_t highRow) const;
    void MeanVar(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                 std::int32_t highRow, double& mean, double& variance) const;
    void SkewKurt(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                  std::int32_t highRow, double& skewness, double& kurtosis) const;
    bool Quartiles(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                   std::int32_t highRow, double& q1, double& q2, double& q3) const;
    void SortRows(std::int32_t keyColumn, bool ascending, std::int32_t lowColumn,
                  std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow);
    void SortCols(std::int32_t keyRow, bool ascending, std::int32_t lowColumn, std::int32_t lowRow,
                  std::int32_t highColumn, std::int32_t highRow);

    // ---- files (see Matrix.h for the text file and the stream) ----
    // Values are plain decimal integers in the text file and 32-bit
    // little-endian integers in the stream. A sparse matrix stores its dense
    // equivalent; loading into a sparse matrix gives false.
    bool StoreOnFile(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                     std::int32_t highRow, const std::string& fileName) const;
    bool LoadFromFile(const std::string& fileName, bool adjustSize);
    // Numbers as 32-bit little-endian integers. The first form creates a
    // memory stream when the pointer holds none.
    bool SaveToStream(std::unique_ptr<kro::platform::TStream>& stream, std::int32_t lowColumn,
                      std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) const;
    bool SaveToStream(kro::platform::TStream* stream, std::int32_t lowColumn, std::int32_t lowRow,
                      std::int32_t highColumn, std::int32_t highRow) const;
    bool LoadFromStream(kro::platform::TStream* stream, bool adjustSize);
    // The sparse text file: a header of the triplet count and the bounds,
    // then "[column,row]=value" per triplet. A dense matrix writes the single
    // line "this matrix is not a sparse matrix" and gives false; false also
    // when the file cannot be written.
    bool StoreSparseMat(const std::string& fileName) const;
    // Reads a sparse text file into the matrix in its current mode (nothing is
    // cleared first). True only when the count in the header matched the
    // triplet lines and every line was good: "[column,row]=value" with
    // positions of at least 1 and 32-bit integers, each stored (a dense
    // matrix too small for a triplet makes the file bad).
    bool LoadSparseMat(const std::string& fileName);

    kro::platform::TNotifyEvent OnChange;
    kro::Math1::TSortExchgEvent OnSortExchange;

private:
    struct Triplet {
        std::int32_t column, row, value;
    };
    friend struct IntMatrixAccess;

    // Throws "operation needs a dense matrix" in sparse mode.
    void NeedDense() const;
    // The dense equivalent of a sparse matrix (itself when dense).
    const TIntMatrix& Dense(std::unique_ptr<TIntMatrix>& keep) const;
    std::int32_t& At(std::int32_t column, std::int32_t row) {
        return dense_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
                      static_cast<std::size_t>(column - 1)];
    }
    std::int32_t At(std::int32_t column, std::int32_t row) const {
        return dense_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
                      static_cast<std::size_t>(column - 1)];
    }

    std::int32_t cols_ = 0;
    std::int32_t rows_ = 0;
    bool sparse_ = false;
    std::int32_t capacity_ = 0;
    std::int32_t delta_ = 1;
    std::int32_t lowCol_ = 2147483647, highCol_ = 1, lowRow_ = 2147483647, highRow_ = 1;
    std::vector<Triplet> triplets_;
    std::vector<std::int32_t> dense_;
};

}  // namespace kro::Matrix
