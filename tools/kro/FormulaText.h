// How the kro tool prints a formula in one line: "C6 H12 O6", "13C H4",
// "C D3 O D".
#pragma once

#include <string>

#include "kro/chemistry/cform.h"

namespace kro_tool {

// The parts without zero counts, blank-separated; a count of 1 is not
// printed, and only isotopes other than the principal one (and D) show their
// mass. Empty for a formula without atoms.
std::string FormulaText(const kro::cform::TFormulaRec& rec);

}  // namespace kro_tool
