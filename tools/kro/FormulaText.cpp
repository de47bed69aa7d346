/*
 * Joins the part that the chemistry library renders for each atom entry 1..NumAtoms, with a blank
 * between parts, passing the "show mass" flag only for isotopes that are neither principal nor
 * mass-2 hydrogen.
 */
#include "FormulaText.h"

#include "kro/chemistry/CData.h"

namespace kro_tool {

std::string FormulaText(const kro::cform::TFormulaRec& rec) {
    std::string text;
    for (int i = 1; i <= rec.NumAtoms; ++i) {
        const int z = rec.AtNum[i], mass = rec.AtWgt[i];
        // Hydrogen of mass 2 is passed as plain, like a principal isotope.
        const bool plain = mass == kro::CData::IntAtWeight(z) || (z == 1 && mass == 2);
        const std::string part = kro::cform::ChemElem(z, mass, rec.AtCnt[i], plain ? 0 : 1);
        // An entry the library renders as empty, for example one with a zero count, adds no blank.
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

}  // namespace kro_tool
