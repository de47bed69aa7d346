/*
 * Checks that StrToFloat and StrToInt trim blanks but throw EConvertError on bad or out-of-range
 * text, that TryStrToFloat reports failure without writing its output, and that Val returns a
 * nonzero code for the offending position.
 */
#include "kro/runtime/Convert.h"

#include <gtest/gtest.h>

#include "support/ThrowMsg.h"

using namespace kro::platform;

TEST(Convert, StrToFloatAndIntTrimAndRefuse) {
    EXPECT_EQ(StrToFloat("  -12.5e1\t"), -125.0);
    EXPECT_EQ(StrToFloat("5."), 5.0);
    EXPECT_EQ(StrToInt(" $FF "), 255);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_THROW_MSG(StrToFloat("1,5"), EConvertError, "'1,5' is not a valid floating point value");
    EXPECT_THROW_MSG(StrToInt("2147483648"), EConvertError,
                     "'2147483648' is not a valid integer value");
    double d = 3;
    EXPECT_FALSE(TryStrToFloat("", d));
    // "nan" is refused like the empty string, so TryStrToFloat accepts no textual non-number.
    EXPECT_FALSE(TryStrToFloat("nan", d));
    EXPECT_EQ(d, 3);  // untouched on failure
}

TEST(Convert, ValReportsTheOffendingPosition) {
    struct Case {
        const char* text;
        int code;
    } reals[] = {
        {"12.5", 0}, {"  7", 0}, {".E5", 2},     {"1.5x", 4}, {"1e", 2},
        {"", 1},     {"-", 1},   {"1e99999", 7}, {"3 ", 2},
    };
    // Leading blanks are skipped ("  7" gives 0) but a trailing blank is an error ("3 " gives 2),
    // unlike StrToFloat, which trims both ends.
    for (const auto& c : reals) {
        SCOPED_TRACE(c.text);
        long double v = 9;
        std::int32_t code = -1;
        Val(c.text, v, code);
        EXPECT_EQ(code, c.code);
        // Only on failure does Val reset the output to 0; v starts at 9 so a reset can be seen.
        if (code != 0) {
            EXPECT_EQ(v, 0);
        }
    }
    std::int32_t i = 0, code = 0;
    Val("12a", i, code);
    EXPECT_EQ(code, 3);
    Val("99999999999", i, code);
    EXPECT_EQ(code, 11);
    // Val takes a 0x hex prefix after a sign and leading blanks, so " -0x1f" gives -31.
    Val(" -0x1f", i, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(i, -31);
}
