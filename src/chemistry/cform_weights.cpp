// Molecular weights, formula comparison and the plausibility rule.
#include <vector>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

namespace kro::cform {
namespace {

// The parts a record really holds: a NumAtoms outside 0..20 means none.
std::int32_t usedParts(const TFormulaRec& rec) {
    return (rec.NumAtoms >= 0 && rec.NumAtoms <= MaxFormParts) ? rec.NumAtoms : 0;
}

}  // namespace

// Adds each part's average atomic weight times its count, so the stored isotope mass plays no part
// here.
double ChemMolWgt(const TFormulaRec& rec) {
    double sum = 0.0;
    for (std::int32_t i = 1; i <= usedParts(rec); ++i)
        sum += CData::ChemAtWeight(rec.AtNum[i]) * rec.AtCnt[i];
    return sum;
}

// Integer sum of stored isotope mass times count; for the control's starting record (H mass 1
// count 2, O mass 16 count 1) it gives 1*2 + 16*1 = 18.
std::int32_t NominalMolWgt(const TFormulaRec& rec) {
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= usedParts(rec); ++i) sum += rec.AtWgt[i] * rec.AtCnt[i];
    return sum;
}

// Takes each part's isotope mass for its stored atomic number and mass; parts with a zero count
// add nothing.
double ExactMolWgt(const TFormulaRec& rec) {
    double sum = 0.0;
    for (std::int32_t i = 1; i <= usedParts(rec); ++i)
        if (rec.AtCnt[i] > 0) sum += CData::IsotopeMass(rec.AtNum[i], rec.AtWgt[i]) * rec.AtCnt[i];
    return sum;
}

// Returns -2 when either record holds no parts. Otherwise it nets the counts per (atomic number,
// isotope mass), so repeated parts merge: 0 when every net is zero, 1 when a holds at least all of
// b, 2 when b holds at least all of a, -1 when each has something the other lacks. Example: a
// C2H6, b CH4 nets C +1 and H +2, giving 1.
std::int32_t CompareTo(const TFormulaRec& a, const TFormulaRec& b) {
    if (usedParts(a) == 0 || usedParts(b) == 0) return -2;
    struct Entry {
        std::uint8_t atNum;
        std::uint8_t atWgt;
        std::int32_t count;
    };
    std::vector<Entry> balance;
    balance.reserve(2 * MaxFormParts);
    auto add = [&balance](const TFormulaRec& rec, std::int32_t sign) {
        for (std::int32_t i = 1; i <= usedParts(rec); ++i) {
            Entry* hit = nullptr;
            for (auto& e : balance)
                if (e.atNum == rec.AtNum[i] && e.atWgt == rec.AtWgt[i]) hit = &e;
            if (!hit) hit = &balance.emplace_back(Entry{rec.AtNum[i], rec.AtWgt[i], 0});
            hit->count += sign * rec.AtCnt[i];
        }
    };
    add(a, 1);
    add(b, -1);
    bool anyPositive = false;
    bool anyNegative = false;
    for (const auto& e : balance) {
        anyPositive = anyPositive || e.count > 0;
        anyNegative = anyNegative || e.count < 0;
    }
    if (!anyPositive && !anyNegative) return 0;
    if (!anyNegative) return 1;
    if (!anyPositive) return 2;
    return -1;
}

bool FormulaIsPlausible(const TFormulaRec& rec) {
    auto countOf = [&rec](std::int32_t z) {
        std::int32_t n = 0;
        for (std::int32_t i = 1; i <= usedParts(rec); ++i)
            if (rec.AtNum[i] == z) n += rec.AtCnt[i];
        return n;
    };
    const std::int32_t c = countOf(6), h = countOf(1), n = countOf(7);
    const std::int32_t halogens = countOf(9) + countOf(17) + countOf(35) + countOf(53);
    return h + halogens <= 2 * c + n + 2;
}

}  // namespace kro::cform
