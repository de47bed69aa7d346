// kro formula: read a molecular formula and print its weights, or search the
// formulas of a given mass.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

namespace {

using kro::cform::TFormulaRec;

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool principal(int z, int mass) {
    return mass == kro::CData::IntAtWeight(z);
}

// Parses the whole text; a part that cannot be read is an error here rather
// than the silent end of the formula, since a user typed all of it.
TFormulaRec readWholeFormula(const std::string& text) {
    TFormulaRec rec;
    std::int32_t pos = 1, z = 0, mass = 0, count = 0;
    for (;;) {
        const std::int32_t start = pos;
        if (!kro::cform::ScanNextFormPart(text, pos, z, mass, count)) {
            std::string rest = text.substr(static_cast<std::size_t>(start - 1));
            const auto first = rest.find_first_not_of(" ,.");
            for (const char c : rest)
                if (std::isalnum(static_cast<unsigned char>(c)))
                    throw std::runtime_error("cannot read the formula at '" +
                                             trimmed(rest.substr(first)) +
                                             "' (unknown element, or a number above 255)");
            break;
        }
        if (rec.NumAtoms == kro::cform::MaxFormParts)
            throw std::runtime_error("a formula holds at most 20 parts");
        ++rec.NumAtoms;
        rec.AtNum[rec.NumAtoms] = static_cast<std::uint8_t>(z);
        rec.AtWgt[rec.NumAtoms] = static_cast<std::uint8_t>(mass);
        rec.AtCnt[rec.NumAtoms] = static_cast<std::uint8_t>(count);
    }
    if (rec.NumAtoms == 0) throw std::runtime_error("no formula in '" + text + "'");
    return rec;
}

int showFormula(const std::string& text) {
    const TFormulaRec rec = readWholeFormula(text);
    std::cout << "formula: " << trimmed(kro::cform::AsString(rec, 1)) << "\n";
    std::cout << "nominal weight: " << kro::cform::NominalMolWgt(rec) << "\n";
    std::cout << "chemical weight: " << fixed(kro::cform::ChemMolWgt(rec), 3) << "\n";
    // The exact mass is the one the exact-mass search matches: every atom
    // weighs the exact mass of its element's principal isotope. Only those
    // are tabulated, so another isotope (13C, D) is counted as the principal
    // one; the user is told so on stderr, and stdout keeps its one value.
    double exact = 0.0;
    std::string other;
    for (int i = 1; i <= rec.NumAtoms; ++i) {
        if (!principal(rec.AtNum[i], rec.AtWgt[i]) && other.empty())
            other = kro::cform::ChemElem(rec.AtNum[i], rec.AtWgt[i], 1,
                                         rec.AtNum[i] == 1 && rec.AtWgt[i] == 2 ? 0 : 1);
        exact += kro::CData::ExactAtWeight(rec.AtNum[i]) * rec.AtCnt[i];
    }
    std::cout << "exact mass: " << fixed(exact, 5) << "\n";
    if (!other.empty())
        std::cerr << "kro: note: the exact mass counts " << other
                  << " as the principal isotope of its element\n";
    return 0;
}

// "C:0-60,H:0-120,13C:0-2,D:0-4" into lower and upper bound records.
void parseBounds(const std::string& text, TFormulaRec& lower, TFormulaRec& upper) {
    lower = upper = TFormulaRec{};
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto colon = item.find(':');
        const auto dash = item.find('-', colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || dash == std::string::npos)
            throw kro_tool::UsageError("bounds must read ELEMENT:LOW-HIGH, not '" + item + "'");
        const std::string symbol = item.substr(0, colon);
        std::int32_t pos = 1, z = 0, mass = 0, count = 0;
        // One element, optionally with an isotope mass in front, and no count.
        const auto letter = symbol.find_first_not_of("0123456789");
        const bool countGiven = letter != std::string::npos &&
                                symbol.find_first_of("0123456789", letter) != std::string::npos;
        if (!kro::cform::ScanNextFormPart(symbol, pos, z, mass, count) || countGiven ||
            static_cast<std::size_t>(pos) <= symbol.size())
            throw kro_tool::UsageError("unknown element in bounds: '" + symbol + "'");
        const long long lo = kro_tool::parseInteger(item.substr(colon + 1, dash - colon - 1),
                                                    "lower bound of " + symbol);
        const long long hi =
            kro_tool::parseInteger(item.substr(dash + 1), "upper bound of " + symbol);
        if (lo < 0 || hi > 255 || lo > hi)
            throw kro_tool::UsageError("bounds of " + symbol +
                                       " must satisfy 0 <= LOW <= HIGH <= 255");
        if (upper.NumAtoms == kro::cform::MaxFormParts)
            throw kro_tool::UsageError("at most 20 elements can be searched");
        const int i = ++upper.NumAtoms;
        lower.NumAtoms = upper.NumAtoms;
        lower.AtNum[i] = upper.AtNum[i] = static_cast<std::uint8_t>(z);
        lower.AtWgt[i] = upper.AtWgt[i] = static_cast<std::uint8_t>(mass);
        lower.AtCnt[i] = static_cast<std::uint8_t>(lo);
        upper.AtCnt[i] = static_cast<std::uint8_t>(hi);
    }
    if (upper.NumAtoms == 0) throw kro_tool::UsageError("--bounds names no element");
}

// A found formula without its zero counts; isotopes other than the principal
// one (and D) keep their mass.
std::string solutionText(const TFormulaRec& rec) {
    std::string text;
    for (int i = 1; i <= rec.NumAtoms; ++i) {
        const int z = rec.AtNum[i], mass = rec.AtWgt[i];
        const bool plain = principal(z, mass) || (z == 1 && mass == 2);
        const std::string part = kro::cform::ChemElem(z, mass, rec.AtCnt[i], plain ? 0 : 1);
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

int search(const kro_tool::Args& args) {
    double mass = 0.0, tol = 0.05;
    bool haveMass = false, nominal = false, check = false;
    TFormulaRec lower, upper;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw kro_tool::UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--search") {
            mass = kro_tool::parseDouble(value(), "mass");
            haveMass = true;
        } else if (a == "--tol") {
            tol = kro_tool::parseDouble(value(), "tolerance");
        } else if (a == "--bounds") {
            parseBounds(value(), lower, upper);
        } else if (a == "--nominal") {
            nominal = true;
        } else if (a == "--check") {
            check = true;
        } else {
            throw kro_tool::UsageError("unknown argument '" + a + "'");
        }
    }
    if (!haveMass) throw kro_tool::UsageError("--search needs a mass");
    if (upper.NumAtoms == 0) throw kro_tool::UsageError("--bounds is missing");
    if (!nominal && !(tol > 0.0)) throw kro_tool::UsageError("--tol must be above 0");

    kro::cform::TFormulaSearch finder;
    finder.InitFindFormula(mass, tol, lower, upper);
    TFormulaRec result;
    int found = 0;
    while (nominal ? finder.FindFormulaNominalMass(check, result)
                   : finder.FindFormulaExactMass(check, result)) {
        std::cout << solutionText(result) << "\n";
        ++found;
    }
    return found > 0 ? 0 : 1;
}

bool isOption(const std::string& a) {
    return a.size() > 2 && a[0] == '-' && a[1] == '-';
}

int run(const kro_tool::Args& args) {
    if (args.empty()) throw kro_tool::UsageError("formula needs a formula text or --search");
    // The search options may come in any order; any option means a search.
    if (std::any_of(args.begin(), args.end(), isOption)) {
        if (std::find(args.begin(), args.end(), "--search") == args.end())
            throw kro_tool::UsageError("--tol, --bounds, --nominal and --check need --search MASS");
        return search(args);
    }
    if (args.size() != 1)
        throw kro_tool::UsageError(
            "give the formula as one argument, e.g. kro formula \"C6 H12 O6\"");
    return showFormula(args[0]);
}

const kro_tool::Registrar reg(
    {"formula",
     "  kro formula TEXT\n"
     "      parse a molecular formula (\"C6H12O6\", \"13C H4\", \"D2O\") and print\n"
     "      it with isotope masses, its nominal and chemical weight and exact mass\n"
     "      (the exact mass weighs every atom as its element's principal isotope)\n"
     "  kro formula --search MASS [--tol TOL] --bounds C:0-60,H:0-120,...\n"
     "              [--nominal] [--check]\n"
     "      print every formula of the given exact mass (within TOL, default\n"
     "      0.05) or nominal mass, in search order; --check drops formulas with\n"
     "      more hydrogen and halogens than 2C+N+2. The options may come in any\n"
     "      order. Exits 1 when there is none.\n",
     run});

}  // namespace
