/*
 * Tests TMolForm, the molecular formula control: its defaults, part accessors that ignore values
 * they cannot store, formula text versus the formula record, the mass search, Assign, and
 * repainting from setters. The formula is kept both as entered text and as a record of parts with
 * element, mass number and count. AsString shows symbol and count, while GetMolFormula adds each
 * part's mass number. CountingView records how often the control reports a new picture to its
 * host.
 */
#include <gtest/gtest.h>

#include "kro/chemistry_ui/cformControl.h"

using namespace kro::cform;
namespace pf = kro::platform;

namespace {

// Counts the pictures a control hands to its host.
struct CountingView : pf::IControlView {
    int changes = 0;
    void BufferChanged() override { ++changes; }
    void CursorChanged() override {}
    void BoundsChanged() override {}
};

TEST(cformControl, Defaults) {
    TMolForm m;
    EXPECT_EQ(m.GetWidth(), 120);
    EXPECT_EQ(m.GetFormulaText(), "H2O");
    EXPECT_EQ(m.GetNumAtoms(), 2);
    EXPECT_EQ(m.AsString(0), "H2 O ");
    EXPECT_EQ(m.GetMolFormula(), "1H2 16O ");
    EXPECT_EQ(m.NominalMolWgt(), 18);
    // The chemical weight sums average atomic weights: 2 × 1.00797 + 15.9994.
    EXPECT_DOUBLE_EQ(m.ChemMolWgt(), 2 * 1.00797 + 15.9994);
    EXPECT_EQ(m.GetColorBkg(), pf::clSilver);
    EXPECT_EQ(m.GetColorTxt(), pf::clBlack);
    EXPECT_EQ(m.GetAlignment(), pf::taCenter);
    EXPECT_EQ(m.GetIsotopeVis(), ivSpecial);
    EXPECT_TRUE(m.GetUseDeuterium());
    EXPECT_FALSE(m.GetShowAsText());
    EXPECT_FALSE(m.GetTransparent());
    EXPECT_EQ(m.GetSearch().Tolerance(), 0.05);
}

TEST(cformControl, PartAccessorsIgnoreWhatTheyCannotStore) {
    TMolForm m;  // H2 O
    // Parts are numbered from 1, so part 0 and parts beyond NumAtoms read 0.
    EXPECT_EQ(m.GetAtNum(0), 0);
    EXPECT_EQ(m.GetAtNum(3), 0);
    EXPECT_EQ(m.GetAtCnt(1), 2);
    // Traced: part 2 becomes sulphur with weight 34, element 104 and weight 256 are ignored, count
    // -1 is ignored, and hydrogen gets 4, giving "1H4 34S ".
    m.SetAtNum(2, 16);   // O -> S
    m.SetAtNum(2, 104);  // no element
    m.SetAtNum(3, 6);    // beyond NumAtoms
    m.SetAtWgt(2, 34);
    m.SetAtWgt(2, 256);  // does not fit a byte
    m.SetAtCnt(1, -1);
    m.SetAtCnt(1, 4);
    EXPECT_EQ(m.GetMolFormula(), "1H4 34S ");
    // NumAtoms 0, 21 and -1 are all ignored. Setting 1 then drops the sulphur part.
    for (int n : {0, 21, -1}) m.SetNumAtoms(n);
    EXPECT_EQ(m.GetNumAtoms(), 2);
    m.SetNumAtoms(1);
    EXPECT_EQ(m.AsString(0), "H4 ");
    EXPECT_EQ(m.GetAtNum(2), 0);
}

TEST(cformControl, FormulaTextClearAndCompare) {
    TMolForm a, b;
    a.SetMolFormula("C2H6O");
    EXPECT_EQ(a.GetFormulaText(), "C2H6O");
    b.ReadFromString("C2 H6");
    // ReadFromString fills the record but not the text, which keeps its default "H2O".
    EXPECT_EQ(b.GetFormulaText(), "H2O");  // reading does not store the text
    // C2H6O against C2H6 gives 1, and the reverse gives 2. Against a cleared formula the result is
    // -2.
    EXPECT_EQ(a.CompareTo(b), 1);
    EXPECT_EQ(b.CompareTo(a), 2);
    // The property's text reads back into the same formula.
    a.SetMolFormula("238U F6");
    b.SetMolFormula(a.GetMolFormula());
    EXPECT_EQ(b.GetFormulaRec(), a.GetFormulaRec());
    a.Clear();
    EXPECT_EQ(a.GetFormulaText(), "");
    EXPECT_EQ(a.GetNumAtoms(), 0);
    EXPECT_EQ(a.AsString(1), "");
    EXPECT_EQ(a.CompareTo(b), -2);
}

TEST(cformControl, SearchHitsBecomeTheFormula) {
    TFormulaRec lower, upper;
    upper.NumAtoms = 2;
    upper.AtNum[1] = 6;
    upper.AtWgt[1] = 12;
    upper.AtCnt[1] = 10;
    upper.AtNum[2] = 1;
    upper.AtWgt[2] = 1;
    upper.AtCnt[2] = 22;
    TMolForm m;
    // The upper record allows up to 10 carbons and 22 hydrogens. The target nominal mass is 16
    // within 0.05, so the first hit is C H4 (12 + 4). A further search finds nothing and leaves
    // the formula unchanged.
    EXPECT_TRUE(m.InitFindFormula(16.0, 0.05, lower, upper));
    ASSERT_TRUE(m.FindFormulaNominalMass(true));
    EXPECT_EQ(m.AsString(0), "C H4 ");
    EXPECT_FALSE(m.FindFormulaNominalMass(true));
    EXPECT_EQ(m.AsString(0), "C H4 ");
    ASSERT_TRUE(m.FindFormulaExactMass(false));
    EXPECT_EQ(m.AsString(0), "C H4 ");
}

TEST(cformControl, AssignCopiesFormulaAppearanceAndSearch) {
    TFormulaRec lower, upper;
    upper.NumAtoms = 2;
    upper.AtNum[1] = 6;
    upper.AtWgt[1] = 12;
    upper.AtCnt[1] = 10;
    upper.AtNum[2] = 1;
    upper.AtWgt[2] = 1;
    upper.AtCnt[2] = 22;
    TMolForm a, b;
    a.SetMolFormula("13C H4");
    a.SetColorBkg(pf::clWhite);
    a.SetColorTxt(pf::clNavy);
    a.SetAlignment(pf::taRightJustify);
    a.SetIsotopeVis(ivAlways);
    a.SetUseDeuterium(false);
    a.SetShowAsText(true);
    a.InitFindFormula(16.0, 0.01, lower, upper);
    a.FindFormulaNominalMass(false);  // C H4; the next hit is H16
    // Assign copies the search position as well as the formula and appearance, so b's next search
    // goes on from a's hit and finds H16.
    b.Assign(a);
    EXPECT_EQ(b.GetFormulaText(), "13C H4");
    EXPECT_EQ(b.GetFormulaRec(), a.GetFormulaRec());
    EXPECT_EQ(b.GetColorBkg(), pf::clWhite);
    EXPECT_EQ(b.GetColorTxt(), pf::clNavy);
    EXPECT_EQ(b.GetAlignment(), pf::taRightJustify);
    EXPECT_EQ(b.GetIsotopeVis(), ivAlways);
    EXPECT_FALSE(b.GetUseDeuterium());
    EXPECT_TRUE(b.GetShowAsText());
    EXPECT_EQ(b.GetSearch().Tolerance(), 0.01);
    ASSERT_TRUE(b.FindFormulaNominalMass(false));  // continues where a stopped
    EXPECT_EQ(b.AsString(0), " H16 ");
}

TEST(cformControl, SettersRepaintOnlyOnChange) {
    TMolForm m;
    CountingView view;
    m.SetView(&view);
    // Attaching the view may already paint, so the count restarts here. Setting values equal to
    // the current ones must not paint.
    view.changes = 0;
    m.SetColorBkg(pf::clSilver);
    m.SetAlignment(pf::taCenter);
    m.SetIsotopeVis(ivSpecial);
    m.SetUseDeuterium(true);
    EXPECT_EQ(view.changes, 0);
    m.SetColorBkg(pf::clWhite);
    EXPECT_GT(view.changes, 0);
    EXPECT_EQ(m.FrontBuffer().GetPixel(0, 0), pf::clWhite);

    // A transparent control is invalidated, not painted at once.
    m.SetTransparent(true);
    // Update first brings the control up to date, so the following setter has something to
    // invalidate.
    m.Update();
    m.SetAlignment(pf::taLeftJustify);
    EXPECT_TRUE(m.IsInvalid());
    // view is destroyed before m, so the control is detached from it first.
    m.SetView(nullptr);
}

}  // namespace
