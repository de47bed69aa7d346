#include "kro/runtime/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;

TEST(TextFileRead, NumbersSpanLineEndsInCrLfAndLf) {
    kro::test::TempDir dir;
    for (const char* eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        std::string e = eol;
        TTextFile f(dir.Write("n.txt", "  12\t-7" + e + e + "  3.5e2 +.25" + e + "$1f -0x10" + e));
        f.Reset();
        std::int32_t a = 0, b = 0, h1 = 0, h2 = 0;
        double x = 0, y = 0;
        f.Read(a, b, x, y, h1, h2);
        EXPECT_EQ(a, 12);
        EXPECT_EQ(b, -7);
        EXPECT_EQ(x, 350.0);
        EXPECT_EQ(y, 0.25);
        EXPECT_EQ(h1, 31);
        EXPECT_EQ(h2, -16);
        EXPECT_TRUE(f.Eoln());
        EXPECT_FALSE(f.Eof());
        EXPECT_TRUE(f.SeekEof());
        f.Close();
    }
}

TEST(TextFileRead, LinesAndCharactersWithEveryLineEnd) {
    kro::test::TempDir dir;
    TTextFile f(dir.Write("l.txt", "first\r\nsecond\nthird\rlast"));
    f.Reset();
    std::string s;
    f.ReadLn(s);
    EXPECT_EQ(s, "first");
    EXPECT_EQ(f.LastLineBreak(), lbCRLF);
    f.ReadLn(s);
    EXPECT_EQ(s, "second");
    EXPECT_EQ(f.LastLineBreak(), lbLF);
    f.ReadLn(s);
    EXPECT_EQ(s, "third");
    EXPECT_EQ(f.LastLineBreak(), lbCR);
    char c1 = 0, c2 = 0;
    f.Read(c1, c2);
    EXPECT_EQ(std::string({c1, c2}), "la");
    f.ReadLn(s);
    EXPECT_EQ(s, "st");
    EXPECT_EQ(f.LastLineBreak(), lbNone);
    EXPECT_TRUE(f.Eof());
    EXPECT_TRUE(f.Eoln());
    f.Read(c1);
    EXPECT_EQ(c1, '\x1A');  // reading past the end gives Ctrl-Z, no error
}

// SeekEoln steps over spaces and tabs only, never over a line end, and says
// whether a line end (or the end of the file) comes next.
TEST(TextFileRead, SeekEolnSkipsSpacesAndTabsOnly) {
    kro::test::TempDir dir;
    struct Case {
        const char* text;
        bool eoln;
        const char* rest;  // of the line, then the next line
        const char* next;
    } cases[] = {
        {" \t \nX", true, "", "X"}, {"\t\r\nX", true, "", "X"},  {" \t x\nY", false, "x", "Y"},
        {"\n \nX", true, "", " "},  {"\f\nX", false, "\f", "X"}, {" \t", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        TTextFile f(dir.Write("e.txt", c.text));
        f.Reset();
        EXPECT_EQ(f.SeekEoln(), c.eoln);
        std::string line;
        f.ReadLn(line);
        EXPECT_EQ(line, c.rest);
        f.ReadLn(line);
        EXPECT_EQ(line, c.next);
        f.Close();
    }
}

TEST(TextFileRead, NumberLeavesItsDelimiterForFixedColumns) {
    // Three free-format numbers, then exactly three characters.
    kro::test::TempDir dir;
    TTextFile f(dir.Write("m.txt", "    1.5000   -0.2500    0.0000 Cl  0  3\r\n"));
    f.Reset();
    double x, y, z;
    char c[3];
    std::int32_t dm, ch;
    f.Read(x, y, z, c[0], c[1], c[2], dm, ch);
    EXPECT_EQ(std::string(c, 3), " Cl");
    EXPECT_EQ(y, -0.25);
    EXPECT_EQ(ch, 3);
    f.ReadLn();
    EXPECT_TRUE(f.Eof());
}

TEST(TextFileRead, BadTokensAndEndOfFileAreErrors) {
    kro::test::TempDir dir;
    struct Case {
        const char* text;
        bool integer;
        int code;
    } cases[] = {
        {"12abc", true, ioInvalidNumber},       {"1.5", true, ioInvalidNumber},
        {"99999999999", true, ioInvalidNumber}, {"--3", true, ioInvalidNumber},
        {".E5", false, ioInvalidNumber},        {"1e", false, ioInvalidNumber},
        {"1,5", false, ioInvalidNumber},        {"inf", false, ioInvalidNumber},
        {"1e999", false, ioInvalidNumber},      {"  \r\n ", true, ioReadBeyondEnd},
        {"", false, ioReadBeyondEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTextFile f(dir.Write("e.txt", c.text));
        f.Reset();
        try {
            if (c.integer) {
                std::int32_t v = 1;
                f.Read(v);
            } else {
                double v = 1;
                f.Read(v);
            }
            ADD_FAILURE() << "expected EInOutError";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, c.code);
        }
    }
    // A value too small to represent reads as zero, like a classic reader.
    TTextFile f(dir.Write("u.txt", "1e-999"));
    f.Reset();
    double v = 1;
    f.Read(v);
    EXPECT_EQ(v, 0.0);
}

TEST(TextFileIOResult, PendingErrorBlocksUntilQueried) {
    kro::test::TempDir dir;
    TTextFile f(dir.File("missing.txt"));
    f.SetIOChecks(false);
    f.Reset();
    EXPECT_EQ(f.IOResult(), ioFileNotFound);
    EXPECT_EQ(f.IOResult(), 0);  // cleared by the query

    f.Assign(dir.Write("x.txt", "7 x 9\n"));
    f.Reset();
    std::int32_t a = 0, b = 0, c = 0;
    f.Read(a, b, c);  // b fails; c is skipped while the error is pending
    EXPECT_EQ(a, 7);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(f.IOResult(), ioInvalidNumber);
    f.Read(c);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(f.IOResult(), 0);
    f.Read(c);  // nothing left: pending ioReadBeyondEnd
    f.Close();  // still closes, and keeps the pending code
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.IOResult(), ioReadBeyondEnd);

    // With checks on the same failures raise, with the code and the name.
    TTextFile g(dir.File("missing.txt"));
    try {
        g.Reset();
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioFileNotFound);
        EXPECT_EQ(std::string(e.what()), "File not found (" + dir.File("missing.txt") + ")");
    }
    EXPECT_THROW_MSG(g.Close(), EInOutError, "File not open (" + dir.File("missing.txt") + ")");
}

TEST(TextFileWrite, FieldWidthsAndWrongDirection) {
    kro::test::TempDir dir;
    TTextFile f(dir.File("w.txt"));
    f.Rewrite();
    f.Write(std::int32_t{42}, 5);
    f.Write(std::int32_t{-123456}, 3);  // wider than the field: never cut
    f.Write(" ");
    f.Write(3.14159, 8, 2);
    f.Write("ab", 4);
    f.WriteLn();
    f.Write(true);
    f.WriteLn("!", 2);
    char c;
    EXPECT_THROW_MSG(f.Read(c), EInOutError, "File not open for input (" + dir.File("w.txt") + ")");
    f.Close();
    EXPECT_EQ(dir.Read("w.txt"), "   42-123456     3.14  ab\r\nTRUE !\r\n");

    f.Append();
    f.LineBreak = "\n";
    f.WriteLn("more");
    f.Close();
    EXPECT_EQ(dir.Read("w.txt"), "   42-123456     3.14  ab\r\nTRUE !\r\nmore\n");
}

TEST(TextFileWrite, RealLayouts) {
    struct Case {
        long double x;
        int width, decimals;
        const char* text;
    } cases[] = {
        {1.5L, -1, -1, " 1.50000000000000E+0000"},
        {-1234.5L, -1, -1, "-1.23450000000000E+0003"},
        {1.5e-300L, 12, -1, " 1.500E-0300"},
        {12.345L, 13, -1, " 1.2345E+0001"},  // table files: width = precision + 8
        {0.0L, 10, -1, " 0.0E+0000"},
        {9.99L, 10, -1, " 1.0E+0001"},  // rounding carries into the exponent
        {123.0L, 4, -1, " 1.2E+0002"},  // too narrow: at least one decimal
        {2.5L, 0, 0, "2"},              // round half to even, like the value itself
        {-0.004L, 6, 2, " -0.00"},
        {1e20L, 0, 1, "100000000000000000000.0"},
        {NAN, 5, -1, "  Nan"},
        {-INFINITY, 0, 2, "-Inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str(c.x, c.width, c.decimals), c.text);
    }
    EXPECT_EQ(Str(std::int64_t{-5}, 4), "  -5");
}

TEST(TextFile, LongFilesRoundTripAcrossBufferBoundaries) {
    kro::test::TempDir dir;
    TTextFile w(dir.File("big.txt"));
    w.Rewrite();
    const std::size_t n = 30000;  // well past one read buffer
    for (std::size_t i = 0; i < n; ++i) {
        w.Write(i, 7);
        w.Write(static_cast<double>(i) / 8, 12, 3);
        if (i % 5 == 4) w.WriteLn();
    }
    w.Close();

    TTextFile r(dir.File("big.txt"));
    r.Reset();
    std::size_t count = 0;
    while (!r.SeekEof()) {
        std::int64_t k = -1;
        double x = -1;
        r.Read(k, x);
        ASSERT_EQ(k, static_cast<std::int64_t>(count));
        ASSERT_EQ(x, static_cast<double>(count) / 8);
        ++count;
    }
    EXPECT_EQ(count, n);

    TTextFile d(dir.Path().string());  // a directory is not a text file
    try {
        d.Reset();
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioAccessDenied);
    }
}

TEST(TextFileRead, PeekLineShowsTheNextLineWithoutConsumingIt) {
    kro::test::TempDir dir;
    // The first line's CR is the last byte of the first read buffer (64 KiB)
    // and its LF the first of the next; a later line is longer than a buffer.
    const std::string pad(65535, 'p');
    const std::string longLine(200000, 'x');
    TTextFile f(dir.Write("p.txt", pad + "\r\nab 7\r\n" + longLine + "\nend"));
    f.Reset();
    std::string peeked, read;
    ASSERT_TRUE(f.PeekLine(peeked));
    EXPECT_EQ(peeked, pad);
    f.ReadLn(read);
    EXPECT_EQ(read, pad);
    EXPECT_EQ(f.LastLineBreak(), lbCRLF);
    ASSERT_TRUE(f.PeekLine(peeked));
    EXPECT_EQ(peeked, "ab 7");
    char c = 0;
    f.Read(c);  // the peek moved nothing
    EXPECT_EQ(c, 'a');
    ASSERT_TRUE(f.PeekLine(peeked));
    EXPECT_EQ(peeked, "b 7");
    f.ReadLn(read);
    EXPECT_EQ(read, "b 7");
    ASSERT_TRUE(f.PeekLine(peeked));
    EXPECT_EQ(peeked, longLine);
    std::int32_t none = 0;
    f.ReadLn(read);
    EXPECT_EQ(read, longLine);
    ASSERT_TRUE(f.PeekLine(peeked));  // a last line without a line end
    EXPECT_EQ(peeked, "end");
    f.ReadLn(read);
    EXPECT_EQ(read, "end");
    EXPECT_FALSE(f.PeekLine(peeked));
    EXPECT_EQ(peeked, "");
    EXPECT_THROW(f.Read(none), EInOutError);  // still at the end

    TTextFile w(dir.File("w.txt"));
    w.Rewrite();
    EXPECT_THROW(w.PeekLine(peeked), EInOutError);  // not open for input
}
