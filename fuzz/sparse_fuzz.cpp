// Arbitrary bytes as a sparse matrix file, loaded into a sparse and into a
// dense TIntMatrix, optionally turned dense afterwards. Stored positions are
// never below 1; a load that succeeds must store and reload identically.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kro/numerics/Matrix.h"
#include "matrix_files_common.h"

using kro::Matrix::TIntMatrix;

// The first byte chooses the path (bit 0) and, in the sparse path, the constructor argument (high
// nibble) and the dense conversion (bit 1). The rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t plan = data[0];
    static const std::string in = matrix_fuzz::Scratch("sparse_in");
    static const std::string out = matrix_fuzz::Scratch("sparse_out");
    if (!matrix_fuzz::WriteScratch(in, data + 1, size - 1)) return 0;
    // A 4 by 5 matrix takes the sparse file. After a successful load it is stored over its full
    // extent as a plain matrix file and reloaded with size adjustment.
    if ((plan & 1) != 0) {
        TIntMatrix m(4, 5);
        if (m.LoadSparseMat(in)) {
            if (!m.StoreOnFile(1, 1, 4, 5, out)) std::abort();
            TIntMatrix back(1, 1);
            if (!back.LoadFromFile(out, true)) std::abort();
            matrix_fuzz::RequireSame(m, back);
        }
    } else {
        // The constructor argument is 1 + the high nibble, 1..16. For example, plan 0x30 gives 4.
        TIntMatrix m(1 + (plan >> 4));
        const bool ok = m.LoadSparseMat(in);
        std::int32_t lc, hc, lr, hr;
        m.GetSparseBounds(lc, hc, lr, hr);
        // The bounds and the triplets are checked even after a failed load. Whatever a partial
        // load left must keep positions of at least 1 inside the reported bounds.
        for (std::int32_t t = 1; t <= m.GetNrOfTriplets(); ++t) {
            std::int32_t c, r, v;
            m.GetTriplet(t, c, r, v);
            if (c < 1 || r < 1 || c < lc || c > hc || r < lr || r > hr) std::abort();
        }
        if (ok) {
            if (!m.StoreSparseMat(out)) std::abort();
            TIntMatrix back(3);
            if (!back.LoadSparseMat(out) || back.GetNrOfTriplets() != m.GetNrOfTriplets())
                std::abort();
            // Triplets are compared by index, so a store and reload must also keep their order.
            for (std::int32_t t = 1; t <= m.GetNrOfTriplets(); ++t) {
                std::int32_t c1, r1, v1, c2, r2, v2;
                m.GetTriplet(t, c1, r1, v1);
                back.GetTriplet(t, c2, r2, v2);
                if (c1 != c2 || r1 != r2 || v1 != v2) std::abort();
            }
        }
        // The product is formed in 64 bits so that two large bounds cannot overflow before the
        // size limit is tested.
        if ((plan & 2) != 0 && std::int64_t{hc} * hr <= matrix_fuzz::kMaxElements) {
            m.SparseToArray();
            if (m.IsSparse() || m.GetNrOfColumns() != hc || m.GetNrOfRows() != hr) std::abort();
        }
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
