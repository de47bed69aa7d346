// CAS registry numbers: check digit, notation and parsing.
#include <charconv>
#include <limits>

#include "kro/chemistry/CData.h"

namespace kro::CData {

bool CheckCASNr(std::int32_t casNumber) {
    if (casNumber < 0) return false;
    const std::int32_t check = casNumber % 10;
    std::int32_t rest = casNumber / 10;
    // Digits from the right weigh 1, 2, 3 ...; a rest of 0 still counts as
    // one digit, which adds nothing.
    std::int64_t sum = 0;
    std::int32_t weight = 1;
    do {
        sum += static_cast<std::int64_t>(rest % 10) * weight;
        rest /= 10;
        ++weight;
    } while (rest > 0);
    return sum % 10 == check;
}

std::string FormatCASNr(std::int32_t casNumber) {
    if (casNumber < 0) return {};
    std::string text = std::to_string(casNumber);
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    text.insert(text.size() - 3, 1, '-');  // before the two-digit group
    text.insert(text.size() - 1, 1, '-');  // before the check digit
    return text;
}

bool ConvertStrToCASNr(const std::string& text, std::int32_t& casNumber) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(' ');
    std::string s = text.substr(first, last - first + 1);

    // Exactly two hyphens, two characters between them and one after.
    const auto h1 = s.find('-');
    if (h1 == std::string::npos) return false;
    const auto h2 = s.find('-', h1 + 1);
    if (h2 == std::string::npos || s.find('-', h2 + 1) != std::string::npos) return false;
    if (h2 - h1 != 3 || h2 + 2 != s.size()) return false;

    s.erase(h2, 1);
    s.erase(h1, 1);
    // A leading "+" is accepted, as a user typing a number expects; a "-"
    // cannot occur here (all hyphens are gone), so results are never negative.
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(b, e, value);
    if (b == e || ec != std::errc() || ptr != e) {
        casNumber = 0;
        return false;
    }
    casNumber = value;
    return CheckCASNr(value);
}

}  // namespace kro::CData
