/*
 * Implements the pixel helpers declared in Pixels.h by scanning a TBitmap with GetPixel, row by
 * row, with exclusive right and bottom edges. SamePixels instead compares stored scan-line values,
 * and Filled builds a new bitmap by drawing on its canvas.
 */
#include "Pixels.h"

namespace kro::test {

using namespace kro::platform;

std::string Ascii(const TBitmap& bmp, const TRect& region, TColor background) {
    std::string out;
    for (int y = region.Top; y < region.Bottom; ++y) {
        // A newline goes only between rows, so a three-row region gives two newlines and none at
        // the end.
        if (y > region.Top) out += '\n';
        for (int x = region.Left; x < region.Right; ++x)
            out += bmp.GetPixel(x, y) == background ? '.' : '#';
    }
    return out;
}

std::string Ascii(const TBitmap& bmp, const TRect& region, const std::vector<TColor>& colours,
                  const std::string& chars) {
    std::string out;
    for (int y = region.Top; y < region.Bottom; ++y) {
        if (y > region.Top) out += '\n';
        for (int x = region.Left; x < region.Right; ++x) {
            char c = '?';
            for (std::size_t i = 0; i < colours.size(); ++i)
                if (bmp.GetPixel(x, y) == colours[i]) c = chars[i];
            out += c;
        }
    }
    return out;
}

int Count(const TBitmap& bmp, TColor colour) {
    return Count(bmp, colour, {0, 0, bmp.GetWidth(), bmp.GetHeight()});
}

int Count(const TBitmap& bmp, TColor colour, const TRect& region) {
    int n = 0;
    for (int y = region.Top; y < region.Bottom; ++y)
        for (int x = region.Left; x < region.Right; ++x) n += bmp.GetPixel(x, y) == colour;
    return n;
}

TRect BoundingBox(const TBitmap& bmp, TColor background) {
    // Starts inverted, with left and top at the size and right and bottom at 0, so the first
    // differing pixel sets all four edges; with none it stays inverted and a default TRect is
    // returned.
    TRect r{bmp.GetWidth(), bmp.GetHeight(), 0, 0};
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x)
            if (bmp.GetPixel(x, y) != background) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Adding 1 gives an exclusive edge: a single pixel at (2, 5) yields Left 2, Top 5,
                // Right 3, Bottom 6.
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.IsEmpty() ? TRect{} : r;
}

std::vector<TPoint> PixelsOf(const TBitmap& bmp, TColor colour) {
    std::vector<TPoint> out;
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x)
            if (bmp.GetPixel(x, y) == colour) out.push_back({x, y});
    return out;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    // The stored values, alpha included: a picture is opaque everywhere,
    // and a pixel written without its alpha shows the window behind it.
    for (int y = 0; y < a.GetHeight(); ++y) {
        // Whole 32-bit stored values are compared, so pixels that look the same but differ in
        // alpha count as different.
        const std::uint32_t *ra = a.ScanLine(y), *rb = b.ScanLine(y);
        for (int x = 0; x < a.GetWidth(); ++x)
            if (ra[x] != rb[x]) return false;
    }
    return true;
}

TBitmap Filled(int w, int h, TColor colour) {
    TBitmap b(w, h);
    b.Canvas().Brush().SetColor(colour);
    b.Canvas().Brush().SetStyle(bsSolid);
    // The solid brush is set before FillRect so the fill covers the whole bitmap in the colour.
    b.Canvas().FillRect({0, 0, w, h});
    return b;
}

}  // namespace kro::test
