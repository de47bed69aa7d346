// Molecular formulas: the exchange record TFormulaRec, parsing and printing
// of formula texts, molecular weights, comparison, and the search for
// formulas of a given nominal or exact mass.
//
// The formula logic is free functions over TFormulaRec and the search class
// TFormulaSearch. It needs no display and links no GUI toolkit (library
// kro_chemistry); the TMolForm control that paints a formula is in
// kro/chemistry_ui/cformControl.h (library kro_chemistry_ui). Nothing here
// raises: bad input gives false, 0 or an empty text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kro::cform {

// A formula holds at most this many parts (element, isotope mass, count).
inline constexpr std::int32_t MaxFormParts = 20;

// Twenty byte fields addressed 1..20. Like every formula routine, the
// fields never raise: an index outside 1..20 reads 0, and a write to it is
// ignored (it goes nowhere, so no neighbouring field or memory changes).
class TFormulaBytes {
public:
    // One field as an assignable value; a field outside 1..20 reads 0 and
    // drops what is written to it.
    class Ref {
    public:
        Ref(const Ref&) = default;
        operator std::uint8_t() const { return p_ ? *p_ : std::uint8_t{0}; }
        Ref& operator=(std::uint8_t v) {
            if (p_) *p_ = v;
            return *this;
        }
        // Copies the value, as an assignment between two fields should.
        Ref& operator=(const Ref& other) { return *this = static_cast<std::uint8_t>(other); }

    private:
        friend class TFormulaBytes;
        explicit Ref(std::uint8_t* p) : p_(p) {}
        std::uint8_t* p_;
    };

    Ref operator[](std::int32_t i) { return Ref(inRange(i) ? &v_[index(i)] : nullptr); }
    std::uint8_t operator[](std::int32_t i) const { return inRange(i) ? v_[index(i)] : 0; }
    bool operator==(const TFormulaBytes&) const = default;

private:
    static bool inRange(std::int32_t i) { return i >= 1 && i <= MaxFormParts; }
    static std::size_t index(std::int32_t i) { return static_cast<std::size_t>(i - 1); }
    std::array<std::uint8_t, MaxFormParts> v_{};
};

// A molecular formula as parts 1..NumAtoms, copied by value. The connection
// table fills it; the formula search reads its bounds from it. A record whose
// NumAtoms lies outside 0..20 is treated as holding no parts.
struct TFormulaRec {
    std::int32_t NumAtoms = 0;
    TFormulaBytes AtNum;  // atomic number of each part
    TFormulaBytes AtWgt;  // isotope mass (mass number) of each part
    TFormulaBytes AtCnt;  // number of atoms of each part
    bool operator==(const TFormulaRec&) const = default;
};

// Reads one part of a formula text from the 1-based `position` on and leaves
// `position` on the first character not used. A part is an optional isotope
// mass, a symbol and an optional count ("13C", "H4", "D2"); blanks, commas
// and full stops separate parts, other characters are skipped. Letters are
// read case-insensitively and consecutive letters form one symbol, so "CH4"
// names no element. "D" is hydrogen of mass 2. A missing or zero mass means
// the principal isotope, a missing or zero count means 1.
// Returns false (all outputs 0) when no symbol is left, the symbol names no
// element, or the mass or count does not fit its byte field (above 255): such
// a part would otherwise be stored as a different formula.
bool ScanNextFormPart(const std::string& formula, std::int32_t& position,
                      std::int32_t& atomicNumber, std::int32_t& isotopeMass, std::int32_t& count);

// Parses `formula` into `rec` part by part until a part cannot be read;
// parts beyond the twentieth are dropped. Unused parts are zeroed.
void ReadFromString(const std::string& formula, TFormulaRec& rec);

// One printed part: mode 1 gives isotope mass, symbol and count ("13C2"),
// any other mode symbol and count ("C2"). A count of 1 is not printed;
// hydrogen of mass 2 prints as "D". Empty for an unknown element or a count
// below 1.
std::string ChemElem(std::int32_t atomicNumber, std::int32_t isotopeMass, std::int32_t count,
                     std::uint8_t mode);

// The parts printed by ChemElem one after another, each followed by one
// blank ("H2 O ", mode 1 "1H2 16O ", "13C 1H4 "); empty when the record holds
// no parts. Mode 1 output parses back into the same parts: since digits after
// a symbol and a blank read as its count, a part of one atom followed by a
// printed part other than ordinary hydrogen shows its count ("238U1 19F6 ",
// not "238U 19F6 ", which reads as U19 F6).
std::string AsString(const TFormulaRec& rec, std::int32_t mode);

// The formula in one line as people write it: the parts with a count above
// 0, blank-separated, a count of 1 not printed, and an isotope mass only
// where the isotope is not the principal one and not D ("C6 H12 O6",
// "13C H4", "C D3 O D"). Empty for a record without parts.
std::string FormulaText(const TFormulaRec& rec);

// Sum of the elements' natural weights; isotope masses are ignored, so D
// weighs as hydrogen.
double ChemMolWgt(const TFormulaRec& rec);
// Sum of isotope mass times count.
std::int32_t NominalMolWgt(const TFormulaRec& rec);
// Sum of the exact masses of the parts' isotopes (CData::IsotopeMass) times
// their counts: 13C weighs 13.00335, D 2.01410. NaN when a part names an
// isotope of unknown mass; 0 for a record without parts.
double ExactMolWgt(const TFormulaRec& rec);

// Compares two formulas by (element, isotope mass) counts: 0 when equal, 1
// when `a` contains `b`, 2 when `a` is contained in `b`, -1 when neither,
// -2 when either holds no parts. 13C and 12C count as different entries.
std::int32_t CompareTo(const TFormulaRec& a, const TFormulaRec& b);

// The chemical plausibility rule of the formula search: with the counts of
// C, H, N and the halogens F, Cl, Br, I, H + F + Cl + Br + I <= 2C + N + 2.
bool FormulaIsPlausible(const TFormulaRec& rec);

// Enumerates the formulas of a given mass over element count ranges.
//
// The candidates run like an odometer: every count starts at its upper bound
// and steps down to its lower bound, the last element fastest. Each call
// returns the next hit in that order and keeps its place, so repeated calls
// give successive solutions; the call after the last one returns false and
// starts over. Ranges of counts whose reachable masses cannot meet the target
// are skipped without visiting them, which gives the same solutions in the
// same order as visiting every combination. Also when the last combination
// (all counts at their lower bounds) is a solution, the call after it
// returns false before the search starts over.
class TFormulaSearch {
public:
    // Sets the target mass and tolerance and the elements to vary: the parts
    // of `upper` (atomic number, isotope mass, highest count) with the lowest
    // counts from the same parts of `lower`. A lower count above the upper
    // one pins that element at the upper count. Always true. A search with
    // no elements (upper.NumAtoms 0, or no InitFindFormula) finds nothing,
    // not even the empty formula.
    bool InitFindFormula(double mass, double tolerance, const TFormulaRec& lower,
                         const TFormulaRec& upper);
    // Next formula whose nominal mass (isotope masses of `upper`) equals the
    // target mass rounded to the nearest integer, a tie to the even one (28.5
    // searches 28, 29.5 searches 30). On a hit `result` receives the
    // elements of `upper` with the found counts (zero counts included);
    // otherwise it is left alone. With `check`, implausible formulas are
    // passed over (FormulaIsPlausible).
    bool FindFormulaNominalMass(bool check, TFormulaRec& result);
    // Next formula whose exact mass (principal isotopes' exact weights) lies
    // strictly within the tolerance of the target mass.
    bool FindFormulaExactMass(bool check, TFormulaRec& result);

    double Mass() const { return mass_; }
    double Tolerance() const { return tolerance_; }
    const TFormulaRec& LowerBounds() const { return lower_; }
    const TFormulaRec& UpperBounds() const { return upper_; }
    // The current count of element i (1..20) of the odometer; 0 outside.
    std::int32_t Counter(std::int32_t i) const;

private:
    // Masses and the sorted sums reachable by each tail of the elements,
    // prepared once per kind of mass after InitFindFormula.
    struct Plan {
        bool ready = false;
        std::vector<double> weight;                 // per element
        std::vector<double> tailMin, tailMax;       // [k]: elements k.. at lowest / highest counts
        std::vector<std::vector<double>> tailSums;  // [k]: all sums of elements k.., or empty
        std::vector<bool> tailKnown;                // [k]: tailSums[k] is complete
    };

    bool find(bool exact, bool check, TFormulaRec& result);
    void preparePlan(Plan& plan, bool exact) const;
    bool advanceToCandidate(const Plan& plan, double windowLo, double windowHi);
    std::int32_t skipRestFrom(std::int32_t k);
    std::int32_t step();

    double mass_ = 0.0;
    double tolerance_ = 0.05;
    TFormulaRec lower_;
    TFormulaRec upper_;
    std::int32_t parts_ = 0;   // elements searched
    bool endPending_ = false;  // the last hit wrapped the odometer around
    std::array<std::int32_t, MaxFormParts> counter_{};
    std::array<std::int32_t, MaxFormParts> lowest_{};  // effective lower bounds
    std::array<std::int32_t, MaxFormParts> highest_{};
    Plan nominalPlan_;
    Plan exactPlan_;
};

}  // namespace kro::cform
