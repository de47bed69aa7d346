// Printing formulas.
#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

namespace kro::cform {

std::string ChemElem(std::int32_t atomicNumber, std::int32_t isotopeMass, std::int32_t count,
                     std::uint8_t mode) {
    if (atomicNumber < 1 || atomicNumber > CData::MaxAtomicNumber || count < 1) return {};
    const std::string symbol =
        (atomicNumber == 1 && isotopeMass == 2) ? std::string("D") : CData::CElemSymb(atomicNumber);
    const std::string countText = count > 1 ? std::to_string(count) : std::string();
    if (mode == 1) return std::to_string(isotopeMass) + symbol + countText;
    return symbol + countText;
}

namespace {

// Whether part i (of one atom, printed in mode 1) must say its count. The
// parser reads digits after a symbol and a blank as that symbol's count, so
// the mass that starts the next printed part is read as part i's count. That
// is harmless only when the mass is 1 and the part after it then defaults to
// mass 1: ordinary hydrogen, "13C 1H4 ". Before anything else ("238U 19F6 ",
// which would read as U19 F6) the count 1 is written out: "238U1 19F6 ".
bool needsCountOne(const TFormulaRec& rec, std::int32_t i) {
    for (std::int32_t j = i + 1; j <= rec.NumAtoms; ++j) {
        if (rec.AtNum[j] < 1 || rec.AtNum[j] > CData::MaxAtomicNumber || rec.AtCnt[j] < 1)
            continue;  // prints nothing
        return !(rec.AtNum[j] == 1 && rec.AtWgt[j] == 1);
    }
    return false;
}

}  // namespace

std::string AsString(const TFormulaRec& rec, std::int32_t mode) {
    if (rec.NumAtoms < 1 || rec.NumAtoms > MaxFormParts) return {};
    const auto m = static_cast<std::uint8_t>(mode == 1 ? 1 : 0);
    std::string text;
    for (std::int32_t i = 1; i <= rec.NumAtoms; ++i) {
        const std::string part = ChemElem(rec.AtNum[i], rec.AtWgt[i], rec.AtCnt[i], m);
        text += part;
        if (m == 1 && rec.AtCnt[i] == 1 && !part.empty() && needsCountOne(rec, i)) text += '1';
        text += ' ';
    }
    return text;
}

std::string FormulaText(const TFormulaRec& rec) {
    if (rec.NumAtoms < 1 || rec.NumAtoms > MaxFormParts) return {};
    std::string text;
    for (std::int32_t i = 1; i <= rec.NumAtoms; ++i) {
        const std::int32_t z = rec.AtNum[i], mass = rec.AtWgt[i];
        const bool plain = mass == CData::IntAtWeight(z) || (z == 1 && mass == 2);
        const std::string part = ChemElem(z, mass, rec.AtCnt[i], plain ? 0 : 1);
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

}  // namespace kro::cform
