// Marks: the 25 pixel patterns centred on their point, the vector figures
// 26..39, single pixels and characters.
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "chart/PaintFixture.h"
#include "kro/platform/Metafile.h"
#include "kro/platform/Printers.h"
#include "support/TempDir.h"

namespace kro::DUreza::test {
namespace {

using kro::test::Ascii;
using kro::test::BoundingBox;

// Rows from the top joined by blanks, '#' = pixel.
const char* const kPatterns[25] = {
    "....... ....... ...#... ..###.. ...#... ....... .......",
    "....... ...#... ...#... .#####. ...#... ...#... .......",
    "...#... ...#... ...#... ####### ...#... ...#... ...#...",
    "....... ....... ..#.#.. ...#... ..#.#.. ....... .......",
    "....... .#...#. ..#.#.. ...#... ..#.#.. .#...#. .......",
    "#.....# .#...#. ..#.#.. ...#... ..#.#.. .#...#. #.....#",
    "....... ....... ..###.. ..###.. ..###.. ....... .......",
    "....... .#####. .#####. .#####. .#####. .#####. .......",
    "####### ####### ####### ####### ####### ####### #######",
    "....... ....... ..###.. ..#.#.. ..###.. ....... .......",
    "....... .#####. .#...#. .#...#. .#...#. .#####. .......",
    "####### #.....# #.....# #.....# #.....# #.....# #######",
    "....... ....... ...#... ..###.. ...#... ....... .......",
    "....... ...#... ..###.. .#####. ..###.. ...#... .......",
    "...#... ..###.. .#####. ####### .#####. ..###.. ...#...",
    "....... ..###.. .#...#. .#...#. .#...#. ..###.. .......",
    "..###.. .#...#. #.....# #.....# #.....# .#...#. ..###..",
    "#.#.#.# .#.#.#. #.#.#.# .#.#.#. #.#.#.# .#.#.#. #.#.#.#",
    "...#... ..#.#.. .#...#. #.....# .#...#. ..#.#.. ...#...",
    "....... ...#... ..#.#.. .#...#. ....... ....... .......",
    "...#... ..#.#.. .#...#. #.....# ....... ....... .......",
    "....... .#...#. ..#.#.. ...#... ....... ....... .......",
    "#.....# .#...#. ..#.#.. ...#... ....... ....... .......",
    "..###.. .#####. ####### ####### ####### .#####. ..###..",
    "##...## ###.### .#####. ..###.. .#####. ###.### ##...##",
};

// Data point (60, 50) lands on data pixel (60, 62). The 9×9 window {56, 58, 65, 67} holds the 7×7
// pattern with a one-pixel margin all round.
TEST_F(ChartPaint, PatternMarksArePixelExactAndCentred) {
    for (int m = 1; m <= 25; ++m) {
        SCOPED_TRACE(m);
        TPixelChart c;
        c.MarkAt(60, 50, static_cast<std::uint8_t>(m));  // data pixel (60, 62)
        c.Repaint();
        std::string want = kPatterns[m - 1];
        // The table joins rows with blanks, and Ascii joins them with line breaks.
        for (char& ch : want)
            if (ch == ' ') ch = '\n';
        // One blank pixel round the pattern shows nothing spills over.
        const std::string got = Ascii(c.DataBmp(), {56, 58, 65, 67});
        std::string inner;
        std::istringstream rows(got);
        std::string row;
        int r = 0;
        while (std::getline(rows, row)) {
            // Rows 0 and 8 and the outer columns are the margin and must be blank; the middle 7
            // columns of rows 1 to 7 make up the pattern.
            if (r == 0 || r == 8) {
                EXPECT_EQ(row, ".........");
            } else {
                EXPECT_EQ(row.front(), '.');
                EXPECT_EQ(row.back(), '.');
                if (!inner.empty()) inner += '\n';
                inner += row.substr(1, 7);
            }
            ++r;
        }
        EXPECT_EQ(inner, want);
    }
}

TEST_F(ChartPaint, VectorMarksAreSmallFiguresOnTheirPoint) {
    // Filled figures cover their centre, outlined ones leave it clear;
    // crossing lines meet on it.
    for (int m = 26; m <= 39; ++m) {
        SCOPED_TRACE(m);
        TPixelChart c;
        c.MarkAt(60, 50, static_cast<std::uint8_t>(m));
        c.Repaint();
        const platform::TRect box = BoundingBox(c.DataBmp(), kWhite);
        // The frame of the data area is in the picture too: look near the mark.
        const platform::TRect near{50, 52, 71, 73};
        platform::TBitmap crop(21, 21);
        crop.Canvas().CopyRect({0, 0, 21, 21}, c.DataBmp().Canvas(), near);
        const platform::TRect b = BoundingBox(crop, kWhite);
        EXPECT_GE(b.Width(), 5);
        EXPECT_LE(b.Width(), 9);  // figures of about 5 to 8 pixels
        EXPECT_GE(b.Height(), 5);
        EXPECT_LE(b.Height(), 9);
        // Marks 27, 31, 32, 33 and 35 are drawn as outlines, and any other mark must cover its
        // centre.
        const bool outlined = m == 27 || m == 31 || m == 32 || m == 33 || m == 35;
        EXPECT_EQ(c.DataPixel(60, 50) == kWhite, outlined);
        (void)box;
    }
}

TEST_F(ChartPaint, CharacterMarksAreCentredOnTheirPoint) {
    TPixelChart c;
    c.MarkAt(60, 50, 'W');
    c.Repaint();
    // The start values make the first red pixel set all four bounds. If none is found, r stays -1
    // and the assertion stops the test.
    int l = 1000, r = -1, t = 1000, b = -1;
    for (auto p : kro::test::PixelsOf(c.DataBmp(), kRed))
        l = std::min(l, p.X), r = std::max(r, p.X), t = std::min(t, p.Y), b = std::max(b, p.Y);
    ASSERT_GE(r, l);
    EXPECT_LE(std::abs((l + r) / 2 - 60), 1);
    EXPECT_LE(t, 62);
    EXPECT_GE(b, 62);
}

// The vector targets take marks, character marks and fonts their own way
// (scaled rectangles and printer-resolution fonts): a whole chart drawn on
// a metafile and on the PDF printer gives a document with its drawing.
TEST_F(ChartPaint, ChartDrawsOnMetafileAndPrinter) {
    TDUreza c;
    c.SetBounds(0, 0, 300, 200);
    c.SetAutoRedraw(false);
    c.SetCaption("Smoke");
    c.SetRange(0, 0, 10, 10);
    c.MoveTo(0, 0);
    for (int i = 1; i <= 50; ++i) c.DrawTo(i * 0.2, 5 + 4 * std::sin(i * 0.3));
    // Mark numbers 0 to 59, ten to a row, so every code up to 59 goes through both vector targets.
    for (int m = 0; m < 60; ++m) c.MarkAt(0.5 + (m % 10), 1 + m / 10, static_cast<std::uint8_t>(m));
    c.Text(5, 9, 10, "label");
    c.AddTextLabel(5, 5, kBlue, "boxed", 0);
    // Draws the same sequence on any canvas: the chart face first, then the graphics set up with
    // the left and top rims, then the data.
    auto draw = [&](platform::TCanvas& cv) {
        c.ConstructChartBmp(cv);
        c.InitGraf(cv, c.GetLRim(), c.GetTRim());
        c.ConstructDataBmp(cv, c.GetLRim(), c.GetTRim(), nullptr);
    };
    platform::TMetafile mf;
    {
        platform::TMetafileCanvas mc(mf);
        draw(mc);
    }
    EXPECT_NE(mf.SvgData().find("<svg"), std::string::npos);
    EXPECT_GT(mf.SvgData().size(), 5000u);
    EXPECT_GT(mf.GetWidth(), 200);

    kro::test::TempDir dir;
    platform::TPrinter& p = platform::Printer();
    const std::string file = dir.File("chart.pdf");
    p.SetFileName(file);
    p.BeginDoc();
    draw(p.Canvas());
    p.EndDoc();
    std::ifstream in(file, std::ios::binary);
    const std::string pdf{std::istreambuf_iterator<char>(in), {}};
    // rfind from position 0 only matches at the start, so this checks the file begins with the PDF
    // header.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_GT(pdf.size(), 3000u);
}

}  // namespace
}  // namespace kro::DUreza::test
