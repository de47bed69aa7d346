// Marks: one pixel, the 25 patterns of 7 x 7 pixels (as rectangles on a
// printer, so they scale), the vector figures 26..39 and characters.
#include <array>
#include <string>

#include "PaintItems.h"

namespace kro::DUreza {

namespace {

// The patterns row by row from the top, '#' = pixel.
constexpr const char* kPatterns[25][7] = {
    {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."},
    {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."},
    {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."},
    {".......", ".......", "..#.#..", "...#...", "..#.#..", ".......", "......."},
    {".......", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "......."},
    {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"},
    {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."},
    {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."},
    {"#######", "#######", "#######", "#######", "#######", "#######", "#######"},
    {".......", ".......", "..###..", "..#.#..", "..###..", ".......", "......."},
    {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."},
    {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},
    {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."},
    {".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."},
    {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."},
    {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."},
    {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."},
    {"#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#.", "#.#.#.#"},
    {"...#...", "..#.#..", ".#...#.", "#.....#", ".#...#.", "..#.#..", "...#..."},
    {".......", "...#...", "..#.#..", ".#...#.", ".......", ".......", "......."},
    {"...#...", "..#.#..", ".#...#.", "#.....#", ".......", ".......", "......."},
    {".......", ".#...#.", "..#.#..", "...#...", ".......", ".......", "......."},
    {"#.....#", ".#...#.", "..#.#..", "...#...", ".......", ".......", "......."},
    {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."},
    {"##...##", "###.###", ".#####.", "..###..", ".#####.", "###.###", "##...##"},
};

// Packs each 7-character row of kPatterns into one byte at compile time, with the leftmost column
// in bit 0x40 and the rightmost in bit 0x01; e.g. ".#####." sets columns 1 to 5 and gives 0x3E.
constexpr std::array<std::array<std::uint8_t, 7>, 25> BuildRows() {
    std::array<std::array<std::uint8_t, 7>, 25> rows{};
    for (int m = 0; m < 25; ++m)
        for (int r = 0; r < 7; ++r) {
            std::uint8_t bits = 0;
            for (int col = 0; col < 7; ++col)
                if (kPatterns[m][r][col] == '#') bits |= static_cast<std::uint8_t>(0x40 >> col);
            rows[m][r] = bits;
        }
    return rows;
}
constexpr auto kRows = BuildRows();

using platform::TCanvas;
using platform::TPoint;

// Draws a closed triangle through the three points with the canvas's current pen and brush.
void Polygon3(TCanvas& c, TPoint a, TPoint b, TPoint d) {
    const TPoint pts[3] = {a, b, d};
    c.Polygon(pts, 3);
}

// A line that includes both end pixels.
void FullLine(TCanvas& c, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    // The second LineTo steps one pixel further in the line's direction, so the end pixel is
    // painted even by a pen that leaves out the point it moves to; e.g. from (0,0) to (4,4) the
    // last call is LineTo(5,5).
    c.LineTo(x1 + (x1 > x0 ? 1 : x1 < x0 ? -1 : 0), y1 + (y1 > y0 ? 1 : y1 < y0 ? -1 : 0));
}

// Vector marks 26..39: filled figures take a brush in the mark's colour,
// outlined ones a clear brush; both are outlined with the item's pen.
void VectorMark(TCanvas& c, std::int32_t x, std::int32_t y, std::uint8_t type, TColor color) {
    using platform::bsClear;
    using platform::bsSolid;
    c.Brush().SetColor(color);
    switch (type) {
        case 26:  // larger filled circle, 9 pixels across
            c.Brush().SetStyle(bsSolid);
            // The right and bottom bounds are one past the figure, so x - 4 to x + 5 gives the 9
            // pixels centred on x.
            c.Ellipse(x - 4, y - 4, x + 5, y + 5);
            break;
        case 27:  // outlined circle, 7 pixels across
            c.Brush().SetStyle(bsClear);
            c.Ellipse(x - 3, y - 3, x + 4, y + 4);
            break;
        case 28:  // smaller filled circle, 5 pixels across
            c.Brush().SetStyle(bsSolid);
            c.Ellipse(x - 2, y - 2, x + 3, y + 3);
            break;
        case 29:  // triangle pointing up
        case 31:
            // 29 is the filled form and 31 the outlined form of the same triangle; 30 and 32 pair
            // the same way below.
            c.Brush().SetStyle(type == 29 ? bsSolid : bsClear);
            Polygon3(c, {x, y - 3}, {x + 3, y + 3}, {x - 3, y + 3});
            break;
        case 30:  // triangle pointing down
        case 32:
            c.Brush().SetStyle(type == 30 ? bsSolid : bsClear);
            Polygon3(c, {x, y + 3}, {x - 3, y - 3}, {x + 3, y - 3});
            break;
        case 33:  // larger triangle pointing up
        case 34:
            // For the larger triangles the order is swapped: 34 and 36 are filled, 33 and 35
            // outlined.
            c.Brush().SetStyle(type == 34 ? bsSolid : bsClear);
            Polygon3(c, {x, y - 4}, {x + 4, y + 4}, {x - 4, y + 4});
            break;
        case 35:  // larger triangle pointing down
        case 36:
            c.Brush().SetStyle(type == 36 ? bsSolid : bsClear);
            Polygon3(c, {x, y + 4}, {x - 4, y - 4}, {x + 4, y - 4});
            break;
        case 37:                          // upright cross
            c.Brush().SetStyle(bsClear);  // a dashed pen leaves its gaps as they are
            FullLine(c, x - 4, y, x + 4, y);
            FullLine(c, x, y - 4, x, y + 4);
            break;
        case 38:  // diagonal cross
            c.Brush().SetStyle(bsClear);
            FullLine(c, x - 3, y - 3, x + 3, y + 3);
            FullLine(c, x - 3, y + 3, x + 3, y - 3);
            break;
        case 39:  // circle, 9 pixels across, with an upright cross reaching its edge
            c.Brush().SetStyle(bsClear);
            c.Ellipse(x - 4, y - 4, x + 5, y + 5);
            FullLine(c, x - 4, y, x + 4, y);
            FullLine(c, x, y - 4, x, y + 4);
            break;
        // Any other type draws nothing here.
        default:
            break;
    }
}

}  // namespace

// Gives the packed bits of row r (0 at the top, 6 at the bottom) of pattern mark 1..25; any other
// mark or row gives 0.
std::uint8_t MarkPatternRow(std::uint8_t mark, int r) {
    if (mark < 1 || mark > 25 || r < 0 || r > 6) return 0;
    return kRows[mark - 1][static_cast<std::size_t>(r)];
}

namespace paint {

namespace {
// Lists, at compile time, the set pixels of each pattern as offsets -3..3 from the mark's centre,
// row by row from the top and left to right within a row; Count is the number of '#'. Mark 1 gives
// 5 pixels: (0,-1), (-1,0), (0,0), (1,0), (0,1).
constexpr std::array<TMarkPixels, 25> BuildPixels() {
    std::array<TMarkPixels, 25> out{};
    for (int m = 0; m < 25; ++m) {
        int n = 0;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 7; ++col)
                if (kRows[m][r] & (0x40 >> col)) {
                    out[m].Px[n][0] = static_cast<std::int8_t>(col - 3);
                    out[m].Px[n][1] = static_cast<std::int8_t>(r - 3);
                    ++n;
                }
        out[m].Count = n;
    }
    return out;
}
constexpr auto kPixels = BuildPixels();
}  // namespace

// Expects a pattern mark 1..25; the index type - 1 is not range-checked here.
const TMarkPixels& MarkPixels(std::uint8_t type) {
    return kPixels[type - 1];
}

void SetScreenSizedFont(platform::TFont& f, std::int32_t size, bool printer,
                        std::int32_t printerPpi) {
    // On a screen the size is set as given. On a printer it is set while the font's resolution is
    // 96 pixels per inch, and only afterwards is the resolution switched to printerPpi.
    if (!printer) {
        f.SetSize(size);
        return;
    }
    f.SetPixelsPerInch(96);
    f.SetSize(size);
    f.SetPixelsPerInch(printerPpi);
}

void DrawMark(TCanvas& c, std::int32_t x, std::int32_t y, std::uint8_t type, TColor color,
              bool printer) {
    // Patterns are centred on (x, y): column 3 and row 3 of the 7 x 7 grid fall on the given
    // point.
    if (type >= 1 && type <= 25) {
        const auto& rows = kRows[type - 1];
        if (!printer) {
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 7; ++col)
                    if (rows[static_cast<std::size_t>(r)] & (0x40 >> col))
                        c.SetPixel(x - 3 + col, y - 3 + r, color);
            return;
        }
        // On a printer the pixels of a row are joined into rectangles in
        // screen units, which the printer's mapping scales.
        c.Brush().SetStyle(platform::bsSolid);
        c.Brush().SetColor(color);
        // Each run of set bits in a row becomes one rectangle one row high, with the right edge
        // excluded; e.g. row "..###.." gives {x - 1, y - 3 + r, x + 2, y - 2 + r}, three pixels
        // wide.
        for (int r = 0; r < 7; ++r) {
            const std::uint8_t bits = rows[static_cast<std::size_t>(r)];
            for (int col = 0; col < 7;) {
                if (!(bits & (0x40 >> col))) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < 7 && (bits & (0x40 >> end))) ++end;
                c.FillRect({x - 3 + col, y - 3 + r, x - 3 + end, y - 2 + r});
                col = end;
            }
        }
        return;
    }
    // Types 26..39 are vector figures, outlined with whatever pen the canvas already holds.
    if (type >= 26 && type <= 39) {
        VectorMark(c, x, y, type, color);
        return;
    }
    // Type 48 and above is drawn as the single character with that code, centred on (x, y) by its
    // measured width and height; e.g. type 65 writes "A".
    if (type >= 48) {
        // The font is the chart's, already sized for the target.
        c.Font().SetColor(color);
        c.Brush().SetStyle(platform::bsClear);
        const std::string s(1, static_cast<char>(type));
        c.TextOut(x - c.TextWidth(s) / 2, y - c.TextHeight(s) / 2, s);
        return;
    }
    // 0 and 40..47: one pixel.
    c.SetPixel(x, y, color);
}

}  // namespace paint
}  // namespace kro::DUreza
