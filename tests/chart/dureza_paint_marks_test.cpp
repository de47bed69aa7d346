// Marks: the 25 pixel patterns centred on their point, the vector figures
// 26..39, single pixels and characters.
#include <sstream>

#include "chart/PaintFixture.h"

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

TEST_F(ChartPaint, PatternMarksArePixelExactAndCentred) {
    for (int m = 1; m <= 25; ++m) {
        SCOPED_TRACE(m);
        TPixelChart c;
        c.MarkAt(60, 50, static_cast<std::uint8_t>(m));  // data pixel (60, 62)
        c.Repaint();
        std::string want = kPatterns[m - 1];
        for (char& ch : want)
            if (ch == ' ') ch = '\n';
        // One blank pixel round the pattern shows nothing spills over.
        const std::string got = Ascii(c.DataBmp(), {56, 58, 65, 67});
        std::string inner;
        std::istringstream rows(got);
        std::string row;
        int r = 0;
        while (std::getline(rows, row)) {
            if (r == 0 || r == 8) {
                EXPECT_EQ(row, ".........");
            } else {
                EXPECT_EQ(row.front(), '.');
                EXPECT_EQ(row.back(), '.');
                inner += (inner.empty() ? "" : "\n") + row.substr(1, 7);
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
        EXPECT_LE(b.Width(), 13);
        EXPECT_GE(b.Height(), 5);
        EXPECT_LE(b.Height(), 13);
        const bool outlined = m == 27 || m == 31 || m == 32 || m == 33 || m == 35;
        EXPECT_EQ(c.DataPixel(60, 50) == kWhite, outlined);
        (void)box;
    }
}

TEST_F(ChartPaint, CharacterMarksAreCentredOnTheirPoint) {
    TPixelChart c;
    c.MarkAt(60, 50, 'W');
    c.Repaint();
    int l = 1000, r = -1, t = 1000, b = -1;
    for (auto p : kro::test::PixelsOf(c.DataBmp(), kRed))
        l = std::min(l, p.X), r = std::max(r, p.X), t = std::min(t, p.Y), b = std::max(b, p.Y);
    ASSERT_GE(r, l);
    EXPECT_LE(std::abs((l + r) / 2 - 60), 1);
    EXPECT_LE(t, 62);
    EXPECT_GE(b, 62);
}

}  // namespace
}  // namespace kro::DUreza::test
