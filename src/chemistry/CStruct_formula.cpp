// Hydrogen counts, the molecular formula and the chemical weight.
#include <algorithm>
#include <vector>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {
namespace {

// Valence used for implicit hydrogens; 0 = none are added.
std::int32_t hydrogenValence(std::int32_t z) {
    switch (z) {
        case 1:
            return 1;  // H
        case 5:
            return 3;  // B
        case 6:
            return 4;  // C
        case 7:
            return 3;  // N
        case 8:
            return 2;  // O
        case 9:
            return 1;  // F
        case 14:
            return 4;  // Si
        case 15:
            return 3;  // P
        case 16:
            return 2;  // S
        case 17:
            return 1;  // Cl
        case 32:
            return 4;  // Ge
        case 35:
            return 1;  // Br
        case 53:
            return 1;  // I
        default:
            return 0;
    }
}

constexpr std::int32_t kHydrogen = 1, kCarbon = 6, kNitrogen = 7, kPhosphorus = 15;

// The formula's leading elements: C, H, N, O, S, P, F, Cl, Br, I.
constexpr std::array<std::int32_t, 10> kFormulaOrder = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};

// One part of the formula while it is counted: an element, a mass number
// (never 0: an unspecified mass is the principal isotope's) and a count.
struct Part {
    std::int32_t z;
    std::int32_t mass;
    std::int32_t count;
};

}  // namespace

std::int32_t TCTab::NrHAtoms(std::int32_t i) const {
    if (!inTable(i)) return 0;
    const CTElem& a = atom(i);
    if (a.AtNum == kHydrogen) return 0;
    std::int32_t h = 0, s = 0, aromatic = 0;
    bool isocyanide = false;
    for (std::int32_t j = 1; j <= MaxConn; ++j) {
        const std::int32_t nb = a.Conn[j];
        if (!inTable(nb)) continue;
        const std::int32_t type = a.BondType[j];
        if (atom(nb).AtNum == kHydrogen) ++h;
        if (type == btAromatic) {
            s += 1;
            aromatic = 1;
        } else {
            s += type;
        }
        // A nitrogen triply bonded to a carbon that has no other bond.
        if (a.AtNum == kNitrogen && type == btTriple && atom(nb).AtNum == kCarbon &&
            GetNBonds(nb) == 1)
            isocyanide = true;
    }
    const std::int32_t v = hydrogenValence(a.AtNum);
    if (v > s + aromatic) return v - aromatic - s + h + a.Charge;
    if (isocyanide) return -1;  // offsets the hydrogen counted on its carbon
    if (a.AtNum == kPhosphorus && s == 4) return h + 1;
    return h;
}

std::int32_t TCTab::CalcMissingH() const {
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) sum += NrHAtoms(i);
    return sum;
}

namespace {

// Every atom of the table as formula parts in the order of first appearance,
// hydrogens first. An atom of no element is left out, and the result is then
// false.
template <typename Table>
bool tallyAtoms(const Table& t, std::int32_t nAtoms, std::vector<Part>& parts) {
    parts.clear();
    bool complete = true;
    std::int32_t hydrogens = t.CalcMissingH();
    auto add = [&parts](std::int32_t z, std::int32_t mass) {
        for (Part& p : parts)
            if (p.z == z && p.mass == mass) {
                ++p.count;
                return;
            }
        parts.push_back(Part{z, mass, 1});
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> labelled;  // explicit H isotopes
    for (std::int32_t i = 1; i <= nAtoms; ++i) {
        const std::int32_t z = t.GetAtNum(i);
        if (z < 1 || z > CData::MaxAtomicNumber) {
            complete = false;
            continue;
        }
        const std::int32_t mass = t.GetAtWeight(i) != 0 ? t.GetAtWeight(i) : CData::IntAtWeight(z);
        if (z != kHydrogen) continue;
        // How often NrHAtoms of the other atoms counted this hydrogen.
        std::int32_t counted = 0;
        for (std::int32_t k = 1; k <= nAtoms; ++k) {
            if (t.GetAtNum(k) == kHydrogen) continue;
            for (std::int32_t j = 1; j <= MaxConn; ++j) counted += t.GetConnTo(k, j) == i;
        }
        if (mass == CData::IntAtWeight(kHydrogen)) {
            if (counted == 0) ++hydrogens;  // bonded to hydrogen only, or to nothing
        } else {
            hydrogens -= counted;  // D and T keep a part of their own
            labelled.emplace_back(z, mass);
        }
    }
    if (hydrogens > 0) parts.push_back(Part{kHydrogen, CData::IntAtWeight(kHydrogen), hydrogens});
    for (const auto& [z, mass] : labelled) add(z, mass);
    for (std::int32_t i = 1; i <= nAtoms; ++i) {
        const std::int32_t z = t.GetAtNum(i);
        if (z == kHydrogen || z < 1 || z > CData::MaxAtomicNumber) continue;
        add(z, t.GetAtWeight(i) != 0 ? t.GetAtWeight(i) : CData::IntAtWeight(z));
    }
    return complete;
}

}  // namespace

bool TCTab::CalcMolecularFormula(cform::TFormulaRec& rec) const {
    std::vector<Part> parts;
    if (!tallyAtoms(*this, nAtoms_, parts)) return false;
    if (parts.size() > static_cast<std::size_t>(cform::MaxFormParts)) return false;
    for (const Part& p : parts)
        if (p.count > 255 || p.mass > 255) return false;
    std::vector<Part> ordered;
    for (std::int32_t z : kFormulaOrder)
        for (const Part& p : parts)
            if (p.z == z) ordered.push_back(p);
    for (const Part& p : parts)
        if (std::find(kFormulaOrder.begin(), kFormulaOrder.end(), p.z) == kFormulaOrder.end())
            ordered.push_back(p);
    cform::TFormulaRec out;
    out.NumAtoms = static_cast<std::int32_t>(ordered.size());
    for (std::int32_t k = 1; k <= out.NumAtoms; ++k) {
        const Part& p = ordered[static_cast<std::size_t>(k - 1)];
        out.AtNum[k] = static_cast<std::uint8_t>(p.z);
        out.AtWgt[k] = static_cast<std::uint8_t>(p.mass);
        out.AtCnt[k] = static_cast<std::uint8_t>(p.count);
    }
    rec = out;
    return true;
}

double TCTab::CalcChemMolWeight() const {
    std::vector<Part> parts;
    tallyAtoms(*this, nAtoms_, parts);  // an atom of no element weighs nothing
    double sum = 0.0;
    for (const Part& p : parts) sum += CData::ChemAtWeight(p.z) * p.count;
    return sum;
}

}  // namespace kro::CStruct
