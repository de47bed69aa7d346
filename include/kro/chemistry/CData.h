// Element data for atomic numbers 1..103, CAS registry numbers and a
// dictionary compressor for chemical names.
//
// Everything here is a stateless function over constant tables. Nothing
// raises: an atomic number outside 1..103 is answered with an empty string,
// 0 or 0.0, a malformed CAS text with false.
#pragma once

#include <cstdint>
#include <string>

namespace kro::CData {

// The highest atomic number the table answers.
inline constexpr std::int32_t MaxAtomicNumber = 103;

// Element symbol with its usual capitalisation ("H", "Cl").
std::string CElemSymb(std::int32_t atomicNumber);
// English element name in lower case, spelled as this table has always
// spelled it ("litium", "flourine", "vanadin" ...): callers compare on it.
std::string CElemName(std::int32_t atomicNumber);
// The atomic number whose symbol equals `symbol` exactly (case-sensitive, no
// trimming); 0 when none does.
std::int32_t AtomicNumber(const std::string& symbol);

// Mass number of the principal isotope (C 12, Cl 35).
std::int32_t IntAtWeight(std::int32_t atomicNumber);
// Exact mass of the principal isotope.
double ExactAtWeight(std::int32_t atomicNumber);
// Exact mass (u) of the isotope of element `atomicNumber` with the given mass
// number: the principal isotope's from ExactAtWeight, any other isotope that
// occurs in nature, and the radioactive isotopes used as labels (3H, 14C,
// 18F, 32P, 35S, 99Tc, 125I, 131I ...). NaN when the mass is not known (and
// for a mass number of 0).
double IsotopeMass(std::int32_t atomicNumber, std::int32_t massNumber);
// Average atomic weight of the natural element; 0.0 where none is tabulated
// (Tc, Pm, and from Po upward except Th and U).
double ChemAtWeight(std::int32_t atomicNumber);
// Van der Waals radius in angstrom; tabulated for a few elements of 1..53,
// 0.0 everywhere else.
double VDWRadius(std::int32_t atomicNumber);
// Position in the 18-column periodic system grid (rows 0..6 the periods,
// rows 7 and 8 the lanthanides and actinides). Both outputs are 0 for a
// number outside 1..103, which is also the place of hydrogen.
void PerSysCoord(std::int32_t atomicNumber, std::int32_t& column, std::int32_t& row);
// Number of electrons in the outermost shell.
std::int32_t NumOuterElectrons(std::int32_t atomicNumber);

// A CAS registry number is handled as one integer without hyphens
// (50-00-0 is 50000). True when its last digit is the check digit of the
// others. Negative numbers are no registry numbers and give false.
bool CheckCASNr(std::int32_t casNumber);
// The number in CAS notation: 50000 -> "50-00-0", 5 -> "0-00-5". A negative
// number has no CAS notation and gives the empty string.
std::string FormatCASNr(std::int32_t casNumber);
// Parses CAS notation (blanks around it allowed, the first group may be of
// any length, the second has two characters and the last one). Returns
// false and leaves `casNumber` unchanged when the text is not in that form.
// Otherwise `casNumber` receives the number (0 when the digits do not form a
// 32-bit integer) and the result is whether it is valid (CheckCASNr).
bool ConvertStrToCASNr(const std::string& text, std::int32_t& casNumber);

// Lower-cases the name (ASCII letters) and replaces the 128 dictionary
// fragments, longest first, by one byte each (codes 128..255). A name that
// already holds a byte of 128 or above cannot be compressed faithfully, since
// that byte would decompress as a fragment: the result is then the empty
// string, which no other non-empty name compresses to.
std::string CompressChemName(const std::string& name);
// Replaces every byte of 128 and above by its dictionary fragment.
std::string DeCompressChemName(const std::string& compressed);

}  // namespace kro::CData
