#include "kro/runtime/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace kro::platform;

namespace {

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

}  // namespace

TEST(CodePageUtf8, KnownCharacters) {
    const struct {
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"plain ASCII\n", "plain ASCII\n"},
        {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},  // äöüß
        {"\x80", "\xE2\x82\xAC"},                                  // euro
        {"\x99", "\xE2\x84\xA2"},                                  // trade mark
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(Win1252ToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToWin1252(c.utf8), c.ansi);
    }
}

TEST(CodePageUtf8, EveryByteSurvivesTheRoundTrip) {
    const std::string all = allBytes();
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(CodePageUtf8, UnmappableAndMalformedBecomeQuestionMarks) {
    const struct {
        std::string utf8;
        std::string ansi;
    } cases[] = {
        {"\xE2\x82\xAC\xCE\xB1", "\x80?"},  // alpha has no 1252 byte
        {"\xF0\x9F\x98\x80x", "?x"},        // outside the BMP
        {"\xC2\x80", "?"},                  // a C1 point 1252 assigns otherwise
        {"\x80x", "?x"},                    // stray continuation byte
        {"\xC3", "?"},                      // truncated at the end
        {"\xE2\x82x", "??x"},               // truncated before a character
        {"\xC0\xAF", "??"},                 // overlong '/'
        {"\xED\xA0\x80", "???"},            // surrogate
        {"\xF4\x90\x80\x80", "????"},       // above U+10FFFF
        {"\xFF\xFE", "??"},                 // impossible lead bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToWin1252(c.utf8), c.ansi);
    }
}

TEST(CodePageOem, ExactCounterparts) {
    const struct {
        unsigned char oem, ansi;
    } cases[] = {
        {0x81, 0xFC},                // ü
        {0x8E, 0xC4},                // Ä
        {0x99, 0xD6},                // Ö
        {0xE1, 0xDF},                // ß
        {0xE6, 0xB5},                // µ
        {0x9F, 0x83},                // ƒ lives in 1252's 0x80 block
        {0xF8, 0xB0},                // degree
        {0xFF, 0xA0},                // no-break space
        {0x41, 0x41}, {0x07, 0x07},  // the 7-bit range is left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.oem));
        EXPECT_EQ(OemToAnsi(std::string(1, static_cast<char>(c.oem))),
                  std::string(1, static_cast<char>(c.ansi)));
        EXPECT_EQ(AnsiToOem(std::string(1, static_cast<char>(c.ansi))),
                  std::string(1, static_cast<char>(c.oem)));
    }
}

TEST(CodePageOem, BestFitsAndQuestionMarks) {
    // OEM -> 1252
    EXPECT_EQ(OemToAnsi("\xC9\xCD\xBB\xBA\xB3\xC4\xC5"), "+-+||-+");  // box drawing
    EXPECT_EQ(OemToAnsi("\xE0\xE4\xEA"), "aSO");                      // Greek
    EXPECT_EQ(OemToAnsi("\xF2\xF3\xF0\xF7"), "><=~");
    EXPECT_EQ(OemToAnsi("\xF9\xA9"), "\xB7\xAC");
    EXPECT_EQ(OemToAnsi("\xB0\xDB\xEC\xFE"), "????");  // shades, block, infinity, square
    // 1252 -> OEM
    EXPECT_EQ(AnsiToOem("\xC0\xE3\x8A\x9E"), "AaSz");          // accents dropped
    EXPECT_EQ(AnsiToOem("\x93q\x94 \x96 \x85"), "\"q\" - .");  // typographic punctuation
    EXPECT_EQ(AnsiToOem("\x95"), "\xF9");
    EXPECT_EQ(AnsiToOem("\x80\xA4\xA7\xBE\x81\x9D"), "??????");
}

TEST(CodePageOem, RoundTripsKeepEveryExactCharacter) {
    // 54 characters of OEM's upper half exist in 1252 (the other 74 are line
    // drawing, shades, Greek and mathematical signs). Each must come back
    // unchanged, in both directions. Two best fits land in the other upper
    // half without being exact: the reversed not sign and the bullet
    // operator (and, from 1252, the bullet); those are left out.
    const std::string all = allBytes();
    const std::string ansi = OemToAnsi(all);
    const std::string oem = AnsiToOem(all);
    int exactFromOem = 0;
    int exactFromAnsi = 0;
    for (int b = 0x80; b < 256; ++b) {
        const auto a = static_cast<unsigned char>(ansi[b]);
        if (a >= 0x80 && b != 0xA9 && b != 0xF9) {
            ++exactFromOem;
            EXPECT_EQ(static_cast<unsigned char>(AnsiToOem(std::string(1, ansi[b]))[0]), b)
                << "OEM byte " << b;
        }
        const auto o = static_cast<unsigned char>(oem[b]);
        if (o >= 0x80 && b != 0x95) {
            ++exactFromAnsi;
            EXPECT_EQ(static_cast<unsigned char>(OemToAnsi(std::string(1, oem[b]))[0]), b)
                << "1252 byte " << b;
        }
    }
    EXPECT_EQ(exactFromOem, 54);
    EXPECT_EQ(exactFromAnsi, 54);
    EXPECT_EQ(OemToAnsi(AnsiToOem(ansi)), ansi);
    EXPECT_EQ(AnsiToOem(all.substr(0, 128)), all.substr(0, 128));
}

TEST(CodePageOem, BufferFormsConvertInPlace) {
    char buf[] = "\x81\x84 x";
    OemToCharBuff(buf, buf, 4);
    EXPECT_EQ(std::string(buf), "\xFC\xE4 x");
    CharToOemBuff(buf, buf, 4);
    EXPECT_EQ(std::string(buf), "\x81\x84 x");
}
