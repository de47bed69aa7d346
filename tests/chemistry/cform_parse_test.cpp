#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chemistry/cform.h"

using namespace kro::cform;

namespace {

using Part = std::tuple<int, int, int>;  // atomic number, isotope mass, count

std::vector<Part> partsOf(const std::string& text) {
    TFormulaRec rec;
    ReadFromString(text, rec);
    std::vector<Part> parts;
    for (int i = 1; i <= rec.NumAtoms; ++i)
        parts.emplace_back(rec.AtNum[i], rec.AtWgt[i], rec.AtCnt[i]);
    return parts;
}

TEST(cformParse, Grammar) {
    struct Case {
        const char* text;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"C6 H12 O6", {{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}},
        {"C6H12O6", {{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}},  // counts separate symbols
        {"CH4", {}},                                        // "CH" is no element
        {"C H4", {{6, 12, 1}, {1, 1, 4}}},
        {"13C H4", {{6, 13, 1}, {1, 1, 4}}},
        {"D2O", {{1, 2, 2}, {8, 16, 1}}},
        {"d2o", {{1, 2, 2}, {8, 16, 1}}},
        {"3D", {{1, 3, 1}}},                 // tritium written as an isotope of D
        {"C0 H0", {{6, 12, 1}, {1, 1, 1}}},  // a zero count reads as 1
        {"0C", {{6, 12, 1}}},                // a zero mass is the principal isotope
        {"co", {{27, 59, 1}}},               // one symbol: cobalt, not C and O
        {"cl2,br.i", {{17, 35, 2}, {35, 79, 1}, {53, 127, 1}}},
        {"  C2 - H6 ", {{6, 12, 2}, {1, 1, 6}}},  // other characters are skipped
        {"C2 H6 Xx O", {{6, 12, 2}, {1, 1, 6}}},  // the parse ends at an unknown symbol
        {"13 C", {{6, 13, 1}}},
        {"13 14C", {}},           // a second number cannot follow a mass
        {"C 12", {{6, 12, 12}}},  // a count may follow after a blank
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(partsOf(c.text), c.parts);
    }
}

TEST(cformParse, ScannerLeavesThePositionOnTheStoppingCharacter) {
    const std::string text = "13C2 H4x";
    std::int32_t pos = 1, z = 0, mass = 0, count = 0;
    ASSERT_TRUE(ScanNextFormPart(text, pos, z, mass, count));
    EXPECT_EQ(std::make_tuple(z, mass, count, pos), std::make_tuple(6, 13, 2, 5));
    ASSERT_TRUE(ScanNextFormPart(text, pos, z, mass, count));
    EXPECT_EQ(std::make_tuple(z, mass, count, pos), std::make_tuple(1, 1, 4, 8));
    EXPECT_FALSE(ScanNextFormPart(text, pos, z, mass, count));
    EXPECT_EQ(std::make_tuple(z, mass, count), std::make_tuple(0, 0, 0));

    for (std::int32_t bad : {0, -3, 100}) {
        std::int32_t p = bad;
        EXPECT_FALSE(ScanNextFormPart(text, p, z, mass, count)) << bad;
    }
}

// Counts and isotope masses are bytes in the record. A number that does not
// fit must end the parse instead of wrapping into another formula (C300
// would otherwise be stored as C44).
TEST(cformParse, NumbersAboveAByteAreRefused) {
    struct Case {
        const char* text;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"C300", {}},
        {"C255", {{6, 12, 255}}},
        {"H2 C256 O", {{1, 1, 2}}},
        {"256C", {}},
        {"255C", {{6, 255, 1}}},
        {"C99999999999999999999", {}},
        {"Fm", {}},  // principal isotope 257 has no byte either
        {"No", {{102, 255, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(partsOf(c.text), c.parts);
    }
}

TEST(cformParse, PartsBeyondTwentyAreDropped) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += "C ";
    TFormulaRec rec;
    ReadFromString(text, rec);
    EXPECT_EQ(rec.NumAtoms, 20);
    EXPECT_EQ(rec.AtNum[20], 6);
}

}  // namespace
