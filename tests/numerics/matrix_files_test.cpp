// The matrix files: byte-exact text files and streams, exact round trips,
// clamped bounds, truncated, garbled and hostile headers, the hand-made
// extended encoding against the x87's own, and the sparse text file.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Matrix.h"
#include "kro/runtime/Streams.h"
#include "matrix_test_util.h"
#include "numerics/Matrix_files.h"
#include "support/TempDir.h"

using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::platform::TMemoryStream;
using kro::platform::TStream;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;
namespace fd = kro::Matrix::files_detail;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// NaN matches NaN here, which == alone never allows; 0 and -0 compare equal.
bool SameValues(const Rows& a, const Rows& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) return false;
        for (std::size_t c = 0; c < a[r].size(); ++c)
            if (!(a[r][c] == b[r][c] || (std::isnan(a[r][c]) && std::isnan(b[r][c])))) return false;
    }
    return true;
}

// Copies the stream's bytes into a string for byte-exact comparison.
std::string Bytes(const TMemoryStream& s) {
    return std::string(s.Bytes().begin(), s.Bytes().end());
}

}  // namespace

TEST(MatrixFiles, TextFileIsByteExactAndReloads) {
    const kro::test::TempDir dir;
    TMatrix m(1, 1);
    SetRows(m, {{1, -2}, {0.5, 1234.5}, {0, -1e-300}});
    // m has 2 columns and 3 rows; the call stores columns 1 to 2 and rows 1 to 3.
    ASSERT_TRUE(m.StoreOnFile(1, 1, 2, 3, dir.File("m.txt")));
    // The file starts with the row bounds, then the column bounds, each line ending in CR LF. Each
    // double follows in a field 15 characters wide, matching slot 1's default of 15, plus a
    // trailing space.
    EXPECT_EQ(dir.Read("m.txt"),
              "1 3\r\n1 2\r\n"
              " 1.000000E+0000 -2.000000E+0000 \r\n"
              " 5.000000E-0001  1.234500E+0003 \r\n"
              " 0.000000E+0000 -1.000000E-0300 \r\n");
    TMatrix small(1, 1);
    // Without adjusting, a 1 x 1 matrix cannot take the 2 x 3 block: the load fails and the shape
    // stays.
    EXPECT_FALSE(small.LoadFromFile(dir.File("m.txt"), false));
    EXPECT_EQ(small.GetNrOfRows(), 1);
    // With adjusting, the matrix grows to fit and gets every printed value back exactly.
    ASSERT_TRUE(small.LoadFromFile(dir.File("m.txt"), true));
    EXPECT_EQ(GetRows(small), GetRows(m));

    // Each bound is clamped into the matrix before the pairs are ordered.
    ASSERT_TRUE(m.StoreOnFile(0, 0, 99, 99, dir.File("all.txt")));
    EXPECT_EQ(dir.Read("all.txt"), dir.Read("m.txt"));
    // Both corners clamp to column 2, row 3, leaving the single element -1e-300.
    ASSERT_TRUE(m.StoreOnFile(5, 5, 99, 99, dir.File("corner.txt")));
    EXPECT_EQ(dir.Read("corner.txt"), "3 3\r\n2 2\r\n-1.000000E-0300 \r\n");
    // The pairs are ordered after clamping, so rows 2..3 and columns 1..2 are stored as if given
    // in order.
    ASSERT_TRUE(m.StoreOnFile(2, 3, 1, 2, dir.File("reversed.txt")));
    EXPECT_EQ(dir.Read("reversed.txt").substr(0, 10), "2 3\r\n1 2\r\n");

    TIntMatrix im(2, 2);
    // The lowest int32, written as -2147483647 - 1 because 2147483648 does not fit an int, must
    // survive the text round trip.
    im.SetVal(1, 1, -2147483647 - 1);
    im.SetVal(2, 2, 7);
    ASSERT_TRUE(im.StoreOnFile(1, 1, 2, 2, dir.File("i.txt")));
    // Integers are written without padding, each followed by a space.
    EXPECT_EQ(dir.Read("i.txt"), "1 2\r\n1 2\r\n-2147483648 0 \r\n0 7 \r\n");
    TIntMatrix back(1, 1);
    ASSERT_TRUE(back.LoadFromFile(dir.File("i.txt"), true));
    EXPECT_EQ(back.GetVal(1, 1), -2147483647 - 1);
    EXPECT_EQ(back.GetVal(2, 2), 7);
}

TEST(MatrixFiles, WidestFieldsRoundTripExactly) {
    const kro::test::TempDir dir;
    TMatrix m(1, 1);
    SetRows(m, {{1.0 / 3, -kInf, kInf},
                {std::nan(""), DBL_MAX, -DBL_MIN},
                {std::numeric_limits<double>::denorm_min(), 0.1, -123456789.0123456789}});
    // Slot 1 at its maximum of 25 gives the widest fields, which must carry infinities, NaN,
    // DBL_MAX and the smallest subnormal back unchanged.
    m.SetFPrecis(1, 25);
    ASSERT_TRUE(m.StoreOnFile(1, 1, 3, 3, dir.File("m.txt")));
    TMatrix back(1, 1);
    ASSERT_TRUE(back.LoadFromFile(dir.File("m.txt"), true));
    EXPECT_TRUE(SameValues(GetRows(back), GetRows(m)));
}

TEST(MatrixFiles, BadTextFiles) {
    const kro::test::TempDir dir;
    // Each case holds the file text, whether to adjust the matrix, the expected result, and the
    // expected contents of a 2 x 2 matrix of 9s afterwards.
    struct Case {
        const char* text;
        bool adjust;
        bool result;
        Rows after;  // of a 2 x 2 matrix of 9s
    };
    const Rows nines{{9, 9}, {9, 9}};
    for (const Case& k : {
             // Truncated: false, what was read stays.
             Case{"1 2 1 2 1 2 3", false, false, {{1, 2}, {3, 9}}},
             // A word that is no number keeps its element; reading goes on.
             Case{"1 2 1 2 1 x 3 4", false, false, {{1, 9}, {3, 4}}},
             Case{"1 2 1 2 1 2 3 4", false, true, {{1, 2}, {3, 4}}},
             Case{"1 2 1 2 1 2 3 4 5", false, true, {{1, 2}, {3, 4}}},
             // Bounds beyond the matrix without adjusting.
             Case{"1 3 1 2 1 2 3 4 5 6", false, false, nines},
             // Bounds that are no integers, below 1, or reversed.
             Case{"1 2 1 2.5 1 2 3 4", true, false, nines},
             Case{"-2147483647 2 1 2 1 2 3 4", true, false, nines},
             Case{"0 2 1 2 1 2 3 4", false, false, nines},
             Case{"2 1 1 2 1 2 3 4", false, false, nines},
             Case{"1 2 1 99999999999 1", true, false, nines},
             Case{"1 2", true, false, nines},
             Case{"", true, false, nines},
             // Adjusting refuses a block the rest of the file cannot hold.
             Case{"1 100000 1 100000 1 2 3", true, false, nines},
             Case{"2 2 2 2 5", true, true, {{9, 9}, {9, 5}}},
         }) {
        SCOPED_TRACE(k.text);
        // Each case gets a fresh matrix of 9s, so any element the load leaves alone shows as 9; in
        // the last case, adjusting keeps the 2 x 2 shape although the block is only 1 x 1.
        TMatrix m(2, 2);
        m.Fill(9);
        // The header gives low row, high row, low column and high column, then the values row by
        // row; dir.Write returns the path it wrote.
        EXPECT_EQ(m.LoadFromFile(dir.Write("f.txt", k.text), k.adjust), k.result);
        EXPECT_EQ(GetRows(m), k.after);
    }
    TMatrix m(1, 1);
    // A missing file fails.
    EXPECT_FALSE(m.LoadFromFile(dir.File("missing.txt"), true));
    // A failed write is reported: a full disk, a missing folder.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(m.StoreOnFile(1, 1, 1, 1, "/dev/full"));
    }
    // A file inside a folder that does not exist cannot be created.
    EXPECT_FALSE(m.StoreOnFile(1, 1, 1, 1, dir.File("no/such/folder")));

    // Integers beyond 32 bits are no numbers; a sparse matrix loads nothing.
    TIntMatrix im(2, 1);
    // 2147483648 is one past the int32 maximum, so (1, 1) keeps its 0, -3 still loads into (2, 1),
    // and the result is false.
    EXPECT_FALSE(im.LoadFromFile(dir.Write("i.txt", "1 1 1 2 2147483648 -3"), false));
    EXPECT_EQ(im.GetVal(1, 1), 0);
    EXPECT_EQ(im.GetVal(2, 1), -3);
    // The single-argument constructor makes a sparse matrix, and LoadFromFile refuses it while
    // leaving it sparse.
    TIntMatrix sparse(4);
    EXPECT_FALSE(sparse.LoadFromFile(dir.File("i.txt"), true));
    EXPECT_TRUE(sparse.IsSparse());
}

// AppendExponentForm must produce strf's text character for character, for width -1 and for widths
// 9 to 25.
TEST(MatrixFiles, ExponentFormIsStrfs) {
    // The writer's own exponent form against the kernel's, ties to even
    // (to_chars) and away from zero (strf) included.
    std::vector<double> values{0.0,       -0.0,      1.0,       -2.5,       1234567.5,  1234568.5,
                               123456.75, 123457.25, 9999999.5, -9999998.5, 0.5,        1.25,
                               2.5,       99.5,      DBL_MAX,   -DBL_MIN,   1e-300 / 7, 5e-324,
                               1e22,      1e23,      0.1,       1.0 / 3};
    // With a fixed seed, each round adds a random bit pattern, kept only when finite so that
    // exponents across the range appear, and a decimal fraction with up to seven places after the
    // point.
    std::mt19937_64 rng(15);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(rng() % 200000000)) /
                         std::pow(10.0, static_cast<int>(rng() % 8)));
    }
    for (const double x : values) {
        for (const std::int32_t width : {-1, 9, 10, 11, 15, 20, 25}) {
            std::string out;
            fd::AppendExponentForm(x, width, out);
            ASSERT_EQ(out, kro::Math1::strf(x, width, -1)) << x << " width " << width;
        }
    }
}

// Encoding and then decoding must give back every double bit for bit: signed zeros, the normal
// extremes, subnormals, infinities and the quiet NaN.
TEST(MatrixFiles, ExtendedEncodingMatchesTheX87) {
    std::vector<double> values{0.0,
                               -0.0,
                               1.0,
                               -2.5,
                               1.0 / 3,
                               DBL_MAX,
                               DBL_MIN,
                               std::numeric_limits<double>::denorm_min(),
                               3 * std::numeric_limits<double>::denorm_min(),
                               DBL_MIN / 3,
                               kInf,
                               -kInf,
                               std::numeric_limits<double>::quiet_NaN()};
    std::uint8_t bytes[10];
    // These ten bytes for 1.0 are the same ones the stream test expects for each bound and
    // element.
    fd::EncodeExtended(1.0, bytes);
    const std::uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(std::memcmp(bytes, one, 10), 0);
    for (const double x : values) {
        fd::EncodeExtended(x, bytes);
        const double back = fd::DecodeExtended(bytes);
        EXPECT_TRUE(std::memcmp(&back, &x, sizeof x) == 0) << x;
    }
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
    for (const double x : values) {
        const long double l = x;
        fd::EncodeExtended(x, bytes);
        EXPECT_EQ(std::memcmp(bytes, &l, 10), 0) << x;
    }
    // Decoding rounds as the x87 does, through the whole exponent range and
    // into the subnormals; unnormals are NaN.
    std::mt19937_64 rng(10);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t mantissa = rng();
        std::int32_t exponent;
        // The five branches cover any exponent, the range around and below the smallest normal
        // double, the range crossing double overflow, exact rounding ties, and magnitudes from 1
        // up to 2^63.
        switch (i % 5) {
            case 0:
                exponent = static_cast<std::int32_t>(rng() % 0x8000);
                break;
            case 1:
                exponent = 16383 - 1022 - static_cast<std::int32_t>(rng() % 70);
                break;
            case 2:
                exponent = 16383 + 1020 + static_cast<std::int32_t>(rng() % 8);
                break;
            case 3:
                exponent = 16383 - 30 + static_cast<std::int32_t>(rng() % 60);
                // A double keeps 53 of the 64 mantissa bits, so the low 11 are dropped. 0x400 is
                // exactly half of them, and clearing bit 11 leaves the kept part even.
                mantissa = (mantissa & ~std::uint64_t{0xFFF}) | 0x400;  // ties
                break;
            default:
                exponent = 16383 + static_cast<std::int32_t>(rng() % 64);
                break;
        }
        // Six of every seven draws set the explicit integer bit; the others, when their exponent
        // is nonzero, are unnormals.
        if (i % 7 != 0) mantissa |= std::uint64_t{1} << 63;
        // Odd passes set the sign bit.
        exponent |= (i % 2) << 15;
        // The mantissa fills bytes 0 to 7; the sign and exponent fill bytes 8 and 9.
        std::memcpy(bytes, &mantissa, 8);
        bytes[8] = static_cast<std::uint8_t>(exponent);
        bytes[9] = static_cast<std::uint8_t>(exponent >> 8);
        long double l = 0;
        std::memcpy(&l, bytes, 10);
        const double want = static_cast<double>(l);
        const double got = fd::DecodeExtended(bytes);
        // NaNs are compared only as NaN, not by payload.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0)
                << std::hex << mantissa << " exp " << exponent << ": " << got << " vs " << want;
        }
    }
#endif
}

TEST(MatrixFiles, StreamsAreByteExactAndReload) {
    TMatrix one(1, 1);
    one.SetVal(1, 1, 1);
    std::unique_ptr<TStream> created;
    // The overload taking a unique_ptr creates the stream itself, here a TMemoryStream.
    ASSERT_TRUE(one.SaveToStream(created, 1, 1, 1, 1));
    auto* mem = dynamic_cast<TMemoryStream*>(created.get());
    ASSERT_NE(mem, nullptr);
    // Four bounds and one element at ten bytes each make 50.
    ASSERT_EQ(mem->Size(), 50);
    // Four bounds of 1 and the element 1, each the extended 1.0.
    const std::string extOne("\0\0\0\0\0\0\0\x80\xFF\x3F", 10);
    EXPECT_EQ(Bytes(*mem), extOne + extOne + extOne + extOne + extOne);

    TIntMatrix ione(1, 1);
    ione.SetVal(1, 1, -2);
    TMemoryStream is;
    ASSERT_TRUE(ione.SaveToStream(&is, 1, 1, 1, 1));
    // An integer matrix writes 4-byte little-endian integers: the four bounds of 1, then -2 in
    // two's complement.
    EXPECT_EQ(Bytes(is), std::string("\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\xFE\xFF\xFF\xFF", 20));

    // A block of a larger matrix, after other bytes, reloads in place.
    TMatrix m(1, 1);
    SetRows(m, {{1, 2, 3}, {4, std::nan(""), -kInf}, {7, 8, 1.0 / 3}});
    TMemoryStream s;
    // The prefix puts the block mid-stream, so loading must start at the stream's current
    // position.
    s.Write("xyz", 3);
    ASSERT_TRUE(m.SaveToStream(&s, 2, 2, 3, 3));
    // Four bounds plus the 2 x 2 block make 8 values of 10 bytes each.
    EXPECT_EQ(s.Size(), 3 + 8 * 10);
    s.SetPosition(3);
    TMatrix back(1, 1);
    // back grows to 3 x 3, and the block returns to columns 2..3, rows 2..3; everything else is 0.
    ASSERT_TRUE(back.LoadFromStream(&s, true));
    EXPECT_TRUE(
        SameValues(GetRows(back), Rows{{0, 0, 0}, {0, std::nan(""), -kInf}, {0, 8, 1.0 / 3}}));
    // The cast selects the raw-pointer overload; a null stream fails for both saving and loading.
    EXPECT_FALSE(back.SaveToStream(static_cast<TStream*>(nullptr), 1, 1, 1, 1));
    EXPECT_FALSE(back.LoadFromStream(nullptr, true));
}

TEST(MatrixFiles, BadStreams) {
    // ext yields a double's ten extended bytes; head lays out the four bounds that open every
    // stream block.
    auto ext = [](double x) {
        std::uint8_t b[10];
        fd::EncodeExtended(x, b);
        return std::string(reinterpret_cast<char*>(b), 10);
    };
    auto head = [&](double lr, double hr, double lc, double hc) {
        return ext(lr) + ext(hr) + ext(lc) + ext(hc);
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool adjust;
        bool result;
        Rows after;
    };
    const Rows nines{{9, 9}, {9, 9}};
    for (const Case& k : {
             // A header needs all 40 bytes; 35 is too short.
             Case{"short header", head(1, 1, 1, 1).substr(0, 35), true, false, nines},
             Case{"NaN bound", head(1, std::nan(""), 1, 1) + ext(5), true, false, nines},
             Case{"1E4000 bound", head(1, 1, 1, kInf) + ext(5), true, false, nines},
             Case{"beyond 32 bits", head(1, 1, 1, 4294967297.0) + ext(5), true, false, nines},
             Case{"rounded bounds", head(0.6, 1.4, 1, 1) + ext(5), false, true, {{5, 9}, {9, 9}}},
             Case{"reversed", head(2, 1, 1, 1) + ext(5), false, false, nines},
             Case{"beyond the matrix", head(1, 3, 1, 1) + ext(5), false, false, nines},
             Case{"short block keeps what was read",
                  head(1, 2, 1, 2) + ext(1) + ext(2) + ext(3),
                  false,
                  false,
                  {{1, 2}, {3, 9}}},
             Case{"block larger than the stream", head(1, 30000, 1, 30000) + ext(1), true, false,
                  nines},
         }) {
        SCOPED_TRACE(k.what);
        TMatrix m(2, 2);
        m.Fill(9);
        TMemoryStream s;
        s.Write(k.bytes.data(), static_cast<std::int64_t>(k.bytes.size()));
        s.SetPosition(0);
        // Bounds must be finite and fit 32 bits. Fractional bounds are rounded, so 0.6 and 1.4
        // both become 1 and the single value 5 lands at (1, 1).
        EXPECT_EQ(m.LoadFromStream(&s, k.adjust), k.result);
        EXPECT_EQ(GetRows(m), k.after);
    }
    // A sparse integer matrix refuses a stream load, even of a valid 1 x 1 block.
    TIntMatrix sparse(3);
    TMemoryStream s;
    TIntMatrix(1, 1).SaveToStream(&s, 1, 1, 1, 1);
    s.SetPosition(0);
    EXPECT_FALSE(sparse.LoadFromStream(&s, true));
}

TEST(MatrixFiles, SparseFile) {
    const kro::test::TempDir dir;
    TIntMatrix m(4);
    // Setting elements of a sparse matrix extends its reported size to the highest column and row
    // used, here 5 and 9.
    m.SetVal(5, 2, 7);
    m.SetVal(1, 9, 3);
    EXPECT_EQ(m.GetNrOfColumns(), 5);
    EXPECT_EQ(m.GetNrOfRows(), 9);
    ASSERT_TRUE(m.StoreSparseMat(dir.File("s.txt")));
    // The file holds a header word, the triplet count, the column bounds and the row bounds, then
    // one [column,row]=value line per triplet.
    const std::string file =
        "KRO_sparse_matrix\r\n"
        "     2     // number of elements in sparse matrix\r\n"
        "     1      5   // lowest and highest column\r\n"
        "     2      9   // lowest and highest row\r\n"
        "[1,9]=3\r\n"
        "[5,2]=7\r\n";
    EXPECT_EQ(dir.Read("s.txt"), file);
    TIntMatrix back(1);
    ASSERT_TRUE(back.LoadSparseMat(dir.File("s.txt")));
    EXPECT_EQ(back.GetNrOfTriplets(), 2);
    EXPECT_EQ(back.GetVal(1, 9), 3);
    // Into a dense matrix large enough, and one too small (a dropped triplet
    // makes the file bad).
    TIntMatrix dense(5, 9);
    EXPECT_TRUE(dense.LoadSparseMat(dir.File("s.txt")));
    EXPECT_EQ(dense.GetVal(5, 2), 7);
    TIntMatrix narrow(4, 9);
    // narrow has only 4 columns, so [5,2] cannot be stored and the load fails, yet [1,9] is kept.
    EXPECT_FALSE(narrow.LoadSparseMat(dir.File("s.txt")));
    EXPECT_EQ(narrow.GetVal(1, 9), 3);

    // A dense matrix cannot be stored as sparse; the call fails but still writes a one-line
    // message.
    EXPECT_FALSE(dense.StoreSparseMat(dir.File("d.txt")));
    EXPECT_EQ(dir.Read("d.txt"), "this matrix is not a sparse matrix\r\n");

    struct Case {
        const char* text;
        bool result;
        std::int32_t triplets;
    };
    // The header word is matched regardless of case, and these cases leave both bound lines empty.
    const std::string head = "kro_SPARSE_matrix\n";
    for (const Case& k : {
             Case{"     3\n\n\n[1,1]=1\n[2,2]=2\n", false, 2},    // a line short
             Case{"     1\n\n\n[1,1]=1\n[2,2]=2\n", false, 2},    // a line too many
             Case{"     2\n\n\n[1,1]=1\nno equals\n", false, 1},  // a bad line
             Case{"     2\n\n\n[0,-5]=1\n[3,4]=5\n", false, 1},   // below 1: not stored
             Case{"     2\n\n\n[1,1]=4294967296\n[2,2]=-2147483648\n", false, 1},
             Case{"     2\n\n\n[1,1]=\n[2,99999999999]=1\n", false, 0},
             Case{"     2\r\n\r\n\r\n[1,1]= -1 \r\n[9;8]=2\r\n", true, 2},
             Case{"     0\n", true, 0},
             Case{"x\n", false, 0},
         }) {
        SCOPED_TRACE(k.text);
        TIntMatrix s(2);
        // A count that disagrees with the lines, a malformed line, an index below 1 or a value
        // outside int32 makes the load fail, but the triplets already read stay. Blanks around a
        // value and a semicolon between the indices are accepted.
        EXPECT_EQ(s.LoadSparseMat(dir.Write("x.txt", head + k.text)), k.result);
        EXPECT_EQ(s.GetNrOfTriplets(), k.triplets);
        std::int32_t lc, hc, lr, hr;
        s.GetSparseBounds(lc, hc, lr, hr);
        // Whatever is rejected, the lowest bounds never fall below 1.
        EXPECT_GE(lc, 1);
        EXPECT_GE(lr, 1);
    }
    TIntMatrix s(2);
    // Any other header word fails.
    EXPECT_FALSE(s.LoadSparseMat(dir.Write("y.txt", "sparse\n     0\n")));
    EXPECT_FALSE(s.LoadSparseMat(dir.File("missing.txt")));
    // A sparse matrix stores its dense equivalent as a text file.
    ASSERT_TRUE(m.StoreOnFile(1, 1, 99, 99, dir.File("m.txt")));
    TIntMatrix full(1, 1);
    ASSERT_TRUE(full.LoadFromFile(dir.File("m.txt"), true));
    EXPECT_EQ(full.GetNrOfColumns(), 5);
    EXPECT_EQ(full.GetVal(5, 2), 7);
}
