// The string routines that take positions, lengths, widths and counts, fed
// with arbitrary numbers and texts. Beyond "no crash": the documented length
// limits hold and UU lines round-trip.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

namespace {

// Consumes the input from the front. Once the bytes run out, the rest of a value reads as zero and
// later values are 0 or empty.
struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::int32_t int32() {
        std::int32_t v = 0;
        // With only two bytes left, just the first two bytes of v are set and the rest stay 0.
        const std::size_t k = std::min<std::size_t>(4, n);
        if (k > 0) std::memcpy(&v, p, k);
        p += k, n -= k;
        return v;
    }
    double real() {
        double v = 0;
        const std::size_t k = std::min<std::size_t>(8, n);
        if (k > 0) std::memcpy(&v, p, k);
        p += k, n -= k;
        return v;
    }
    std::string text() {
        // The first byte is the length, clipped to what follows it. For example, p[0] = 10 with n
        // = 4 gives 3 characters and uses all 4 bytes.
        const std::size_t k = n ? std::min<std::size_t>(p[0], n - 1) : 0;
        std::string s(reinterpret_cast<const char*>(p + (n ? 1 : 0)), k);
        const std::size_t used = n ? k + 1 : 0;
        p += used, n -= used;
        return s;
    }
};

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r{data, size};
    const std::int32_t a = r.int32(), b = r.int32();
    const double x = r.real();
    const std::string s = r.text(), t = r.text(), u = r.text();

    const std::int32_t pos = NumberedPos(t, s, a, b);
    // A 1-based position must place all of t inside s. For example, pos 3 with a 2-character t
    // needs s to be at least 4 characters long.
    check(pos == 0 || (pos >= 1 && static_cast<std::size_t>(pos) + t.size() - 1 <= s.size()));
    check(LeftString(s, a).size() <= 255 && RightString(s, a).size() <= 255);
    check(CenterString(s, b).size() <= 255 && MultiChar('x', a).size() <= 255);
    const std::string abbrev = AbbrevString(s, a);
    // The result is either s unchanged or no longer than a, with a negative a counted as 0.
    check(abbrev == s || abbrev.size() <= static_cast<std::size_t>(std::max(a, 0)));
    check(strff(x, a, b).size() <= 600);
    check(FormatData(x, b, a).size() <= 600);
    (void)TimeString(x, a % 8);
    (void)ReplaceStringInString(s, t, u);
    (void)CountCharInString(t.empty() ? 'a' : t[0], s, a & 1);
    (void)ExpandDiphtongs(s);
    (void)WinAnsiString(s);
    (void)OEMString(t);
    (void)UUDecodeStr(s);
    // The UU round trip is checked only on the first 95 characters of s.
    const std::string line = s.substr(0, 95);
    check(UUDecodeStr(UUEncodeStr(line)) == line);
    return 0;
}
