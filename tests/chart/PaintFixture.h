// A chart whose world units are pixels: 240 x 160 with the default rims and
// the range 0..180 x 0..112, so world (x, y) lands on data-area pixel
// (x, 112 - y) and on control pixel (50 + x, 128 - y).
#pragma once

#include <gtest/gtest.h>

#include "kro/chart/DUreza.h"
#include "kro/platform/Dialogs.h"
#include "support/CountingChart.h"
#include "support/Pixels.h"

namespace kro::DUreza::test {

using platform::TColor;

constexpr TColor kRed = platform::clRed, kGreen = platform::clLime, kBlue = platform::clBlue,
                 kYellow = platform::clYellow, kWhite = platform::clWhite,
                 kBlack = platform::clBlack;

class TPixelChart : public TDUreza {
public:
    TPixelChart() {
        // No scales: these pictures show the data area and the face alone.
        SetXLabType(ftNoScales);
        SetYLabType(ftNoScales);
        SetRange(0, 0, 180, 112);
        SetDataColor(kRed);
    }
    // Data-area pixel of a world point.
    static platform::TPoint D(int x, int y) { return {x, 112 - y}; }
    TColor DataPixel(int x, int y) const { return DataBmp().GetPixel(x, 112 - y); }
    TColor Screen(int x, int y) { return FrontBuffer().GetPixel(x, y); }
};

using TCountingChart = kro::test::TCounting<TPixelChart>;

class ChartPaint : public ::testing::Test {
protected:
    void SetUp() override { platform::ScriptedDialogs().Clear(); }
};

}  // namespace kro::DUreza::test
