// Chemistry tour: element data, CAS numbers, name compression and formulas
// with their weights, the search by mass, and pictures of formula controls.
#include <iomanip>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"
#include "kro/chemistry_ui/cformControl.h"
#include "kro/platform/Bitmap.h"

namespace {

using namespace kro;

// Prints a tour of the chemistry helpers to one stream: data for a few elements, CAS numbers
// formatted and checked, chemical names compressed and restored, formulas read from text with
// their weights, and a search for formulas inside a mass window. The text sections take only an
// output stream and share no state. The picture section builds one formula control per table row,
// sizes a bitmap from their summed heights, and stacks their front buffers into a PNG in the
// context's output directory. The registrar at the end runs the sections in that order.
void elements(std::ostream& out) {
    out << "  Elements (symbol, name, nominal / exact / chemical weight, radius, grid cell):\n";
    for (int z : {1, 6, 17, 26, 57, 92, 103}) {
        // PerSysCoord fills column and row by reference; both start at 0, so something defined is
        // printed even if the call leaves them unchanged.
        std::int32_t column = 0, row = 0;
        CData::PerSysCoord(z, column, row);
        // std::left and std::right are switched per field, and std::fixed stays set on the stream
        // from one iteration to the next.
        out << "    " << std::setw(3) << z << " " << std::left << std::setw(3)
            << CData::CElemSymb(z) << std::setw(12) << CData::CElemName(z) << std::right
            << std::setw(4) << CData::IntAtWeight(z) << std::fixed << std::setprecision(6)
            << std::setw(12) << CData::ExactAtWeight(z) << std::setprecision(5) << std::setw(11)
            << CData::ChemAtWeight(z) << std::setprecision(2) << std::setw(6) << CData::VDWRadius(z)
            << "  (" << column << "," << row << ")\n";
    }
    // Drops the fixed notation set in the loop; the last precision, 2, stays on the stream.
    out << std::defaultfloat;
}

void cas(std::ostream& out) {
    out << "  CAS registry numbers:\n";
    for (std::int32_t n : {50000, 7732185, 7732186, 64175}) {
        // The verdict comes only from CheckCASNr; the loop holds no expected result for any
        // number.
        out << "    " << std::setw(8) << n << " -> " << CData::FormatCASNr(n)
            << (CData::CheckCASNr(n) ? "  valid" : "  check digit wrong") << "\n";
    }
}

void names(std::ostream& out) {
    out << "  Name compression:\n";
    for (const char* name : {"Acetylsalicylsaeure", "2,4,6-Trinitrotoluol", "Tetrahydrofuran"}) {
        // Only the size of the packed string is printed, never its bytes; the same string is then
        // handed back to DeCompressChemName to show the round trip.
        const std::string packed = CData::CompressChemName(name);
        out << "    " << std::left << std::setw(22) << name << std::right << std::setw(3)
            << std::string(name).size() << " -> " << std::setw(2) << packed.size() << " bytes -> "
            << CData::DeCompressChemName(packed) << "\n";
    }
}

void formulas(std::ostream& out) {
    out << "  Formulas (as read, with masses, nominal and chemical weight):\n";
    for (const char* text : {"C6H12O6", "13C H4", "D2O", "C2 H5 37Cl", "U F6"}) {
        cform::TFormulaRec rec;
        // The return value of ReadFromString is not checked; each text gets a record of its own,
        // so nothing carries over from the previous formula.
        cform::ReadFromString(text, rec);
        // AsString is called with 0 and with 1, filling the columns the header calls "as read" and
        // "with masses".
        out << "    " << std::left << std::setw(12) << text << std::setw(14)
            << cform::AsString(rec, 0) << std::setw(22) << cform::AsString(rec, 1) << std::right
            << std::setw(4) << cform::NominalMolWgt(rec) << std::fixed << std::setprecision(3)
            << std::setw(10) << cform::ChemMolWgt(rec) << std::defaultfloat << "\n";
    }
    cform::TFormulaRec a, b;
    cform::ReadFromString("C2H6O", a);
    cform::ReadFromString("C2H6", b);
    // The trailing label is printed whatever CompareTo returns.
    out << "    C2H6O compared to C2H6: " << cform::CompareTo(a, b) << " (contains it)\n";
}

void search(std::ostream& out) {
    // The lower bounds are all zero (a formula text cannot say 0: it reads as 1).
    cform::TFormulaRec lower, upper, hit;
    // Only the upper bounds are read from text, giving the maximum count of each element: C 20, H
    // 40, N 4, O 10.
    cform::ReadFromString("C20 H40 N4 O10", upper);
    cform::TFormulaSearch finder;
    // Mass, tolerance and bounds must be set here before FindFormulaExactMass is called. The loop
    // below calls it until it returns false and prints each hit.
    finder.InitFindFormula(180.0634, 0.003, lower, upper);
    out << "  Plausible formulas of exact mass 180.0634 +- 0.003 (C0-20 H0-40 N0-4 O0-10):\n";
    while (finder.FindFormulaExactMass(true, hit)) out << "    " << cform::AsString(hit, 0) << "\n";
}

// Formula controls stacked into one picture: isotopes shown or not,
// deuterium, the three alignments, a transparent one and verbatim text.
void pictures(gallery::Context& ctx) {
    // One control configuration, plus the note printed beside its formula.
    struct Row {
        const char* formula;
        cform::TIsotVisib isotopes;
        platform::TAlignment alignment;
        bool deuterium, transparent, asText;
        const char* note;
    };
    // Rows 1 to 3 vary alignment, 4 to 6 isotope visibility and 7 to 8 deuterium. Row 9 is the
    // transparent one, and row 10 shows the text verbatim.
    const Row rows[] = {
        {"C6 H12 O6", cform::ivSpecial, platform::taCenter, true, false, false, "centred"},
        {"C6 H12 O6", cform::ivSpecial, platform::taLeftJustify, true, false, false, "left"},
        {"C6 H12 O6", cform::ivSpecial, platform::taRightJustify, true, false, false, "right"},
        {"13C H4", cform::ivSpecial, platform::taCenter, true, false, false, "special isotope"},
        {"13C H4", cform::ivAlways, platform::taCenter, true, false, false, "all isotopes"},
        {"13C H4", cform::ivNone, platform::taCenter, true, false, false, "no isotopes"},
        {"D2O", cform::ivSpecial, platform::taCenter, true, false, false, "deuterium as D"},
        {"D2O", cform::ivSpecial, platform::taCenter, false, false, false, "deuterium as 2H"},
        {"C2 H5 37Cl", cform::ivSpecial, platform::taCenter, true, true, false, "transparent"},
        {"C6H12O6", cform::ivSpecial, platform::taCenter, true, false, true, "as text"},
    };
    // The controls and the sheet share this width, so the picture is a single column.
    constexpr int width = 160;
    // The controls stay alive until after the second loop, which draws their front buffers.
    std::vector<std::unique_ptr<cform::TMolForm>> controls;
    int height = 0;
    for (const Row& r : rows) {
        auto m = std::make_unique<cform::TMolForm>();
        m->Font().SetSize(12);
        m->SetWidth(width);
        m->SetColor(platform::clWhite);  // what shows through a transparent one
        m->SetIsotopeVis(r.isotopes);
        m->SetAlignment(r.alignment);
        m->SetUseDeuterium(r.deuterium);
        m->SetShowAsText(r.asText);
        m->SetTransparent(r.transparent);
        // Only the transparent row changes its text colour.
        if (r.transparent) m->SetColorTxt(platform::clNavy);
        m->SetMolFormula(r.formula);
        // Repaint comes before GetHeight is read and before the front buffer is drawn below.
        m->Repaint();
        // Each control adds its height plus a 2-pixel gap; the drawing loop steps y the same way,
        // and the two must agree or the controls overlap or leave gaps.
        height += m->GetHeight() + 2;
        // The formula printed is the one read back from the control, not the row's text.
        ctx.out << "    " << std::left << std::setw(12) << r.formula << std::setw(18) << r.note
                << std::right << "MolFormula = \"" << m->GetMolFormula() << "\"\n";
        controls.push_back(std::move(m));
    }
    platform::TBitmap sheet(width, height);
    // The gray shows in the 2-pixel gaps, including the one after the last control.
    sheet.Canvas().Brush().SetColor(platform::clGray);
    sheet.Canvas().FillRect({0, 0, width, height});
    int y = 0;
    for (const auto& m : controls) {
        sheet.Canvas().Draw(0, y, m->FrontBuffer());
        y += m->GetHeight() + 2;
    }
    const auto file = ctx.outputDir / "30-chemistry-formulas.png";
    sheet.SaveToFile(file.string());
    ctx.out << "  Formula controls saved to " << file.string() << "\n";
}

// Runs the five sections in order under the "30-chemistry" key.
const gallery::Registrar reg({"30-chemistry", "Chemistry: elements, CAS numbers, formulas",
                              [](gallery::Context& ctx) {
                                  elements(ctx.out);
                                  cas(ctx.out);
                                  names(ctx.out);
                                  formulas(ctx.out);
                                  search(ctx.out);
                                  ctx.out << "  Formula controls:\n";
                                  pictures(ctx);
                              }});

}  // namespace
