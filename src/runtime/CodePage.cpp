/*
 * Converts text between Windows-1252 and UTF-8, and between Windows-1252 and OEM code page 437.
 * Both OEM directions use a 256-byte table built at compile time by passing through Unicode: a
 * byte takes the first byte of the other page with the same code point, otherwise a hand-picked
 * best fit, otherwise '?'. The UTF-8 conversions decode and encode code points directly, carrying
 * the five bytes that 1252 leaves undefined as their own code points. Malformed or unmappable
 * input becomes '?' rather than an error.
 */
#include "kro/runtime/CodePage.h"

#include <array>
#include <cstdint>

namespace kro::platform {

namespace {

using Table = std::array<std::uint8_t, 256>;

// Unicode of the Windows-1252 bytes 0x80..0x9F. The undefined bytes carry
// their own C1 code point so that the UTF-8 round trip is lossless.
constexpr std::array<char32_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// These five bytes are skipped while the OEM tables are built, so no OEM byte maps onto them and
// they themselves map to '?'.
constexpr bool isUndefined1252(std::uint8_t b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

constexpr char32_t unicodeOf1252(std::uint8_t b) {
    return (b >= 0x80 && b < 0xA0) ? kWin1252High[b - 0x80] : char32_t{b};
}

// Unicode of the OEM 437 bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kOem437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char32_t unicodeOf437(std::uint8_t b) {
    // Both unicodeOf functions return bytes below 0x80 unchanged, so those bytes map to themselves
    // in both tables.
    return b >= 0x80 ? kOem437High[b - 0x80] : char32_t{b};
}

// A fallback from one code point to a single 7-bit character, usable as a byte in either page
// without further translation.
struct Fit {
    char32_t from;
    char to;  // a 7-bit character, the same in both code pages
};

// Best fits for OEM characters that Windows-1252 lacks.
constexpr Fit kOemFits[] = {
    {0x2502, '|'}, {0x2551, '|'}, {0x2500, '-'}, {0x2550, '-'},  // straight lines
    {0x03B1, 'a'}, {0x0393, 'G'}, {0x03C0, 'p'}, {0x03A3, 'S'},
    {0x03C3, 's'}, {0x03C4, 't'}, {0x03A6, 'F'}, {0x0398, 'T'},
    {0x03A9, 'O'}, {0x03B4, 'd'}, {0x03C6, 'f'}, {0x03B5, 'e'},  // Greek
    {0x2261, '='}, {0x2265, '>'}, {0x2264, '<'}, {0x2248, '~'},  // relations
    {0x207F, 'n'}, {0x221A, 'v'}, {0x20A7, 'P'},
};

// Best fits for Windows-1252 characters that OEM 437 lacks (accents dropped,
// typographic punctuation made plain).
constexpr Fit kAnsiFits[] = {
    {0x00C0, 'A'},  {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'}, {0x00C8, 'E'},  {0x00CA, 'E'},
    {0x00CB, 'E'},  {0x00CC, 'I'}, {0x00CD, 'I'}, {0x00CE, 'I'}, {0x00CF, 'I'},  {0x00D2, 'O'},
    {0x00D3, 'O'},  {0x00D4, 'O'}, {0x00D5, 'O'}, {0x00D8, 'O'}, {0x00D9, 'U'},  {0x00DA, 'U'},
    {0x00DB, 'U'},  {0x00DD, 'Y'}, {0x00E3, 'a'}, {0x00F5, 'o'}, {0x00F8, 'o'},  {0x00FD, 'y'},
    {0x0160, 'S'},  {0x0161, 's'}, {0x017D, 'Z'}, {0x017E, 'z'}, {0x0178, 'Y'},  {0x0152, 'O'},
    {0x0153, 'o'},  {0x201A, ','}, {0x201E, '"'}, {0x2026, '.'}, {0x2018, '\''}, {0x2019, '\''},
    {0x201C, '"'},  {0x201D, '"'}, {0x2013, '-'}, {0x2014, '-'}, {0x00AD, '-'},  {0x2020, '+'},
    {0x2021, '+'},  {0x2039, '<'}, {0x203A, '>'}, {0x02DC, '~'}, {0x02C6, '^'},  {0x2030, '%'},
    {0x00A9, 'c'},  {0x00AE, 'r'}, {0x00A6, '|'}, {0x00D7, 'x'}, {0x00B9, '1'},  {0x00B3, '3'},
    {0x00B4, '\''}, {0x00A8, '"'}, {0x00AF, '-'}, {0x00B8, ','}, {0x2122, 'T'},
};

// Tested only after kOemFits, so the straight lines listed there keep '|' and '-' and only the
// rest of the block becomes '+'.
constexpr bool isBoxCorner(char32_t u) {
    // Every remaining line-drawing character is a corner, tee or crossing.
    return u >= 0x2500 && u <= 0x257F;
}

// For each OEM byte: an exact match in 1252 (the lowest byte wins), then two specific near
// symbols, then the fit list, then '+' for box drawing, and '?' last; every step is skipped once
// out is set. For example, OEM byte 0xB3 holds 0x2502 in kOem437High, which no 1252 byte has, so
// the fit list gives '|'.
constexpr Table buildOemToAnsi() {
    Table t{};
    for (int b = 0; b < 256; ++b) {
        const char32_t u = unicodeOf437(static_cast<std::uint8_t>(b));
        int out = -1;
        // 256 candidates for each of 256 bytes is 65,536 comparisons, paid at compile time because
        // the tables are constexpr.
        for (int a = 0; a < 256 && out < 0; ++a)
            if (!isUndefined1252(static_cast<std::uint8_t>(a)) &&
                unicodeOf1252(static_cast<std::uint8_t>(a)) == u)
                out = a;
        if (out < 0 && u == 0x2219) out = 0xB7;  // bullet operator -> middle dot
        if (out < 0 && u == 0x2310) out = 0xAC;  // reversed not sign -> not sign
        for (const Fit& f : kOemFits)
            if (out < 0 && f.from == u) out = static_cast<unsigned char>(f.to);
        if (out < 0 && isBoxCorner(u)) out = '+';
        t[b] = static_cast<std::uint8_t>(out < 0 ? '?' : out);
    }
    return t;
}

// For each 1252 byte: an exact match in OEM 437, then the bullet fallback, then the fit list, else
// '?'; undefined bytes go straight to '?'.
constexpr Table buildAnsiToOem() {
    Table t{};
    for (int a = 0; a < 256; ++a) {
        int out = -1;
        if (!isUndefined1252(static_cast<std::uint8_t>(a))) {
            const char32_t u = unicodeOf1252(static_cast<std::uint8_t>(a));
            for (int b = 0; b < 256 && out < 0; ++b)
                if (unicodeOf437(static_cast<std::uint8_t>(b)) == u) out = b;
            if (out < 0 && u == 0x2022) out = 0xF9;  // bullet -> bullet operator
            for (const Fit& f : kAnsiFits)
                if (out < 0 && f.from == u) out = static_cast<unsigned char>(f.to);
        }
        t[a] = static_cast<std::uint8_t>(out < 0 ? '?' : out);
    }
    return t;
}

// Both tables are evaluated at compile time, so no start-up work or initialisation order is
// involved at run time.
constexpr Table kOemToAnsi = buildOemToAnsi();
constexpr Table kAnsiToOem = buildAnsiToOem();

// dest must hold length bytes; each byte is read before that same position is written, so source
// and dest may be one buffer. No terminator is added or expected.
void translate(const Table& t, const char* source, char* dest, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        dest[i] = static_cast<char>(t[static_cast<unsigned char>(source[i])]);
}

std::string translate(const Table& t, std::string_view text) {
    // The result has exactly the input's length, one byte for each byte.
    std::string out(text.size(), '\0');
    translate(t, text.data(), out.data(), text.size());
    return out;
}

// Encodes one code point as UTF-8 of one to three bytes: 0xE9 gives C3 A9 and 0x800 gives E0 A0
// 80.
void appendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Every 1252 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Code points below 0x80 and from 0xA0 to 0xFF are the byte itself; the rest are looked up among
// the 32 high entries, so the undefined bytes' own code points come back unchanged and anything
// else gives '?'.
char win1252Of(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kWin1252High[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string Win1252ToUtf8(std::string_view text) {
    std::string out;
    // Each byte becomes at most three UTF-8 bytes; half again is only an initial guess.
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) appendUtf8(out, unicodeOf1252(static_cast<std::uint8_t>(c)));
    return out;
}

// Decodes one UTF-8 sequence at a time and maps its code point to a 1252 byte, giving one output
// byte per decoded character or per rejected byte.
std::string Utf8ToWin1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<std::uint8_t>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t u = 0;
        // The smallest code point each length may carry; a smaller value is an overlong form, so
        // C0 80 decodes to 0 and is rejected.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, u = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, u = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            // A valid four-byte sequence decodes but lies outside 1252, so win1252Of turns it into
            // '?'.
            extra = 3, u = b0 & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte or an impossible lead byte.
            out += '?';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // Running out of input or meeting a byte that is not a continuation ends the sequence
            // as invalid.
            if (j >= n || (static_cast<std::uint8_t>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            u = (u << 6) | (static_cast<std::uint8_t>(text[j]) & 0x3F);
        }
        // Surrogate halves and values past 0x10FFFF are rejected too; F5 to F7 lead bytes can only
        // produce the latter.
        if (!ok || u < minimum || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            // Replace only the lead byte; what follows is looked at afresh, so
            // a truncated sequence does not swallow the next character.
            out += '?';
            // E2 41 thus gives '?' followed by 'A'.
            ++i;
            continue;
        }
        out += win1252Of(u);
        // j stands just past the last continuation byte.
        i = j;
    }
    return out;
}

// One table lookup per byte, so the output has the input's length.
std::string OemToAnsi(std::string_view text) {
    return translate(kOemToAnsi, text);
}
std::string AnsiToOem(std::string_view text) {
    return translate(kAnsiToOem, text);
}

// The caller's buffer forms of the same two tables.
void OemToCharBuff(const char* source, char* dest, std::size_t length) {
    translate(kOemToAnsi, source, dest, length);
}

void CharToOemBuff(const char* source, char* dest, std::size_t length) {
    translate(kAnsiToOem, source, dest, length);
}

}  // namespace kro::platform
