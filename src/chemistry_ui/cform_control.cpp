// TMolForm: the formula state, its setters and the search calls.
#include "kro/chemistry/CData.h"
#include "kro/chemistry_ui/cformControl.h"

namespace kro::cform {

// Starts as water: hydrogen mass 1 count 2, then oxygen mass 16 count 1, in a 120 by 28 box.
TMolForm::TMolForm(platform::TComponent* AOwner) : platform::TGraphicControl(AOwner) {
    parts_.NumAtoms = 2;
    parts_.AtNum[1] = 1;
    parts_.AtWgt[1] = 1;
    parts_.AtCnt[1] = 2;
    parts_.AtNum[2] = 8;
    parts_.AtWgt[2] = 16;
    parts_.AtCnt[2] = 1;
    SetBounds(GetLeft(), GetTop(), 120, 28);
}

// A transparent control only invalidates, so its paint waits for the next paint cycle; an opaque
// one repaints at once.
void TMolForm::repaintFormula() {
    if (transparent_)
        Invalidate();
    else
        Repaint();
}

// The colours repaint at once even when transparent: only the text and its
// background change, not what lies behind the control.
void TMolForm::SetColorBkg(platform::TColor c) {
    if (c == colorBkg_) return;
    colorBkg_ = c;
    Repaint();
}

void TMolForm::SetColorTxt(platform::TColor c) {
    if (c == colorTxt_) return;
    colorTxt_ = c;
    Repaint();
}

void TMolForm::SetIsotopeVis(TIsotVisib v) {
    if (v == isotopeVis_) return;
    isotopeVis_ = v;
    repaintFormula();
}

void TMolForm::SetShowAsText(bool v) {
    if (v == showAsText_) return;
    showAsText_ = v;
    repaintFormula();
}

void TMolForm::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    repaintFormula();
}

void TMolForm::SetUseDeuterium(bool v) {
    if (v == useDeuterium_) return;
    useDeuterium_ = v;
    repaintFormula();
}

void TMolForm::SetAlignment(platform::TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    repaintFormula();
}

// Keeps the raw text, which show-as-text paints, and parses the same text into the parts.
void TMolForm::SetMolFormula(const std::string& formula) {
    text_ = formula;
    cform::ReadFromString(formula, parts_);
    repaintFormula();
}

// Changes the parts only, so the stored text may no longer match them.
void TMolForm::ReadFromString(const std::string& formula) {
    cform::ReadFromString(formula, parts_);
    repaintFormula();
}

namespace {
bool inParts(const TFormulaRec& rec, std::int32_t i) {
    return i >= 1 && i <= rec.NumAtoms;
}
bool isByte(std::int32_t v) {
    return v >= 0 && v <= 255;
}
}  // namespace

// Each getter returns 0 for an index outside 1..NumAtoms.
std::int32_t TMolForm::GetAtNum(std::int32_t i) const {
    return inParts(parts_, i) ? parts_.AtNum[i] : 0;
}
std::int32_t TMolForm::GetAtWgt(std::int32_t i) const {
    return inParts(parts_, i) ? parts_.AtWgt[i] : 0;
}
std::int32_t TMolForm::GetAtCnt(std::int32_t i) const {
    return inParts(parts_, i) ? parts_.AtCnt[i] : 0;
}

// These part setters ignore bad values and do not repaint; the change shows at the next paint.
void TMolForm::SetAtNum(std::int32_t i, std::int32_t z) {
    if (inParts(parts_, i) && z >= 1 && z <= CData::MaxAtomicNumber)
        parts_.AtNum[i] = static_cast<std::uint8_t>(z);
}

// A value outside the byte field is ignored instead of wrapped into another
// isotope or count.
void TMolForm::SetAtWgt(std::int32_t i, std::int32_t w) {
    if (inParts(parts_, i) && isByte(w)) parts_.AtWgt[i] = static_cast<std::uint8_t>(w);
}

void TMolForm::SetAtCnt(std::int32_t i, std::int32_t c) {
    if (inParts(parts_, i) && isByte(c)) parts_.AtCnt[i] = static_cast<std::uint8_t>(c);
}

// Values outside 1..MaxFormParts are ignored; raising the count exposes whatever the higher slots
// already hold.
void TMolForm::SetNumAtoms(std::int32_t n) {
    if (n >= 1 && n <= MaxFormParts) parts_.NumAtoms = n;
}

void TMolForm::Clear() {
    text_.clear();
    parts_ = TFormulaRec{};
    repaintFormula();
}

// The search writes into the parts only on a hit, so on false the shown formula stays as it was;
// the search must have been set up with InitFindFormula first.
bool TMolForm::FindFormulaNominalMass(bool check) {
    const bool found = search_.FindFormulaNominalMass(check, parts_);
    repaintFormula();
    return found;
}

bool TMolForm::FindFormulaExactMass(bool check) {
    const bool found = search_.FindFormulaExactMass(check, parts_);
    repaintFormula();
    return found;
}

// Copies the search state too, so the copy resumes from the same odometer position;
// self-assignment returns early, and any other source goes to the base class.
void TMolForm::Assign(const platform::TPersistent& Source) {
    const auto* other = dynamic_cast<const TMolForm*>(&Source);
    if (!other) {
        platform::TGraphicControl::Assign(Source);
        return;
    }
    if (other == this) return;
    alignment_ = other->alignment_;
    colorBkg_ = other->colorBkg_;
    colorTxt_ = other->colorTxt_;
    isotopeVis_ = other->isotopeVis_;
    useDeuterium_ = other->useDeuterium_;
    showAsText_ = other->showAsText_;
    transparent_ = other->transparent_;
    text_ = other->text_;
    parts_ = other->parts_;
    search_ = other->search_;
    repaintFormula();
}

// For a TMolForm destination the work is left to its Assign, so both directions copy the same
// fields.
void TMolForm::AssignTo(platform::TPersistent& Dest) const {
    if (auto* other = dynamic_cast<TMolForm*>(&Dest)) {
        other->Assign(*this);
        return;
    }
    platform::TGraphicControl::AssignTo(Dest);
}

}  // namespace kro::cform
