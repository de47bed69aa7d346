#include "kro/runtime/CaseFold.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kro::platform;

namespace {

char b(int v) {
    return static_cast<char>(v);
}

// The edges of every range the folds change, and letters without a second
// case.
TEST(CaseFold, Table) {
    const struct {
        int c, asciiUpper, asciiLower, winUpper, winLower;
    } cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0x00},  //
        {'@', '@', '@', '@', '@'},      {'A', 'A', 'a', 'A', 'a'},
        {'Z', 'Z', 'z', 'Z', 'z'},      {'[', '[', '[', '[', '['},
        {'`', '`', '`', '`', '`'},      {'a', 'A', 'a', 'A', 'a'},
        {'z', 'Z', 'z', 'Z', 'z'},      {'{', '{', '{', '{', '{'},
        {0x8A, 0x8A, 0x8A, 0x8A, 0x9A},  // S caron
        {0x9A, 0x9A, 0x9A, 0x8A, 0x9A},  // s caron
        {0x8C, 0x8C, 0x8C, 0x8C, 0x9C},  // OE
        {0x9C, 0x9C, 0x9C, 0x8C, 0x9C},  // oe
        {0x8E, 0x8E, 0x8E, 0x8E, 0x9E},  // Z caron
        {0x9E, 0x9E, 0x9E, 0x8E, 0x9E},  // z caron
        {0x9F, 0x9F, 0x9F, 0x9F, 0xFF},  // Y diaeresis
        {0xFF, 0xFF, 0xFF, 0x9F, 0xFF},  // y diaeresis
        {0xB5, 0xB5, 0xB5, 0xB5, 0xB5},  // micro sign: no upper case here
        {0xBF, 0xBF, 0xBF, 0xBF, 0xBF},  // inverted question mark
        {0xC0, 0xC0, 0xC0, 0xC0, 0xE0},  // A grave
        {0xE0, 0xE0, 0xE0, 0xC0, 0xE0},  // a grave
        {0xD7, 0xD7, 0xD7, 0xD7, 0xD7},  // multiplication sign
        {0xF7, 0xF7, 0xF7, 0xF7, 0xF7},  // division sign
        {0xDE, 0xDE, 0xDE, 0xDE, 0xFE},  // Thorn
        {0xFE, 0xFE, 0xFE, 0xDE, 0xFE},  // thorn
        {0xDF, 0xDF, 0xDF, 0xDF, 0xDF},  // sharp s: no upper case in the code page
    };
    for (const auto& c : cases) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", c.c);
        SCOPED_TRACE(name);
        EXPECT_EQ(AsciiUpper(b(c.c)), b(c.asciiUpper));
        EXPECT_EQ(AsciiLower(b(c.c)), b(c.asciiLower));
        EXPECT_EQ(Win1252Upper(b(c.c)), b(c.winUpper));
        EXPECT_EQ(Win1252Lower(b(c.c)), b(c.winLower));
    }
}

// Over all bytes: the ASCII fold changes the 26 letters of each case and
// agrees with the Windows-1252 fold below 0x80; each Windows-1252 letter's
// other case folds back to it, so the two directions are one pairing.
TEST(CaseFold, AllBytes) {
    int asciiUpper = 0, asciiLower = 0, winUpper = 0, winLower = 0;
    for (int v = 0; v < 256; ++v) {
        const char c = b(v);
        asciiUpper += AsciiUpper(c) != c;
        asciiLower += AsciiLower(c) != c;
        EXPECT_EQ(IsAsciiLetter(c), AsciiUpper(c) != c || AsciiLower(c) != c) << v;
        if (v < 0x80) {
            EXPECT_EQ(Win1252Upper(c), AsciiUpper(c)) << v;
            EXPECT_EQ(Win1252Lower(c), AsciiLower(c)) << v;
        }
        if (Win1252Upper(c) != c) {
            ++winUpper;
            EXPECT_EQ(Win1252Lower(Win1252Upper(c)), c) << v;
        }
        if (Win1252Lower(c) != c) {
            ++winLower;
            EXPECT_EQ(Win1252Upper(Win1252Lower(c)), c) << v;
        }
    }
    EXPECT_EQ(asciiUpper, 26);
    EXPECT_EQ(asciiLower, 26);
    EXPECT_EQ(winUpper, 26 + 30 + 4);
    EXPECT_EQ(winLower, 26 + 30 + 4);
}

TEST(CaseFold, Strings) {
    EXPECT_EQ(AsciiUpperCase("crHand \xE4z"), "CRHAND \xE4Z");
    EXPECT_EQ(AsciiLowerCase("Times New Roman \xC4"), "times new roman \xC4");
    EXPECT_TRUE(SameText("Button1", "bUTTON1"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_FALSE(SameText("Button1", "Button12"));
    EXPECT_FALSE(SameText("\xE4", "\xC4"));  // names compare by ASCII letters only
    EXPECT_FALSE(SameText("[", "{"));
}

}  // namespace
