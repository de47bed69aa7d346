// Shared pieces of the matrix files: bounds, whole-file reading and writing,
// a white-space token reader, strict number parsing, and the 10-byte x87
// extended format encoded by hand (so the streams mean the same bytes on
// every platform, whatever its long double).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro::Matrix::files_detail {

// Clamps each bound into 1..count and orders each pair.
void NormaliseBounds(std::int32_t& lowColumn, std::int32_t& lowRow, std::int32_t& highColumn,
                     std::int32_t& highRow, std::int32_t columns, std::int32_t rows);

// The whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& fileName, std::string& bytes);
// Creates (replaces) the file with the bytes; false when it cannot be created
// or any write, the flush or the close fails (a full disk).
bool WriteFile(const std::string& fileName, std::string_view bytes);

// White-space separated words of a text.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}
    // The next word; false at the end of the text.
    bool Next(std::string_view& word);
    // Bytes not read yet.
    std::size_t Remaining() const { return text_.size() - pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The whole word as a decimal 32-bit integer (an optional sign, digits).
bool ParseInt32(std::string_view word, std::int32_t& value);
// The whole word as a double: decimal or exponent notation with an optional
// sign, or Inf, -Inf and NaN as the writers put them.
bool ParseDouble(std::string_view word, double& value);

// Appends Math1::strf(x, width, -1) for a finite x - the exponent form with
// max(width - 9, 1) decimals and a four-digit exponent, rounded half away
// from zero on the exact binary value - without building a string per
// number.
void AppendExponentForm(double x, std::int32_t width, std::string& out);

// The bounds of a text file or stream, rows first as stored.
struct Bounds {
    std::int32_t lowRow, highRow, lowColumn, highColumn;
    // 1 <= low <= high for both pairs.
    bool Valid() const {
        return lowRow >= 1 && lowRow <= highRow && lowColumn >= 1 && lowColumn <= highColumn;
    }
    std::int64_t Count() const {
        return (std::int64_t{highRow} - lowRow + 1) * (std::int64_t{highColumn} - lowColumn + 1);
    }
};

// The x87 extended encoding of x (little-endian: 64-bit mantissa with the
// integer bit, then sign and 15-bit biased exponent). Every double is exact.
void EncodeExtended(double x, std::uint8_t out[10]);
// The double nearest to an extended value (ties to even; overflow gives an
// infinity). Unnormals (exponent not 0, integer bit clear) are NaN, as the
// x87 treats them.
double DecodeExtended(const std::uint8_t in[10]);

}  // namespace kro::Matrix::files_detail
