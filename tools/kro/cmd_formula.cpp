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

// Formats v with exactly the given number of digits after the point, rounded by printf; for
// example fixed(180.15588, 3) gives "180.156". snprintf cuts off output longer than the buffer
// instead of writing past it.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Removes trailing spaces only; leading spaces, tabs and spaces inside stay, so "C6 H12 " becomes
// "C6 H12".
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Parses the whole text; a part that cannot be read is an error here rather
// than the silent end of the formula, since a user typed all of it.
TFormulaRec readWholeFormula(const std::string& text) {
    TFormulaRec rec;
    // The scan position is 1-based, as the substr(start - 1) below shows; z, mass and count
    // receive the atomic number, isotope mass and count of each scanned part.
    std::int32_t pos = 1, z = 0, mass = 0, count = 0;
    for (;;) {
        // The start of the part is kept because a failed scan may already have moved pos, and the
        // message must quote the text from where the failing part began.
        const std::int32_t start = pos;
        if (!kro::cform::ScanNextFormPart(text, pos, z, mass, count)) {
            std::string rest = text.substr(static_cast<std::size_t>(start - 1));
            // first skips blanks, commas and periods so the message starts at the unreadable
            // token. It is npos only when rest holds nothing but those separators, and then the
            // loop below finds no letter or digit and never uses it.
            const auto first = rest.find_first_not_of(" ,.");
            // Only a leftover that holds a letter or digit is an error; trailing blanks, commas or
            // periods end the formula quietly through the break.
            for (const char c : rest)
                if (std::isalnum(static_cast<unsigned char>(c)))
                    throw std::runtime_error(
                        "cannot read the formula at '" + trimmed(rest.substr(first)) +
                        "' (unknown element, a number above 255, or an element whose "
                        "principal isotope mass is above 255: Fm, Md, Lr)");
            break;
        }
        // Tested before the increment, so the last accepted part fills slot MaxFormParts and no
        // slot beyond it is written.
        if (rec.NumAtoms == kro::cform::MaxFormParts)
            throw std::runtime_error("a formula holds at most 20 parts");
        // NumAtoms goes up first, so parts fill slots 1..NumAtoms and slot 0 is never written. The
        // uint8_t casts keep z, mass and count exactly only while they are at most 255, the limit
        // the error text above names.
        ++rec.NumAtoms;
        rec.AtNum[rec.NumAtoms] = static_cast<std::uint8_t>(z);
        rec.AtWgt[rec.NumAtoms] = static_cast<std::uint8_t>(mass);
        rec.AtCnt[rec.NumAtoms] = static_cast<std::uint8_t>(count);
    }
    // An empty text, or one of separators only, scans no part and ends here.
    if (rec.NumAtoms == 0) throw std::runtime_error("no formula in '" + text + "'");
    return rec;
}

int showFormula(const std::string& text) {
    const TFormulaRec rec = readWholeFormula(text);
    // The formula is echoed as the library renders it, with trailing spaces removed.
    std::cout << "formula: " << trimmed(kro::cform::AsString(rec, 1)) << "\n";
    std::cout << "nominal weight: " << kro::cform::NominalMolWgt(rec) << "\n";
    std::cout << "chemical weight: " << fixed(kro::cform::ChemMolWgt(rec), 3) << "\n";
    // Each atom weighs the exact mass of its isotope. For an isotope without
    // a known mass no number is printed rather than a wrong one.
    const double exact = kro::cform::ExactMolWgt(rec);
    // ExactMolWgt gives NaN when some isotope has no known mass. isnan is needed because NaN
    // compares unequal to every value, itself included.
    if (!std::isnan(exact)) {
        std::cout << "exact mass: " << fixed(exact, 5) << "\n";
    } else {
        std::string unknown;
        // The search stops at the first atom whose IsotopeMass is NaN, so the note names one
        // isotope even when several are unknown.
        for (int i = 1; i <= rec.NumAtoms && unknown.empty(); ++i)
            if (std::isnan(kro::CData::IsotopeMass(rec.AtNum[i], rec.AtWgt[i])))
                unknown = kro::cform::ChemElem(rec.AtNum[i], rec.AtWgt[i], 1, 1);
        // stdout still gets an exact-mass line, so the output keeps its four lines; the
        // explanation goes to stderr.
        std::cout << "exact mass: unknown\n";
        std::cerr << "kro: note: no exact mass is known for the isotope " << unknown << "\n";
    }
    return 0;
}

// "C:0-60,H:0-120,13C:0-2,D:0-4" into lower and upper bound records.
void parseBounds(const std::string& text, TFormulaRec& lower, TFormulaRec& upper) {
    // Both records are reset, so a second --bounds replaces the first one instead of adding to it.
    lower = upper = TFormulaRec{};
    std::stringstream items(text);
    std::string item;
    // An empty item between two commas has no colon and is rejected; a single trailing comma
    // produces no further item.
    while (std::getline(items, item, ',')) {
        const auto colon = item.find(':');
        // The dash is searched from the colon on. For "C:0-60" the colon is at 1 and the dash at
        // 3.
        const auto dash = item.find('-', colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || dash == std::string::npos)
            throw kro_tool::UsageError("bounds must read ELEMENT:LOW-HIGH, not '" + item + "'");
        const std::string symbol = item.substr(0, colon);
        std::int32_t pos = 1, z = 0, mass = 0, count = 0;
        // One element, optionally with an isotope mass in front, and no count.
        const auto letter = symbol.find_first_not_of("0123456789");
        const bool countGiven = letter != std::string::npos &&
                                symbol.find_first_of("0123456789", letter) != std::string::npos;
        // Besides a failed scan, a count, or characters left after the one scanned part (pos still
        // inside the symbol), make the symbol invalid.
        if (!kro::cform::ScanNextFormPart(symbol, pos, z, mass, count) || countGiven ||
            static_cast<std::size_t>(pos) <= symbol.size())
            throw kro_tool::UsageError("unknown element in bounds: '" + symbol +
                                       "' (isotope masses above 255, as for Fm, Md and Lr, "
                                       "cannot be stored)");
        // For "H:0-120" (colon 1, dash 3) the low text is substr(2, 1) = "0" and the high text is
        // substr(4) = "120".
        const long long lo = kro_tool::parseInteger(item.substr(colon + 1, dash - colon - 1),
                                                    "lower bound of " + symbol);
        const long long hi =
            kro_tool::parseInteger(item.substr(dash + 1), "upper bound of " + symbol);
        // The range 0..255 is what the uint8_t AtCnt fields below can hold.
        if (lo < 0 || hi > 255 || lo > hi)
            throw kro_tool::UsageError("bounds of " + symbol +
                                       " must satisfy 0 <= LOW <= HIGH <= 255");
        if (upper.NumAtoms == kro::cform::MaxFormParts)
            throw kro_tool::UsageError("at most 20 elements can be searched");
        // Both records share the count and the 1-based element slots; only AtCnt differs, with
        // lower taking LOW and upper taking HIGH.
        const int i = ++upper.NumAtoms;
        lower.NumAtoms = upper.NumAtoms;
        lower.AtNum[i] = upper.AtNum[i] = static_cast<std::uint8_t>(z);
        lower.AtWgt[i] = upper.AtWgt[i] = static_cast<std::uint8_t>(mass);
        lower.AtCnt[i] = static_cast<std::uint8_t>(lo);
        upper.AtCnt[i] = static_cast<std::uint8_t>(hi);
    }
    // Reached when the --bounds value is empty, which gives getline no item.
    if (upper.NumAtoms == 0) throw kro_tool::UsageError("--bounds names no element");
}

int search(const kro_tool::Args& args) {
    // The tolerance defaults to 0.05.
    double mass = 0.0, tol = 0.05;
    bool haveMass = false, nominal = false, check = false;
    TFormulaRec lower, upper;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // value() moves i past the value it returns, so the loop does not read that value again as
        // an option.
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
    // The tolerance matters only in the exact search; the negated test also rejects NaN, which
    // fails tol > 0.0.
    if (!nominal && !(tol > 0.0)) throw kro_tool::UsageError("--tol must be above 0");

    kro::cform::TFormulaSearch finder;
    // InitFindFormula must come before the Find calls. Each Find call then yields the next formula
    // in result until it returns false.
    finder.InitFindFormula(mass, tol, lower, upper);
    TFormulaRec result;
    int found = 0;
    while (nominal ? finder.FindFormulaNominalMass(check, result)
                   : finder.FindFormulaExactMass(check, result)) {
        // Bounds starting at 0 can make the formula with no atoms a solution
        // (target mass 0); it gets a visible line rather than an empty one.
        const std::string line = kro::cform::FormulaText(result);
        std::cout << (line.empty() ? "(no atoms)" : line) << "\n";
        ++found;
    }
    // Exit 1 when no formula was found, as the help text promises.
    return found > 0 ? 0 : 1;
}

bool isOption(const std::string& a) {
    // A lone "-" or "--" is not an option and is read as formula text.
    return a.size() > 2 && a[0] == '-' && a[1] == '-';
}

int run(const kro_tool::Args& args) {
    if (args.empty()) throw kro_tool::UsageError("formula needs a formula text or --search");
    // The search options may come in any order; any option means a search.
    if (std::any_of(args.begin(), args.end(), isOption)) {
        // Any option without --search is refused here, before search would report it less clearly.
        if (std::find(args.begin(), args.end(), "--search") == args.end())
            throw kro_tool::UsageError("--tol, --bounds, --nominal and --check need --search MASS");
        return search(args);
    }
    // A formula with blanks must arrive quoted as one argument; separate words are not joined.
    if (args.size() != 1)
        throw kro_tool::UsageError(
            "give the formula as one argument, e.g. kro formula \"C6 H12 O6\"");
    return showFormula(args[0]);
}

const kro_tool::Registrar reg(
    {"formula",
     "  kro formula TEXT\n"
     "      parse a molecular formula (\"C6H12O6\", \"13C H4\", \"D2O\") and print\n"
     "      it with isotope masses, its nominal and chemical weight and exact mass.\n"
     "      The chemical weight takes each element's natural weight; the exact\n"
     "      mass weighs every atom as its own isotope (13C 13.00335, D 2.01410).\n"
     "      When an isotope's exact mass is not known (kro knows every isotope\n"
     "      that occurs in nature and the usual labels: 3H, 14C, 18F, 32P, 35S,\n"
     "      125I ...) it prints \"exact mass: unknown\" and a note on stderr\n"
     "      names the isotope.\n"
     "  kro formula --search MASS [--tol TOL] --bounds C:0-60,H:0-120,...\n"
     "              [--nominal] [--check]\n"
     "      print every formula of the given exact mass (within TOL, default\n"
     "      0.05; each element weighed as its principal isotope, even where the\n"
     "      bounds name another) or nominal mass (the isotope masses of the\n"
     "      bounds), in search order; --check drops formulas with more hydrogen\n"
     "      and halogens than 2C+N+2. The options may come in any order. Exits 1\n"
     "      when there is none.\n",
     run});

}  // namespace
