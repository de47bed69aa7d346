/*
 * Tests the name packing of CData. CompressChemName replaces known fragments of a lower-cased name
 * by single bytes, 128 plus the fragment's index in the dictionary, and DeCompressChemName expands
 * each such byte back. The cases check four things: upper case is folded, longer fragments win
 * over shorter ones, names that already hold bytes of 128 and above are refused with an empty
 * result, and packing then unpacking gives the lower-cased name.
 */
#include <iterator>

#include <gtest/gtest.h>

#include "kro/chemistry/CData.h"

using namespace kro::CData;

namespace {

// Builds a string from character codes so that bytes 128..255 can be written as numbers; each int
// is narrowed to a char.
std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

TEST(CDataNames, CompressesLongestFragmentsFirst) {
    // Worked example: "methylbenzoyl" packs as "methyl", entry 11 (byte 139), followed by
    // "benzoyl", entry 0 (byte 128). In "2-methyl-1-ol" the digits and hyphens stay as they are,
    // and "ol", entry 125, becomes byte 253.
    const std::pair<const char*, std::string> cases[] = {
        {"methylbenzoyl", bytes({139, 128})},
        {"MethylBENZOYL", bytes({139, 128})},
        {"in", bytes({255})},
        {"benzyl", bytes({138})},  // not "benz" + "yl"
        {"xyz", "xyz"},            // nothing to replace
        {"2-methyl-1-ol", "2-" + bytes({139}) + "-1-" + bytes({253})},
        {"", ""},
    };
    for (const auto& [name, packed] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CompressChemName(name), packed);
    }
}

TEST(CDataNames, RoundTripGivesTheLowerCasedName) {
    for (const char* name :
         {"2,4,6-Trinitrotoluol", "Acetylsalicylsaeure", "Benzoylperoxid", "Phenolphthalein",
          "N,N-Dimethylaminopyridin", "Hydroxymethylcyclohexan", "Tetrahydrofuran", "x", "ininin",
          "4-tert-Butylphenol", "Glucose-6-phosphat"}) {
        SCOPED_TRACE(name);
        const std::string packed = CompressChemName(name);
        // A packed name is never longer than the original, because every replaced fragment has at
        // least two characters and becomes one byte.
        EXPECT_LE(packed.size(), std::string(name).size());
        std::string lower = name;
        // Folds only ASCII A..Z, the same folding the round trip is expected to produce.
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(DeCompressChemName(packed), lower);
    }
}

// A byte of 128 and above would decompress as a fragment (the Windows-1252
// "ä" of "äthyl" would): such a name is refused, never corrupted.
TEST(CDataNames, NamesWithHighBytesAreRefused) {
    // An empty string is the refusal result, so a refused name cannot be told apart from an empty
    // input.
    EXPECT_EQ(CompressChemName("\xe4thyl"), "");
    EXPECT_EQ(CompressChemName("Methyl\xff"), "");
    EXPECT_EQ(CompressChemName(bytes({128})), "");
}

// The dictionary entry by entry, typed from the reference list: entry k
// (0-based) is coded by the byte 128 + k.
TEST(CDataNames, EveryDictionaryEntryHasItsCode) {
    // clang-format off
    const char* const entries[] = {
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy",
    "mercapt", "salicyl", "benzyl", "methyl", "propyl", "naphth", "ethoxy", "sulfid",
    "phenyl", "acetyl", "formyl", "anthra", "chinon", "pentyl", "heptyl", "saeure",
    "nitril", "nitrid", "phosph", "sulfon", "pyrrol", "phthal", "styrol", "erythr",
    "butyl", "ethyl", "indol", "nitro", "amino", "chlor", "ether", "fluor",
    "allyl", "tetra", "penta", "hepta", "furan", "hydro", "cyano", "hexyl",
    "octyl", "epoxy", "cyclo", "ester", "inden", "pyren", "lacto", "menth",
    "silic", "quino", "piper", "malon", "stear", "xanth", "xylol", "vinyl",
    "ortho", "ammon", "thren", "alpha", "gamma", "gluc", "brom", "imid",
    "mono", "hexa", "octa", "nona", "deca", "glyc", "thio", "carb",
    "oxim", "dien", "semi", "acid", "tolu", "tert", "anil", "para",
    "meta", "acet", "pyri", "oxid", "amid", "amin", "phen", "benz",
    "oxal", "keto", "prop", "tere", "prog", "terp", "quin", "meth",
    "imin", "fruc", "ilid", "hydr", "beta", "oxy", "per", "ose",
    "oyl", "iod", "lin", "sil", "tri", "iso", "oxo", "bis",
    "azo", "yl", "on", "en", "an", "ol", "di", "in",
    };
    // clang-format on
    ASSERT_EQ(std::size(entries), 128u);
    // Checks each code on its own, so a dictionary that is misordered or shifted fails at the
    // first entry that differs.
    for (int k = 0; k < 128; ++k) {
        SCOPED_TRACE(entries[k]);
        EXPECT_EQ(DeCompressChemName(bytes({128 + k})), entries[k]);
    }
}

TEST(CDataNames, DecompressionExpandsEveryCode) {
    // Codes 128 and 255 expand to "benzoyl" and "in" joined together; bytes below 128, as in "a"
    // and "b", pass through unchanged.
    EXPECT_EQ(DeCompressChemName(bytes({128, 255})), "benzoylin");
    EXPECT_EQ(DeCompressChemName("a" + bytes({139}) + "b"), "amethylb");
    EXPECT_EQ(DeCompressChemName(""), "");
    // Every code expands to a lower-case fragment that compresses back to it.
    for (int code = 128; code <= 255; ++code) {
        const std::string fragment = DeCompressChemName(bytes({code}));
        SCOPED_TRACE(fragment);
        // Every fragment is at least two characters long, and packing it alone gives back its own
        // byte, so no split into shorter entries wins over it.
        EXPECT_GE(fragment.size(), 2u);
        EXPECT_EQ(CompressChemName(fragment), bytes({code}));
    }
}

}  // namespace
