// kro cas: check a CAS registry number and print it in CAS notation.
#include <algorithm>
#include <iostream>

#include "Command.h"
#include "kro/chemistry/CData.h"

namespace {

int run(const kro_tool::Args& args) {
    if (args.size() != 1)
        throw kro_tool::UsageError(
            "cas needs one number, e.g. kro cas 7732-18-5 or kro cas 7732185");
    const std::string& text = args[0];
    // Either the plain integer or CAS notation, digits only; blanks around.
    const auto first = text.find_first_not_of(' ');
    const std::string core = first == std::string::npos
                                 ? std::string()
                                 : text.substr(first, text.find_last_not_of(' ') - first + 1);
    auto digitsOnly = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    const bool isPlain = digitsOnly(core);
    // Notation means digits, '-', two digits, '-', one digit: in "7732-18-5" (size 9) the dashes
    // sit at 4 and 7. "-18-5", with no leading digits, also passes.
    const bool isNotation =
        core.size() >= 5 && core[core.size() - 2] == '-' && core[core.size() - 5] == '-' &&
        digitsOnly(core.substr(core.size() - 4, 2)) && digitsOnly(core.substr(core.size() - 1)) &&
        (core.size() == 5 || digitsOnly(core.substr(0, core.size() - 5)));
    if (!isPlain && !isNotation)
        throw kro_tool::UsageError("not a CAS registry number: '" + text + "'");
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // Leading zeros go but one digit stays, so "0000" becomes "0"; the length test before stoll
    // keeps the conversion from overflowing.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 10 || std::stoll(digits) > 2147483647)
        throw kro_tool::UsageError("CAS number too large: '" + text + "'");
    std::int32_t number = static_cast<std::int32_t>(std::stoll(digits));
    if (!isPlain) kro::CData::ConvertStrToCASNr(text, number);
    const std::string formatted = kro::CData::FormatCASNr(number);
    if (kro::CData::CheckCASNr(number)) {
        std::cout << formatted << ": valid\n";
        return 0;
    }
    int expected = 0;
    while (expected < 9 && !kro::CData::CheckCASNr(number - number % 10 + expected)) ++expected;
    std::cout << formatted << ": invalid check digit (" << expected << " expected)\n";
    return 1;
}

// Registers cas with its usage text and runner.
const kro_tool::Registrar reg(
    {"cas",
     "  kro cas NUMBER\n"
     "      check a CAS registry number given as 7732-18-5 or 7732185 and print\n"
     "      it in CAS notation; exits 1 when the check digit is wrong\n",
     run});

}  // namespace
