// Reading formula texts part by part.
#include <algorithm>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"
#include "kro/runtime/CaseFold.h"

namespace kro::cform {
namespace {

enum class Kind { Digit, Letter, Separator, End, Other };

Kind classify(char c) {
    if (c == '\0') return Kind::End;
    if (c >= '0' && c <= '9') return Kind::Digit;
    if (platform::IsAsciiLetter(c)) return Kind::Letter;
    if (c == ' ' || c == ',' || c == '.') return Kind::Separator;
    return Kind::Other;
}

// Numbers are only read to know whether they fit a byte; capping them keeps
// a long run of digits from overflowing.
constexpr std::int32_t kNumberCap = 1000;
void addDigit(std::int32_t& n, char c) {
    n = std::min(n * 10 + (c - '0'), kNumberCap);
}

std::int32_t elementOf(const std::string& symbol) {
    for (std::int32_t z = 1; z <= CData::MaxAtomicNumber; ++z) {
        if (platform::AsciiUpperCase(CData::CElemSymb(z)) == symbol) return z;
    }
    return 0;
}

}  // namespace

bool ScanNextFormPart(const std::string& formula, std::int32_t& position,
                      std::int32_t& atomicNumber, std::int32_t& isotopeMass, std::int32_t& count) {
    atomicNumber = 0;
    isotopeMass = 0;
    count = 0;
    if (position < 1) return false;

    // States: 0 start, 1 in mass, 2 after mass, 3 in symbol, 4 after symbol,
    // 5 in count. The character that ends a part is left for the next call.
    int state = 0;
    std::int32_t mass = 0;
    std::int32_t cnt = 0;
    std::string symbol;
    auto p = static_cast<std::size_t>(position);
    for (bool stop = false; !stop;) {
        const char c = p <= formula.size() ? formula[p - 1] : '\0';
        const Kind kind = classify(c);
        switch (state) {
            case 0:
            case 1:
            case 2:
                if (kind == Kind::Digit) {
                    if (state == 2) {
                        stop = true;
                    } else {
                        addDigit(mass, c);
                        state = 1;
                    }
                } else if (kind == Kind::Letter) {
                    symbol += platform::AsciiUpper(c);
                    state = 3;
                } else if (kind == Kind::Separator) {
                    if (state == 1) state = 2;
                } else if (kind == Kind::End) {
                    stop = true;
                }
                break;
            case 3:
            case 4:
                if (kind == Kind::Digit) {
                    addDigit(cnt, c);
                    state = 5;
                } else if (kind == Kind::Letter) {
                    if (state == 3)
                        symbol += platform::AsciiUpper(c);
                    else
                        stop = true;
                } else if (kind == Kind::Separator) {
                    state = 4;
                } else if (kind == Kind::End) {
                    stop = true;
                }
                break;
            default:  // 5, in count
                if (kind == Kind::Digit)
                    addDigit(cnt, c);
                else if (kind != Kind::Other)
                    stop = true;
                break;
        }
        if (!stop) ++p;
    }
    position = static_cast<std::int32_t>(p);

    if (symbol.empty()) return false;
    const bool deuterium = symbol == "D";
    const std::int32_t z = deuterium ? 1 : elementOf(symbol);
    if (z == 0) return false;
    if (mass == 0) mass = deuterium ? 2 : CData::IntAtWeight(z);
    if (cnt == 0) cnt = 1;
    // A part whose numbers do not fit the record's byte fields is refused
    // rather than stored as some other isotope or count.
    if (mass > 255 || cnt > 255) return false;
    atomicNumber = z;
    isotopeMass = mass;
    count = cnt;
    return true;
}

void ReadFromString(const std::string& formula, TFormulaRec& rec) {
    rec = TFormulaRec{};
    std::int32_t pos = 1;
    std::int32_t z = 0;
    std::int32_t mass = 0;
    std::int32_t cnt = 0;
    while (ScanNextFormPart(formula, pos, z, mass, cnt)) {
        if (rec.NumAtoms >= MaxFormParts) continue;
        ++rec.NumAtoms;
        rec.AtNum[rec.NumAtoms] = static_cast<std::uint8_t>(z);
        rec.AtWgt[rec.NumAtoms] = static_cast<std::uint8_t>(mass);
        rec.AtCnt[rec.NumAtoms] = static_cast<std::uint8_t>(cnt);
    }
}

}  // namespace kro::cform
