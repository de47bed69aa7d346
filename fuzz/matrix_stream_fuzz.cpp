// Arbitrary bytes as a matrix stream, for TMatrix (10-byte extended
// numbers) and TIntMatrix (32-bit integers), with and without adjusting the
// size, from a position inside the stream. A load that succeeds must save
// and reload to the same matrix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kro/numerics/Matrix.h"
#include "kro/runtime/Streams.h"
#include "matrix_files_common.h"
#include "numerics/Matrix_files.h"

namespace fd = kro::Matrix::files_detail;
using kro::platform::TMemoryStream;

namespace {

// The size an adjusting load would give, from the bounds at the start.
std::int64_t AskedElements(const std::uint8_t* p, std::size_t size, bool extended) {
    const std::size_t w = extended ? 10 : 4;
    if (size < 4 * w) return 0;
    double hr = 0, hc = 0;
    if (extended) {
        hr = fd::DecodeExtended(p + w);
        hc = fd::DecodeExtended(p + 3 * w);
    } else {
        std::int32_t a = 0, b = 0;
        std::memcpy(&a, p + w, 4);
        std::memcpy(&b, p + 3 * w, 4);
        hr = a;
        hc = b;
    }
    // A size beyond 1e18 is asked for too, not nothing: the load would try it.
    const double n = std::round(hr) * std::round(hc);
    if (!(n >= 0)) return 0;
    return n <= 1e18 ? static_cast<std::int64_t>(n) : std::numeric_limits<std::int64_t>::max();
}

template <class M>
void RoundTrip(M& m, TMemoryStream& s, bool adjust) {
    if (!m.LoadFromStream(&s, adjust)) return;
    TMemoryStream out;
    if (!m.SaveToStream(&out, 1, 1, m.GetNrOfColumns(), m.GetNrOfRows())) std::abort();
    out.SetPosition(0);
    M back(1, 1);
    if (!back.LoadFromStream(&out, true)) std::abort();
    matrix_fuzz::RequireSame(m, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t plan = data[0];
    const bool adjust = (plan & 1) != 0;
    const bool integers = (plan & 2) != 0;
    // Bits 2..3: how many leading bytes to skip before the matrix.
    const std::size_t skip = std::min<std::size_t>((plan >> 2) & 3, size - 1);
    const std::uint8_t* body = data + 1 + skip;
    const std::size_t bodySize = size - 1 - skip;
    if (adjust && AskedElements(body, bodySize, !integers) > matrix_fuzz::kMaxElements) return 0;
    TMemoryStream s;
    s.Write(data + 1, static_cast<std::int64_t>(size - 1));
    s.SetPosition(static_cast<std::int64_t>(skip));
    if (integers) {
        kro::Matrix::TIntMatrix m(3, 2);
        RoundTrip(m, s, adjust);
    } else {
        kro::Matrix::TMatrix m(3, 2);
        RoundTrip(m, s, adjust);
    }
    return 0;
}
