// TMolForm: a control that keeps one molecular formula and paints it with
// small raised isotope masses and lowered counts.
//
// The control lives in kro_chemistry_ui, beside the platform's controls; the
// formula logic it forwards to (kro/chemistry/cform.h) links no GUI toolkit.
// Nothing here raises: setters ignore values they cannot store.
#pragma once

#include <cstdint>
#include <string>

#include "kro/chemistry/cform.h"
#include "kro/platform/Controls.h"

namespace kro::cform {

// Which isotope masses a painted formula shows: none, only those that differ
// from the element's principal isotope, or all.
enum TIsotVisib : std::uint8_t { ivNone, ivSpecial, ivAlways };

// A control that holds one molecular formula and paints it: isotope masses
// raised and counts lowered in a smaller size, aligned left, right or
// centred, optionally transparent. All formula logic is the free functions
// and TFormulaSearch of kro/chemistry/cform.h; the control keeps the state
// and repaints.
class TMolForm : public platform::TGraphicControl {
public:
    explicit TMolForm(platform::TComponent* AOwner = nullptr);

    // ---- appearance (each setter repaints when the value changes)
    platform::TColor GetColorBkg() const { return colorBkg_; }
    void SetColorBkg(platform::TColor c);
    platform::TColor GetColorTxt() const { return colorTxt_; }
    void SetColorTxt(platform::TColor c);
    TIsotVisib GetIsotopeVis() const { return isotopeVis_; }
    void SetIsotopeVis(TIsotVisib v);
    bool GetShowAsText() const { return showAsText_; }
    void SetShowAsText(bool v);
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool GetUseDeuterium() const { return useDeuterium_; }
    void SetUseDeuterium(bool v);
    platform::TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(platform::TAlignment a);

    // ---- the formula
    // Reads AsString(1); writing stores the text, parses it and repaints.
    std::string GetMolFormula() const { return AsString(1); }
    void SetMolFormula(const std::string& formula);
    // The text last given to SetMolFormula (painted verbatim with ShowAsText).
    const std::string& GetFormulaText() const { return text_; }
    // Parts 1..NumAtoms; getters give 0 outside, setters ignore an index
    // outside, an atomic number outside 1..103 and a mass or count outside
    // 0..255.
    std::int32_t GetAtNum(std::int32_t i) const;
    void SetAtNum(std::int32_t i, std::int32_t z);
    std::int32_t GetAtWgt(std::int32_t i) const;
    void SetAtWgt(std::int32_t i, std::int32_t w);
    std::int32_t GetAtCnt(std::int32_t i) const;
    void SetAtCnt(std::int32_t i, std::int32_t c);
    std::int32_t GetNumAtoms() const { return parts_.NumAtoms; }
    // Stored only for 1..20.
    void SetNumAtoms(std::int32_t n);
    // The parts as the exchange record.
    const TFormulaRec& GetFormulaRec() const { return parts_; }

    // Parses like SetMolFormula without storing the text.
    void ReadFromString(const std::string& formula);
    std::string AsString(std::int32_t mode) const { return cform::AsString(parts_, mode); }
    static std::string ChemElem(std::int32_t atomicNumber, std::int32_t isotopeMass,
                                std::int32_t count, std::uint8_t mode) {
        return cform::ChemElem(atomicNumber, isotopeMass, count, mode);
    }
    static bool ScanNextFormPart(const std::string& formula, std::int32_t& position,
                                 std::int32_t& atomicNumber, std::int32_t& isotopeMass,
                                 std::int32_t& count) {
        return cform::ScanNextFormPart(formula, position, atomicNumber, isotopeMass, count);
    }
    double ChemMolWgt() const { return cform::ChemMolWgt(parts_); }
    std::int32_t NominalMolWgt() const { return cform::NominalMolWgt(parts_); }
    std::int32_t CompareTo(const TMolForm& other) const {
        return cform::CompareTo(parts_, other.parts_);
    }
    // Empties the text and every part, then repaints.
    void Clear();
    void ShowIt() { repaintFormula(); }

    // ---- search by mass (see TFormulaSearch); a hit becomes the formula.
    // Every search call repaints.
    bool InitFindFormula(double mass, double tolerance, const TFormulaRec& lower,
                         const TFormulaRec& upper) {
        return search_.InitFindFormula(mass, tolerance, lower, upper);
    }
    bool FindFormulaNominalMass(bool check);
    bool FindFormulaExactMass(bool check);
    const TFormulaSearch& GetSearch() const { return search_; }

    // From another TMolForm: appearance, formula, text and search state.
    // Anything else goes to the platform's assignment.
    void Assign(const platform::TPersistent& Source) override;

protected:
    void AssignTo(platform::TPersistent& Dest) const override;
    void Paint() override;

private:
    // Transparent: invalidate, so the background is laid first; otherwise
    // paint at once.
    void repaintFormula();

    platform::TAlignment alignment_ = platform::taCenter;
    platform::TColor colorBkg_ = platform::clSilver;
    platform::TColor colorTxt_ = platform::clBlack;
    TIsotVisib isotopeVis_ = ivSpecial;
    bool useDeuterium_ = true;
    bool showAsText_ = false;
    bool transparent_ = false;
    std::string text_ = "H2O";
    TFormulaRec parts_;
    TFormulaSearch search_;
    bool painting_ = false;
};

}  // namespace kro::cform
