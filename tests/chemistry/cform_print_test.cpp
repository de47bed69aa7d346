/*
 * Tests cform's text output. ChemElem formats one element part, AsString writes a whole
 * TFormulaRec with a blank after each part, and FormulaText gives a blank-separated form that
 * shows only unusual isotopes. Mode 0 drops isotope masses and mode 1 writes them. Mode 1 output
 * is parsed again with ReadFromString to check that it reproduces the record.
 */
#include <gtest/gtest.h>

#include "kro/chemistry/cform.h"

using namespace kro::cform;

namespace {

// Wraps ReadFromString. A text it cannot read, such as "CH4", leaves the default record, which
// prints as an empty string.
TFormulaRec parsed(const std::string& text) {
    TFormulaRec rec;
    ReadFromString(text, rec);
    return rec;
}

TEST(cformPrint, ChemElemModes) {
    struct Case {
        int z, mass, count, mode;
        const char* text;
    };
    // A zero or negative count, atomic number 0, or atomic number 104 each give an empty string
    // rather than partial text.
    const Case cases[] = {
        {6, 12, 1, 0, "C"}, {6, 12, 1, 1, "12C"}, {6, 13, 6, 1, "13C6"}, {6, 13, 6, 0, "C6"},
        {1, 2, 2, 0, "D2"}, {1, 2, 2, 1, "2D2"},  {1, 1, 2, 7, "H2"},    {17, 37, 1, 1, "37Cl"},
        {6, 12, 0, 1, ""},  {0, 12, 1, 1, ""},    {104, 1, 1, 0, ""},    {6, 12, -1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChemElem(c.z, c.mass, c.count, static_cast<std::uint8_t>(c.mode)), c.text);
    }
}

TEST(cformPrint, AsStringModes) {
    struct Case {
        const char* formula;
        const char* mode0;
        const char* mode1;
    };
    const Case cases[] = {
        {"H2O", "H2 O ", "1H2 16O "},
        {"D2O", "D2 O ", "2D2 16O "},
        {"13C H4", "C H4 ", "13C 1H4 "},
        {"U F6", "U F6 ", "238U1 19F6 "},
        {"C O H", "C O H ", "12C1 16O 1H "},
        {"D H O", "D H O ", "2D 1H1 16O "},
        {"CH4", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const TFormulaRec rec = parsed(c.formula);
        EXPECT_EQ(AsString(rec, 0), c.mode0);
        EXPECT_EQ(AsString(rec, 1), c.mode1);
    }
    TFormulaRec junk = parsed("H2O");
    // A record holds at most 20 parts, so a NumAtoms of 21 makes AsString print nothing.
    junk.NumAtoms = 21;
    EXPECT_EQ(AsString(junk, 0), "");
}

// Mode 1 keeps the isotope masses and writes a count of one where a mass
// follows, so it parses back into the same parts.
TEST(cformPrint, ModeOneParsesBackIntoTheSameParts) {
    for (const char* formula : {"H2O", "13C6 H12 O6", "D2O", "3D H O", "C2 H5 37Cl", "U F6", "No",
                                "C H", "C H O", "H D", "C C0 H"}) {
        SCOPED_TRACE(formula);
        const TFormulaRec rec = parsed(formula);
        // Record equality compares atomic number, isotope mass and count of every part, so any
        // mass lost in printing fails here.
        EXPECT_EQ(parsed(AsString(rec, 1)), rec);
    }
}

TEST(cformPrint, FormulaTextShowsOnlyUnusualIsotopes) {
    const std::pair<const char*, const char*> cases[] = {
        {"C6H12O6", "C6 H12 O6"}, {"13C H4", "13C H4"}, {"D2O", "D2 O"},
        {"3H H O", "3H H O"},     {"238U F6", "U F6"},  {"", ""},
    };
    for (const auto& [formula, text] : cases)
        EXPECT_EQ(FormulaText(parsed(formula)), text) << formula;
    TFormulaRec zero = parsed("C2 H6 O");
    zero.AtCnt[3] = 0;  // a part of no atoms is left out
    EXPECT_EQ(FormulaText(zero), "C2 H6");
}

}  // namespace
