// Matrix: dense two-dimensional arrays of doubles with arithmetic,
// determinant, LU factors, inversion, standardisation, sorting with exchange
// notification, statistics over rectangles, histograms and distance matrices.
// Positions are 1-based and every accessor takes the column first and the row
// second. Reads outside the matrix give 0 and writes outside it are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Vector.h"
#include "kro/runtime/Exception.h"
#include "kro/runtime/Streams.h"
#include "kro/runtime/System.h"

namespace kro::Matrix {

// Raised by the constructor: "array dimensions zero or negative" or
// "not enough memory on heap".
class EKROMatrixError : public kro::Exception {
public:
    using kro::Exception::Exception;
};

// How CalcDistMat compares two rows.
enum TDistMode : std::uint8_t {
    dmJaccard,    // Tanimoto similarity s_ij / (s_ii + s_jj - s_ij), s_ab = sum x_a x_b
    dmManhattan,  // sum |x_i - x_j|
    dmEuclid,     // sqrt(sum (x_i - x_j)^2)
    dmEuclidSqr   // sum (x_i - x_j)^2
};

class TMatrix : public kro::platform::TObject {
public:
    // Either dimension below 1 raises "array dimensions zero or negative"; a
    // matrix too large for memory raises "not enough memory on heap".
    TMatrix(std::int32_t columns, std::int32_t rows);
    ~TMatrix() override;
    TMatrix(const TMatrix&) = delete;
    TMatrix& operator=(const TMatrix&) = delete;

    std::int32_t GetNrOfColumns() const { return cols_; }
    std::int32_t GetNrOfRows() const { return rows_; }
    std::int32_t NrOfColumns() const { return cols_; }
    std::int32_t NrOfRows() const { return rows_; }

    // Text layout used by the matrix writers: index 1 is the field width
    // (default 15), any other index the number of decimals (default -1,
    // exponent notation). Values are clamped into -1..25.
    std::int32_t GetFPrecis(std::int32_t index) const;
    void SetFPrecis(std::int32_t index, std::int32_t value);

    double GetVal(std::int32_t column, std::int32_t row) const;
    // Stores x and fires Changed; ignored outside the matrix.
    void SetVal(std::int32_t column, std::int32_t row, double x);
    double Elem(std::int32_t column, std::int32_t row) const { return GetVal(column, row); }

    // The elements row after row: (column c, row r) at (r - 1) * NrOfColumns
    // + (c - 1). Writes through it do not notify; call Changed afterwards.
    double* Data() { return data_.data(); }
    const double* Data() const { return data_.data(); }

    virtual void Changed();
    virtual void SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last);

    // Keeps the overlapping top-left block, zeroes the rest. False for a
    // dimension below 1 (without notification) or when memory runs out (the
    // matrix is then unchanged, but Changed still fires). The same size
    // returns true without notification.
    bool Resize(std::int32_t columns, std::int32_t rows);

    void Fill(double x);
    void SMult(double x);
    // Element-wise self +- B; false (nothing changed) for a missing B or
    // different dimensions.
    bool Add(const TMatrix* B);
    bool Subtract(const TMatrix* B);
    // C := self x B. C must already have B's columns and self's rows and self's
    // columns must equal B's rows, else false. C may be self or B. C fires
    // Changed once per element written, then self once. When memory runs out
    // the result is false and C is unchanged.
    bool Multiply(const TMatrix* B, TMatrix* C);
    // Exchanges rows and columns in place; false only when memory runs out.
    bool Transpose();
    // Sum of the diagonal of a square matrix, 0 otherwise.
    double Trace() const;
    // The determinant by LU factors with row exchanges (partial pivoting): 0
    // exactly for a singular matrix, and for a matrix that is not square.
    double Determinant() const;
    // Doolittle factors without pivoting: self = L x U with L unit lower and U
    // upper triangular; L and U are resized to n x n and written element by
    // element (each write fires Changed). False with L and U untouched when
    // self is not square, L or U is missing, they are the same matrix or
    // self(1, 1) is 0. False with L zeroed and U holding the partial
    // factorisation when a later zero pivot is met. L or U may be self.
    bool LUdecomposition(TMatrix* L, TMatrix* U) const;
    // Inverts in place by LU factors with scaled partial pivoting. False for a
    // matrix that is not square, has a row of zeros or meets a pivot of at most
    // 1E-10 in magnitude, or when memory runs out; the matrix is then
    // unchanged.
    bool Invert();

    // Resizes to the source and copies every element through SetVal (one
    // Changed per element, also when the source is this matrix); nothing for a
    // missing source.
    void Clone(const TMatrix* source);
    // Copies the source rectangle (bounds clamped into the source and ordered)
    // so that its low corner lands at (dstColumn, dstRow); positions outside
    // self are dropped. The source may be self, with overlapping rectangles.
    // When memory for taking the rectangle aside runs out nothing is copied.
    void CopyFrom(const TMatrix* source, std::int32_t srcLowColumn, std::int32_t srcLowRow,
                  std::int32_t srcHighColumn, std::int32_t srcHighRow, std::int32_t dstColumn,
                  std::int32_t dstRow);
    // Copies vector elements low..high (clamped, ordered) down the column
    // dstColumn from dstRow on.
    void CopyFromVec(const kro::Vector::TVector* vec, std::int32_t low, std::int32_t high,
                     std::int32_t dstColumn, std::int32_t dstRow);
    // Zero-fills the vector and copies the row's columns low..high (clamped,
    // ordered, shortened to the vector) into its elements from 1 on.
    void CopyRowToVec(kro::Vector::TVector* vec, std::int32_t row, std::int32_t lowColumn,
                      std::int32_t highColumn) const;
    void CopyColToVec(kro::Vector::TVector* vec, std::int32_t column, std::int32_t lowRow,
                      std::int32_t highRow) const;

    // Statistics over a rectangle, bounds clamped into the matrix and ordered.
    // MinMax skips NaNs; a rectangle of NaNs only gives min 1.7E308 and max
    // -1.7E308.
    void MinMax(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                std::int32_t highRow, double& min, double& max) const;
    double Sum(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
               std::int32_t highRow) const;
    // Sample variance, 1.0 when fewer than 3 elements take part.
    void MeanVar(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                 std::int32_t highRow, double& mean, double& variance) const;
    // Population skewness and excess kurtosis; 0 for constant data.
    void SkewKurt(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                  std::int32_t highRow, double& skewness, double& kurtosis) const;
    bool Quartiles(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                   std::int32_t highRow, double& q1, double& q2, double& q3) const;

    // Scales every column (row) by its mean and deviation, the square root of
    // its MeanVar variance: (x - mean) / deviation. A line of three or more
    // equal values has variance 0: it stays unchanged and reports deviation 0.
    // A line of fewer than three values has variance 1 by the statistics
    // convention: it is only centred and reports deviation 1. The vectors,
    // when given, receive the means and deviations through SetVal.
    void StandardizeColumns(kro::Vector::TVector* means, kro::Vector::TVector* stdDevs);
    void StandardizeRows(kro::Vector::TVector* means, kro::Vector::TVector* stdDevs);

    // Comb sort of the rows lowRow..highRow by the key column, moving the
    // columns lowColumn..highColumn (and the key). Fires
    // SortExchange(2, i, j, lowColumn, highColumn) per exchange and Changed at
    // the end. All bounds are clamped into the matrix; a key outside the
    // matrix sorts nothing.
    void SortRows(std::int32_t keyColumn, bool ascending, std::int32_t lowColumn,
                  std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow);
    // The same for columns by a key row; exchange code 1.
    void SortCols(std::int32_t keyRow, bool ascending, std::int32_t lowColumn, std::int32_t lowRow,
                  std::int32_t highColumn, std::int32_t highRow);

    // As TVector::Histogram over the rectangle, columns in the outer loop; the
    // bounds are not clamped (outside positions read as 0). The histogram
    // fires Changed as described there.
    bool Histogram(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                   std::int32_t highRow, double low, double high, double binWidth,
                   kro::Vector::TIntVector* histogram, std::int32_t& underflow,
                   std::int32_t& overflow, std::int32_t& maxCount) const;

    // Distances (or, for dmJaccard, similarities) between the rows into D,
    // diagonal 0. D must be square (else -1) with NrOfRows rows (else -2); it
    // may be self. D is written through SetVal, (i, j) and (j, i) for each
    // pair i < j and then the diagonal, one Changed per write. Returns 0, or
    // -3 with D unchanged when memory runs out.
    std::int32_t CalcDistMat(TDistMode mode, TMatrix* D) const;

    // ---- files ----
    // The text file: a line "lowRow highRow", a line "lowColumn highColumn",
    // then one line per row of the columns low..high, each value written by
    // Math1::strf with the widths of FPrecis and followed by a blank; lines
    // end with CR LF. Each bound is clamped into the matrix, then each pair
    // ordered. False when the file cannot be created or written completely.
    bool StoreOnFile(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                     std::int32_t highRow, const std::string& fileName) const;
    // Reads a text file: the four bounds (1 <= low <= high, else false with
    // nothing changed), with adjustSize a Resize to (high column, high row) -
    // refused, false with nothing changed, when the rest of the file cannot
    // hold the block's numbers -, then the block row by row. False when the
    // block does not fit the matrix, or unless every number was read (a word
    // that is no number leaves its element unchanged; reading goes on). Fires
    // Changed once the bounds were read.
    bool LoadFromFile(const std::string& fileName, bool adjustSize);
    // The binary stream at the stream's position: low row, high row, low
    // column, high column, then the block row by row, every number as a
    // 10-byte x87 extended value, little-endian. Bounds as StoreOnFile. The
    // first form creates a memory stream when the pointer holds none. False
    // when the stream is missing or takes fewer bytes.
    bool SaveToStream(std::unique_ptr<kro::platform::TStream>& stream, std::int32_t lowColumn,
                      std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) const;
    bool SaveToStream(kro::platform::TStream* stream, std::int32_t lowColumn, std::int32_t lowRow,
                      std::int32_t highColumn, std::int32_t highRow) const;
    // Reads the stream from its position as LoadFromFile reads a file: bounds
    // that are not integers in range (NaN, infinities, beyond 32 bits) are
    // refused; adjustSize refuses a block larger than the rest of the stream;
    // a short read ends with false, keeping the elements read.
    bool LoadFromStream(kro::platform::TStream* stream, bool adjustSize);

    // Fired with the matrix as sender whenever its contents change.
    kro::platform::TNotifyEvent OnChange;
    kro::Math1::TSortExchgEvent OnSortExchange;

private:
    double& At(std::int32_t column, std::int32_t row) {
        return data_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
                     static_cast<std::size_t>(column - 1)];
    }
    double At(std::int32_t column, std::int32_t row) const {
        return data_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
                     static_cast<std::size_t>(column - 1)];
    }

    std::int32_t cols_ = 0;
    std::int32_t rows_ = 0;
    std::vector<double> data_;
    std::int32_t fieldWidth_ = 15;
    std::int32_t decimals_ = -1;
};

}  // namespace kro::Matrix

// The integer and the three-dimensional matrices of the unit have headers of
// their own.
#include "kro/numerics/IntMatrix.h"
#include "kro/numerics/Mat3D.h"
