// Printing formulas.
#include <algorithm>
#include <vector>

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

std::string AsString(const TFormulaRec& rec, std::int32_t mode) {
    if (rec.NumAtoms < 1 || rec.NumAtoms > MaxFormParts) return {};
    const auto m = static_cast<std::uint8_t>(mode == 1 ? 1 : 0);
    std::vector<std::string> printed;
    for (std::int32_t i = 1; i <= rec.NumAtoms; ++i)
        printed.push_back(ChemElem(rec.AtNum[i], rec.AtWgt[i], rec.AtCnt[i], m));
    std::string text;
    for (std::size_t k = 0; k < printed.size(); ++k) {
        text += printed[k];
        // With masses shown, "238U 19F6" would read back as U19 F6: the
        // parser takes digits after a symbol and a blank as its count. A
        // part of one atom that has printed parts after it therefore says
        // its count, so the text always reads back as the same formula.
        const bool onlyOne = rec.AtCnt[static_cast<std::int32_t>(k) + 1] == 1;
        if (m == 1 && onlyOne && !printed[k].empty() &&
            std::any_of(printed.begin() + static_cast<std::ptrdiff_t>(k) + 1, printed.end(),
                        [](const std::string& s) { return !s.empty(); }))
            text += '1';
        text += ' ';
    }
    return text;
}

}  // namespace kro::cform
