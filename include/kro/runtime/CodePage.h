// Code-page conversion at the edges of the library.
//
// kro keeps text as single-byte Windows-1252 strings. Two conversions leave
// that world: UTF-8 (what the system, Qt and files written elsewhere speak)
// and the OEM code page 437 of old DOS files and consoles.
//
// Windows-1252 <-> UTF-8
//   Every 1252 byte has a UTF-8 form. The five bytes that 1252 leaves
//   undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control code
//   points of the same value, so Utf8ToWin1252(Win1252ToUtf8(s)) == s for
//   every s. A character with no 1252 byte becomes '?', and so does every
//   byte of malformed UTF-8 (stray continuation bytes, overlong forms,
//   surrogates, truncated sequences, code points above U+10FFFF).
//
// OEM 437 <-> Windows-1252 (one byte in, one byte out)
//   Bytes 0x00..0x7F are the same in both. Above that, a character that
//   exists in the other code page maps to it exactly, so these characters
//   survive a round trip. A character without an exact counterpart maps to
//   a best fit when a plain character clearly stands for it, otherwise '?':
//   - OEM -> 1252: line-drawing characters become '-', '|' or '+'; Greek
//     letters their Latin look-alike (alpha 'a', Sigma 'S' ...); the
//     relations <=, >=, identical-to and almost-equal become '<', '>', '='
//     and '~'; the bullet operator the middle dot; superscript n 'n'; the
//     square root 'v'; the peseta sign 'P'; the reversed not sign the not
//     sign. Shades, blocks, infinity, intersection and the integral halves
//     become '?'.
//   - 1252 -> OEM: accented letters lose their accent (A-grave 'A',
//     o-tilde 'o', S-caron 'S' ...), quotation marks become '\'' or '"',
//     dashes and the soft hyphen '-', the ellipsis '.', the bullet the OEM
//     bullet operator, the daggers '+', guillemets '<' and '>', the small
//     tilde '~', the modifier circumflex '^', the per-mille sign '%', the
//     copyright and registered signs 'c' and 'r', the broken bar '|', the
//     multiplication sign 'x', the superscripts 1 and 3 '1' and '3', the
//     acute accent '\'', the diaeresis '"', the macron '-', the cedilla ','
//     and the trade mark 'T'. The rest (euro, currency sign, section sign,
//     3/4, eth/thorn, the undefined bytes ...) become '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kro::platform {

std::string Win1252ToUtf8(std::string_view text);
std::string Utf8ToWin1252(std::string_view text);

// Whole-string forms of the two OEM conversions.
std::string OemToAnsi(std::string_view text);
std::string AnsiToOem(std::string_view text);

// Buffer forms: convert length bytes from source to dest. Source and dest may
// be the same buffer (the conversion works byte by byte).
void OemToCharBuff(const char* source, char* dest, std::size_t length);
void CharToOemBuff(const char* source, char* dest, std::size_t length);

}  // namespace kro::platform
