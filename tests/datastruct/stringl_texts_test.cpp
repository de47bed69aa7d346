/*
 * Tests the fixed-vocabulary text conversions of StringL: boolean words, time strings, letter
 * expansion and code-page conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

TEST(StringLTexts, BoolToStr) {
    const char* yes[] = {"TRUE", "T", ".T.", "1", "-1", "FF", "TRUE", "TRUE"};
    const char* no[] = {"FALSE", "F", ".F.", "0", "0", "00", "FALSE", "FALSE"};
    // Styles 6 and -1 lie outside the numbered styles and give the same words as style 0.
    const int styles[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(styles[i]);
        EXPECT_EQ(BoolToStr(true, styles[i]), yes[i]);
        EXPECT_EQ(BoolToStr(false, styles[i]), no[i]);
    }
}

TEST(StringLTexts, TimeString) {
    // 3725.5 s is 1 h 2 min 5.5 s. Style 5 is a 12-hour clock: 47100 s (13:05) gives 1:05p, and 0
    // and 43200 both give 12. Negative and NaN input count as zero, and hours widen past two
    // digits.
    const struct {
        double seconds;
        int style;
        const char* text;
    } cases[] = {
        {3725.5, 0, "01:02:05.50"},
        {3725.5, 1, "01:02:05"},
        {3725.5, 2, " 1h02"},
        {3725.5, 3, " 1h02'05\""},
        {3725.5, 4, "01:02"},
        {3725.5, 5, " 1:02a"},
        {3725.5, 6, ""},
        {3725.5, -1, ""},
        {18420, 2, " 5h07"},
        {47100, 5, " 1:05p"},
        {0, 5, "12:00a"},
        {43200, 5, "12:00p"},
        {-5, 0, "00:00:00.00"},
        {360000, 1, "100:00:00"},
        {59.99, 0, "00:00:59.99"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " style " << c.style);
        EXPECT_EQ(TimeString(c.seconds, c.style), c.text);
    }
    // Out of range values still give well-formed fields.
    EXPECT_EQ(TimeString(1e300, 4).substr(TimeString(1e300, 4).size() - 3), ":00");
}

TEST(StringLTexts, ExpandDiphtongs) {
    const struct {
        // Most 8-bit letters here expand to two ASCII letters. A capital is followed by a
        // lowercase letter only when a lowercase letter comes next; before a capital, a digit or
        // the end it is followed by a capital.
        const char *in, *out;
    } cases[] = {
        {"Gr\xFC\xDF"
         "e",
         "Gruesse"},
        {"\xC4rger", "Aerger"},
        {"\xD6L", "OEL"},
        {"\xDC", "UE"},
        {"\xDC"
         "1",
         "UE1"},
        {"\xB5m", "um"},
        {"\xE4\xF6", "aeoe"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(ExpandDiphtongs(c.in), c.out);
    }
}

TEST(StringLTexts, CodePageStringsAreShort) {
    // The two conversions undo each other on these bytes, and the result is cut to 255 characters.
    EXPECT_EQ(WinAnsiString("\x81\x94"), "\xFC\xF6");
    EXPECT_EQ(OEMString("\xFC\xF6"), "\x81\x94");
    EXPECT_EQ(OEMString(""), "");
    EXPECT_EQ(WinAnsiString(std::string(300, 'a')), std::string(255, 'a'));
}
