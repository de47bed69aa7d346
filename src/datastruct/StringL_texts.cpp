/*
 * Produces fixed text forms: boolean words, clock-style renderings of a seconds count,
 * byte-to-letter expansion and code page conversion. TimeString splits the seconds into hours,
 * minutes, seconds and hundredths, then joins width-2 fields through two.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kro/datastruct/StringL.h"
#include "kro/runtime/CodePage.h"

namespace kro::StringL {

std::string BoolToStr(bool B, std::int32_t Style) {
    static constexpr const char* kTexts[6][2] = {
        {"FALSE", "TRUE"}, {"F", "T"}, {".F.", ".T."}, {"0", "1"}, {"0", "-1"}, {"00", "FF"},
    };
    // An unknown style falls back to "FALSE"/"TRUE".
    if (Style < 0 || Style > 5) Style = 0;
    return kTexts[Style][B ? 1 : 0];
}

namespace {

// A number in width 2; a padded number gets '0' where the blank would be.
std::string two(double value, bool padded) {
    char buf[400];
    // The values passed are whole numbers, so this gives two characters for 0..99. Hours of 100
    // and above take more characters.
    std::snprintf(buf, sizeof buf, "%2.0f", value);
    std::string s(buf);
    if (padded && s[0] == ' ') s[0] = '0';
    return s;
}

}  // namespace

std::string TimeString(double Seconds, std::int32_t Style) {
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(Seconds > 0)) Seconds = 0;  // negative and NaN
    if (std::isinf(Seconds)) Seconds = 0;
    const double h = std::trunc(Seconds / 3600);
    // For huge values the differences lose their precision; keep each field
    // in its range rather than print a minute of 60 or -1.
    const double m = std::clamp(std::trunc((Seconds - 3600 * h) / 60), 0.0, 59.0);
    const double s = std::clamp(std::trunc(Seconds - 3600 * h - 60 * m), 0.0, 59.0);
    // Hundredths come from the fractional part alone. 3725.5 gives h 1, m 2, s 5 and c 50. Style 0
    // gives "01:02:05.50", and style 2 gives " 1h02" because its hour is not zero-padded.
    const double c = std::clamp(std::trunc((Seconds - std::trunc(Seconds)) * 100), 0.0, 99.0);
    switch (Style) {
        case 0:
            return two(h, true) + ":" + two(m, true) + ":" + two(s, true) + "." + two(c, true);
        case 1:
            return two(h, true) + ":" + two(m, true) + ":" + two(s, true);
        case 2:
            return two(h, false) + "h" + two(m, true);
        case 3:
            return two(h, false) + "h" + two(m, true) + "'" + two(s, true) + "\"";
        case 4:
            return two(h, true) + ":" + two(m, true);
        case 5: {
            // Twelve-hour form: hour 0 shows as 12, and 13 shows as 1 with "p". For example, 13:05
            // gives " 1:05p".
            const double h12 = h == 0 ? 12 : (h > 12 ? h - 12 : h);
            return two(h12, false) + ":" + two(m, true) + (h < 12 ? "a" : "p");
        }
        default:
            return {};
    }
}

// Each listed byte is replaced by ASCII letters and any other byte is copied. Output can grow, so
// reserve adds a quarter.
std::string ExpandDiphtongs(std::string_view S) {
    std::string out;
    out.reserve(S.size() + S.size() / 4);
    for (std::size_t i = 0; i < S.size(); ++i) {
        const auto c = static_cast<unsigned char>(S[i]);
        switch (c) {
            case 0xE4:
                out += "ae";
                break;
            case 0xF6:
                out += "oe";
                break;
            case 0xFC:
                out += "ue";
                break;
            case 0xDF:
                out += "ss";
                break;
            case 0xB5:
                out += 'u';
                break;
            case 0xC4:
            case 0xD6:
            case 0xDC: {
                out += c == 0xC4 ? 'A' : (c == 0xD6 ? 'O' : 'U');
                // The second letter follows the case of the next character, so "AE" stays all
                // capitals unless a lowercase ASCII letter follows.
                const bool smallNext = i + 1 < S.size() && S[i + 1] >= 'a' && S[i + 1] <= 'z';
                out += smallNext ? 'e' : 'E';
                break;
            }
            default:
                out += static_cast<char>(c);
        }
    }
    return out;
}

std::string WinAnsiString(std::string_view S) {
    // Only the first 255 bytes are converted, and the rest is dropped.
    return kro::platform::OemToAnsi(S.substr(0, 255));
}

std::string OEMString(std::string_view S) {
    return kro::platform::AnsiToOem(S.substr(0, 255));
}

}  // namespace kro::StringL
