// The text file and the binary stream of TMatrix.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Matrix.h"
#include "numerics/Matrix_files_impl.h"

namespace kro::Matrix {

using namespace files_detail;

namespace {

// The stream stores every bound and every element in the same 10-byte extended encoding, so one
// width serves both the header and the data.
constexpr std::size_t kExtended = 10;

// A bound goes through the same encoding as an element; every int32 converts to a double exactly,
// so every bound is stored exactly.
void EncodeBound(std::int32_t v, std::uint8_t* out) {
    EncodeExtended(v, out);
}

// Rounded to the nearest integer (half away from zero); a NaN, an infinity
// or a value beyond 32 bits is refused rather than converted.
bool DecodeBound(const std::uint8_t* in, std::int32_t& v) {
    const double x = std::round(DecodeExtended(in));
    // The negated test also refuses a NaN, because every comparison with NaN is false. The
    // accepted range is -2147483647..2147483647, so a decoded 2147483647.6 rounds to 2147483648
    // and fails.
    if (!(std::fabs(x) <= 2147483647.0)) return false;
    v = static_cast<std::int32_t>(x);
    return true;
}

}  // namespace

bool TMatrix::StoreOnFile(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                          std::int32_t highRow, const std::string& fileName) const {
    return StoreText(*this, lowColumn, lowRow, highColumn, highRow, fileName,
                     [this](double x, std::string& out) {
                         // A negative decimals_ selects the exponent form, but only for finite
                         // values. Inf, -Inf and NaN always go through strf, which gives the text
                         // that ParseDouble reads back.
                         if (decimals_ < 0 && std::isfinite(x))
                             AppendExponentForm(x, fieldWidth_, out);
                         else
                             out += kro::Math1::strf(x, fieldWidth_, decimals_);
                     });
}

bool TMatrix::LoadFromFile(const std::string& fileName, bool adjustSize) {
    return LoadText<double>(*this, fileName, adjustSize, ParseDouble);
}

bool TMatrix::SaveToStream(std::unique_ptr<kro::platform::TStream>& stream, std::int32_t lowColumn,
                           std::int32_t lowRow, std::int32_t highColumn,
                           std::int32_t highRow) const {
    // An empty owner gets a new memory stream, so the caller gets back the stream that holds the
    // written bytes.
    if (!stream) stream = std::make_unique<kro::platform::TMemoryStream>();
    return SaveToStream(stream.get(), lowColumn, lowRow, highColumn, highRow);
}

bool TMatrix::SaveToStream(kro::platform::TStream* stream, std::int32_t lowColumn,
                           std::int32_t lowRow, std::int32_t highColumn,
                           std::int32_t highRow) const {
    return files_detail::SaveStream<kExtended>(*this, stream, lowColumn, lowRow, highColumn,
                                               highRow, EncodeBound, EncodeExtended);
}

bool TMatrix::LoadFromStream(kro::platform::TStream* stream, bool adjustSize) {
    // The bounds are decoded as doubles and rounded. Any extended value within half of an integer
    // in range is therefore accepted as that bound.
    return files_detail::LoadStream<kExtended, double>(*this, stream, adjustSize, DecodeBound,
                                                       DecodeExtended);
}

}  // namespace kro::Matrix
