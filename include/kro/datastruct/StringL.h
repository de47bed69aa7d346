// StringL: string routines.
//
//   - number texts            strff, FormatData
//   - searching / replacing   NumberedPos, ReplaceCharInString, ...
//   - trimming and padding    StripLTBlanks, LeftString, AbbrevString, ...
//   - texts                   BoolToStr, TimeString, ExpandDiphtongs
//   - code pages              WinAnsiString, OEMString
//   - UU encoding of a line   UUEncodeStr, UUDecodeStr
//   - scrambling              InitScramble, Scramble, DeScramble
//
// The unit's regular expression matcher TGrep is in StringLGrep.h, the
// extraction script ExtractFromStream in StringLExtract.h.
//
// Strings are Windows-1252 byte strings. Every routine takes its inputs by
// value and returns a new string; none raises. Character positions are
// 1-based. Counts and lengths that callers pass are clamped into their range,
// so no argument can make a routine read outside its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kro::StringL {

// ---------------------------------------------------------------------------
// Number texts

// Decimals >= 0: fixed-point text of X with that many decimals, rounded and
// right-justified in Width (a longer text is not cut). Negative decimals
// other than -2: exponent text in Width (a blank or '-', one digit, '.',
// Width - 9 decimals but at least 1, 'E', the exponent sign, four exponent
// digits). Decimals -2: the exponent text in Width + 2 with the exponent cut
// to two digits; an exponent that needs more makes the whole text '*'.
// Exact midpoints round away from zero, the decimal point is always '.'
// whatever the C locale, and NaN, Inf and -Inf are right-justified in Width.
std::string strff(double X, std::int32_t Width, std::int32_t Decimals);

// Fixed-point text when Decimals is 0..8 and X is 0 or its magnitude fits
// the decimals (1..999999999 for 0 decimals, down to 1e-8..0.99999999 for
// 8); otherwise strff(X, Width + 6, -2).
std::string FormatData(double X, std::int32_t Width, std::int32_t Decimals);

// ---------------------------------------------------------------------------
// Searching and replacing

// Position of the N-th non-overlapping occurrence of Sub in S, searching
// from Start (values below 1 count as 1); 0 when there are fewer than N, when
// N < 1 and when Sub is empty.
std::int32_t NumberedPos(std::string_view Sub, std::string_view S, std::int32_t Start,
                         std::int32_t N);
std::string ReplaceCharInString(std::string S, char OldChar, char NewChar);
// Every occurrence of Find replaced by Repl, left to right; the search goes
// on behind the inserted text, so Repl may contain Find. An empty Find
// changes nothing.
std::string ReplaceStringInString(std::string_view S, std::string_view Find, std::string_view Repl);
// Without case sensitivity, a..z and A..Z count as equal.
std::int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive);
// True when S is not empty and consists of C only.
bool TestAllChar(std::string_view S, char C);

// ---------------------------------------------------------------------------
// Trimming, padding and cleaning

// Blanks (code 32 only) removed at both ends.
std::string StripLTBlanks(std::string_view S);
// Every character below code 32 removed.
std::string RemoveControlChars(std::string_view S);
std::string RemoveCharInString(std::string_view S, char C);
// A non-empty S not ending in '\' (or C) gets one appended; "" stays "".
std::string EnsureTrailingBkSlash(std::string S);
std::string EnsureTrailingChar(char C, std::string S);
// C repeated N times, N clamped to 1..255.
std::string MultiChar(char C, std::int32_t N);
// S padded with blanks to N characters (on the right, on the left, or
// centred with the odd blank after S), or its first N characters when it is
// at least N long. N is clamped to 0..255.
std::string LeftString(std::string_view S, std::int32_t N);
std::string RightString(std::string_view S, std::int32_t N);
std::string CenterString(std::string_view S, std::int32_t N);
// S when it has at most N characters, otherwise its first N - 2 followed by
// ".."; the result never exceeds N characters (N = 1 gives ".", N <= 0 "").
std::string AbbrevString(std::string_view S, std::int32_t N);

// ---------------------------------------------------------------------------
// Texts

// Style 0 TRUE/FALSE, 1 T/F, 2 .T./.F., 3 1/0, 4 -1/0, 5 FF/00; others as 0.
std::string BoolToStr(bool B, std::int32_t Style);
// Seconds (negative counted as 0) as a clock text. Style 0 hh:mm:ss.cc,
// 1 hh:mm:ss, 2 " 5h07", 3 " 5h07'03\"", 4 hh:mm, 5 a 12-hour clock
// " 1:05p" / "12:00a"; other styles give "".
std::string TimeString(double Seconds, std::int32_t Style);
// German letters spelled out: ae oe ue ss for the small umlauts and sharp s,
// u for micro; capital umlauts become Ae/AE (Oe/OE, Ue/UE), the capital form
// unless a small letter a..z follows.
std::string ExpandDiphtongs(std::string_view S);

// ---------------------------------------------------------------------------
// Code pages (at most 255 characters, as short strings)

// OEM code page 437 to Windows-1252, and back (see kro/runtime/CodePage.h
// for the best-fit rule).
std::string WinAnsiString(std::string_view S);
std::string OEMString(std::string_view S);

// ---------------------------------------------------------------------------
// UU encoding of one line

// A line of at most 95 bytes: the length character, then the bits in groups
// of six, each as value + 32 with 0 written as '`'; no padding. 96 bytes or
// more give "".
std::string UUEncodeStr(std::string_view S);
// The inverse; a text shorter than 2 characters gives "". Stops after the
// announced number of bytes or at the end of the text.
std::string UUDecodeStr(std::string_view S);

// ---------------------------------------------------------------------------
// Scrambling: a byte substitution under a permutation drawn from the
// runtime's random generator seeded with Seed. Byte 0 maps to itself. Before
// the first InitScramble every byte maps to 0. The tables are global.

void InitScramble(std::int32_t Seed);
std::string Scramble(std::string_view S);
std::string DeScramble(std::string_view S);

}  // namespace kro::StringL
