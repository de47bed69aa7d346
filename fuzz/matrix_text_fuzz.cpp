// Arbitrary bytes as a matrix text file, for TMatrix and TIntMatrix, with
// and without adjusting the size. A load that succeeds must store and reload
// to the same matrix (all digits kept: a field width of 25).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kro/numerics/Matrix.h"
#include "matrix_files_common.h"
#include "numerics/Matrix_files.h"

namespace fd = kro::Matrix::files_detail;

namespace {

// The size an adjusting load would give, from the header; 0 without one.
std::int64_t AskedElements(std::string_view text) {
    fd::Tokens words(text);
    std::string_view w;
    std::int32_t v[4];
    for (std::int32_t& x : v)
        if (!words.Next(w) || !fd::ParseInt32(w, x)) return 0;
    return std::int64_t{v[1]} * v[3];
}

template <class M>
void RoundTrip(M& m, const std::string& in, const std::string& out, bool adjust) {
    if (!m.LoadFromFile(in, adjust)) return;
    if (!m.StoreOnFile(1, 1, m.GetNrOfColumns(), m.GetNrOfRows(), out)) std::abort();
    M back(1, 1);
    if (!back.LoadFromFile(out, true)) std::abort();
    matrix_fuzz::RequireSame(m, back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t plan = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool adjust = (plan & 1) != 0;
    if (adjust && AskedElements(text) > matrix_fuzz::kMaxElements) return 0;
    static const std::string in = matrix_fuzz::Scratch("matrix_text_in");
    static const std::string out = matrix_fuzz::Scratch("matrix_text_out");
    if (!matrix_fuzz::WriteScratch(in, data + 1, size - 1)) return 0;
    if ((plan & 2) != 0) {
        kro::Matrix::TIntMatrix m(3, 4);
        RoundTrip(m, in, out, adjust);
    } else {
        kro::Matrix::TMatrix m(3, 4);
        m.SetFPrecis(1, 25);
        RoundTrip(m, in, out, adjust);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
