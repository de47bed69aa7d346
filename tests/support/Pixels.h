// Pixel helpers for picture tests: small ASCII views of a region, counts and
// bounding boxes, so that a test states the few pixels that show a rule.
#pragma once

#include <string>
#include <vector>

#include "kro/platform/Bitmap.h"

namespace kro::test {

// Rows of the region joined by '\n': '#' where the pixel differs from
// background, '.' where it equals it.
std::string Ascii(const platform::TBitmap& bmp, const platform::TRect& region,
                  platform::TColor background = platform::clWhite);
// The same with one character per colour: chars[i] for colours[i], '?' for
// any other colour.
std::string Ascii(const platform::TBitmap& bmp, const platform::TRect& region,
                  const std::vector<platform::TColor>& colours, const std::string& chars);

// How many pixels of the region have the colour (the whole bitmap by default).
int Count(const platform::TBitmap& bmp, platform::TColor colour);
int Count(const platform::TBitmap& bmp, platform::TColor colour, const platform::TRect& region);

// The smallest rectangle (exclusive right/bottom) holding every pixel that
// differs from background; empty when there is none.
platform::TRect BoundingBox(const platform::TBitmap& bmp,
                            platform::TColor background = platform::clWhite);

// The coordinates of the pixels of one colour, row by row.
std::vector<platform::TPoint> PixelsOf(const platform::TBitmap& bmp, platform::TColor colour);

// True when the two bitmaps have the same size and pixels (the stored
// values, alpha included).
bool SamePixels(const platform::TBitmap& a, const platform::TBitmap& b);

// A bitmap of the size filled with one colour.
platform::TBitmap Filled(int w, int h, platform::TColor colour = platform::clWhite);

}  // namespace kro::test
