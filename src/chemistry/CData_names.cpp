// Dictionary compression of chemical names: frequent fragments become one
// byte each, coded 128..255.
#include <array>
#include <string_view>

#include "kro/chemistry/CData.h"
#include "kro/runtime/CaseFold.h"

namespace kro::CData {
namespace {

// Entry k (0-based) is coded by the byte 128 + k. Longest first, so a long
// fragment is replaced before a shorter one could take part of it.
constexpr std::array<std::string_view, 128> kFragments{{
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy",
    "mercapt", "salicyl", "benzyl",  "methyl",  "propyl",  "naphth",  "ethoxy",  "sulfid",
    "phenyl",  "acetyl",  "formyl",  "anthra",  "chinon",  "pentyl",  "heptyl",  "saeure",
    "nitril",  "nitrid",  "phosph",  "sulfon",  "pyrrol",  "phthal",  "styrol",  "erythr",
    "butyl",   "ethyl",   "indol",   "nitro",   "amino",   "chlor",   "ether",   "fluor",
    "allyl",   "tetra",   "penta",   "hepta",   "furan",   "hydro",   "cyano",   "hexyl",
    "octyl",   "epoxy",   "cyclo",   "ester",   "inden",   "pyren",   "lacto",   "menth",
    "silic",   "quino",   "piper",   "malon",   "stear",   "xanth",   "xylol",   "vinyl",
    "ortho",   "ammon",   "thren",   "alpha",   "gamma",   "gluc",    "brom",    "imid",
    "mono",    "hexa",    "octa",    "nona",    "deca",    "glyc",    "thio",    "carb",
    "oxim",    "dien",    "semi",    "acid",    "tolu",    "tert",    "anil",    "para",
    "meta",    "acet",    "pyri",    "oxid",    "amid",    "amin",    "phen",    "benz",
    "oxal",    "keto",    "prop",    "tere",    "prog",    "terp",    "quin",    "meth",
    "imin",    "fruc",    "ilid",    "hydr",    "beta",    "oxy",     "per",     "ose",
    "oyl",     "iod",     "lin",     "sil",     "tri",     "iso",     "oxo",     "bis",
    "azo",     "yl",      "on",      "en",      "an",      "ol",      "di",      "in",
}};

constexpr unsigned char kFirstCode = 128;

}  // namespace

std::string CompressChemName(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Such a byte would read back as a fragment: refuse rather than
        // hand out a text that decompresses to a different name.
        if (u >= kFirstCode) return {};
        c = platform::AsciiLower(c);
    }
    for (std::size_t k = 0; k < kFragments.size(); ++k) {
        const std::string_view fragment = kFragments[k];
        const char code = static_cast<char>(kFirstCode + k);
        // A code byte never matches a fragment (all are lower-case ASCII), so
        // a later fragment cannot reach across an earlier replacement.
        for (auto p = text.find(fragment); p != std::string::npos; p = text.find(fragment, p + 1))
            text.replace(p, fragment.size(), 1, code);
    }
    return text;
}

std::string DeCompressChemName(const std::string& compressed) {
    std::string text;
    text.reserve(compressed.size() * 2);
    for (const char c : compressed) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= kFirstCode)
            text += kFragments[u - kFirstCode];
        else
            text += c;
    }
    return text;
}

}  // namespace kro::CData
