// Exports: file names, black and white with the colours put back on every
// path, print scale checks and placement, files by extension.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "kro/platform/Events.h"
#include "kro/platform/Forms.h"
#include "kro/platform/Metafile.h"
#include "kro/platform/Printers.h"
#include "support/TempDir.h"
#include "support/ThrowMsg.h"

namespace kro::DUreza::test {
namespace {

using platform::TBitmap;

TEST(DUrezaExportName, OnlyTheLastExtensionOfTheFilePartIsReplaced) {
    // Each pair is input and expected name: only a dot after the last slash or backslash starts an
    // extension, a leading dot belongs to a hidden name, and a trailing dot is an empty extension
    // that is still replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"run.1", "run.bmp"},
        {"run.1.dat", "run.1.bmp"},
        {"a.b/c", "a.b/c.bmp"},
        {"a.b\\c", "a.b\\c.bmp"},
        {"plain", "plain.bmp"},
        {".hidden", ".hidden.bmp"},
        {"dir/.hidden", "dir/.hidden.bmp"},
        {"dir/x.PNG", "dir/x.bmp"},
        {"x.", "x.bmp"},
    };
    // Streaming the input makes a failing case name itself in the test output.
    for (const auto& [in, out] : cases) EXPECT_EQ(ExportFileName(in, ".bmp"), out) << in;
    // A name ending in a separator has no file part and throws EFCreateError, and so does an empty
    // name.
    EXPECT_THROW_MSG(ExportFileName("dir/", ".bmp"), platform::EFCreateError,
                     "Cannot create file \"dir/\". No file name");
    EXPECT_THROW(ExportFileName("", ".wmf"), platform::EFCreateError);
}

// A chart with a red line, a yellow face and a blue data area.
class Export : public ChartPaint {
protected:
    void SetUp() override {
        ChartPaint::SetUp();
        chart.SetWindColor(kYellow);
        chart.SetChartColor(kBlue);
        chart.Font().SetColor(kGreen);
        chart.MoveTo(10, 50);
        // The line runs at height 50 from x 10 to 170, so the probe points used below fall on it.
        chart.DrawTo(170, 50);
    }
    // Every export variant ends with this check: the colours set in SetUp, the default black scale
    // colour and the colour mode must all be as they were before the export.
    void ExpectColoursBack() {
        EXPECT_EQ(chart.GetWindColor(), kYellow);
        EXPECT_EQ(chart.GetChartColor(), kBlue);
        EXPECT_EQ(chart.GetScaleColor(), kBlack);
        EXPECT_EQ(chart.Font().GetColor(), kGreen);
        EXPECT_FALSE(chart.GetBlackWhite());
    }
    TPixelChart chart;
    kro::test::TempDir dir;
};

TEST_F(Export, BitmapInColourAndInBlackAndWhite) {
    TBitmap colour, bw;
    chart.CopyToBitmap(&colour, false);
    chart.CopyToBitmap(&bw, true);
    // A null target bitmap is also accepted; the final check shows it too leaves the chart's
    // colours as they were.
    chart.CopyToBitmap(nullptr, true);
    ASSERT_EQ(colour.GetWidth(), chart.GetWidth());
    ASSERT_EQ(bw.GetHeight(), chart.GetHeight());
    // Pixel (150, 78) lies on the drawn line, (150, 48) inside the blue data area above it and (3,
    // 3) on the yellow face; the file and page tests probe the same points.
    const platform::TPoint line{50 + 100, 128 - 50}, area{50 + 100, 128 - 80}, face{3, 3};
    EXPECT_EQ(colour.GetPixel(line.X, line.Y), kRed);
    EXPECT_EQ(colour.GetPixel(area.X, area.Y), kBlue);
    EXPECT_EQ(colour.GetPixel(face.X, face.Y), kYellow);
    // In black and white the line becomes black, while the data area and the face both become
    // white.
    EXPECT_EQ(bw.GetPixel(line.X, line.Y), kBlack);
    EXPECT_EQ(bw.GetPixel(area.X, area.Y), kWhite);
    EXPECT_EQ(bw.GetPixel(face.X, face.Y), kWhite);
    ExpectColoursBack();
}

// Fails the picture build part way, while the export colours are set.
class TFailingChart : public TPixelChart {
public:
    bool fail = false;
    // Each export below throws once fail is set, so it fails after its colours have been swapped
    // and before the picture is done.
    void AdjustScaling() override {
        if (fail) throw std::runtime_error("disk on fire");
        TPixelChart::AdjustScaling();
    }
};

TEST_F(Export, ColoursComeBackWhenAnExportFails) {
    TFailingChart c;
    c.SetWindColor(kYellow);
    c.Font().SetColor(kGreen);
    c.fail = true;
    TBitmap b;
    EXPECT_THROW(c.CopyToBitmap(&b, true), std::runtime_error);
    EXPECT_THROW(c.CopyToFile(dir.File("x.svg"), true), std::runtime_error);
    EXPECT_THROW(c.CopyToFile(dir.File("x.pdf"), true), std::runtime_error);
    // Each of the four export paths must throw, and each must still restore the colours.
    EXPECT_THROW(c.PrintItHiRes(1, true), std::runtime_error);
    // A failed print must close its job rather than leave the printer printing.
    EXPECT_FALSE(platform::Printer().Printing());
    // Cleared so nothing after this point can throw from AdjustScaling.
    c.fail = false;
    EXPECT_EQ(c.GetWindColor(), kYellow);
    // c never set its chart colour, so white is what it must hold afterwards.
    EXPECT_EQ(c.GetChartColor(), kWhite);
    EXPECT_EQ(c.Font().GetColor(), kGreen);
    EXPECT_FALSE(c.GetBlackWhite());
}

TEST_F(Export, CopyToBMPSavesUnderTheBmpName) {
    // "run.1" has the extension ".1", so the bitmap lands in "run.bmp" and the metafile in
    // "run.wmf".
    chart.CopyToBMP(dir.File("run.1"), false);
    TBitmap saved, direct;
    saved.LoadFromFile(dir.File("run.bmp"));
    chart.CopyToBitmap(&direct, false);
    // The saved file must match a direct colour copy pixel for pixel.
    EXPECT_TRUE(kro::test::SamePixels(saved, direct));
    chart.CopyToWMF(dir.File("run.1"));
    platform::TMetafile mf;
    mf.LoadFromFile(dir.File("run.wmf"));
    EXPECT_FALSE(mf.Empty());
}

// The format comes from the extension, compared without regard to case.
TEST_F(Export, CopyToFileByExtensionInAnyCase) {
    chart.CopyToFile(dir.File("a.PNG"), false);
    // Only the .bmp copy is made in black and white, so its line pixel is black while the PNG's is
    // red.
    chart.CopyToFile(dir.File("a.bmp"), true);
    chart.CopyToFile(dir.File("a.Svg"), false);
    chart.CopyToFile(dir.File("a.pdf"), false);
    TBitmap png, bmp;
    png.LoadFromFile(dir.File("a.PNG"));
    bmp.LoadFromFile(dir.File("a.bmp"));
    EXPECT_EQ(png.GetPixel(150, 78), kRed);
    EXPECT_EQ(bmp.GetPixel(150, 78), kBlack);
    platform::TMetafile mf;
    mf.LoadFromFile(dir.File("a.Svg"));
    // The SVG view box carries the chart's 240 by 160 pixel size.
    EXPECT_NE(mf.SvgData().find("viewBox=\"0 0 240 160\""), std::string::npos);
    EXPECT_EQ(dir.Read("a.pdf").substr(0, 5), "%PDF-");
    // An unknown extension is refused with EInvalidGraphic. A bare ".png" is refused too, since a
    // leading dot is not read as an extension, as with ".hidden" in ExportFileName.
    EXPECT_THROW_MSG(chart.CopyToFile(dir.File("a.gif"), false), platform::EInvalidGraphic,
                     "Cannot save picture \"" + dir.File("a.gif") + "\": unknown picture format");
    EXPECT_THROW(chart.CopyToFile(dir.File(".png"), false), platform::EInvalidGraphic);
    ExpectColoursBack();
}

class Print : public Export {
protected:
    void SetUp() override {
        Export::SetUp();
        // At 96 dpi one printer unit is one chart pixel, so printed sizes below are chart pixels
        // times the scale.
        platform::Printer().SetFileName(dir.File("print.pdf"));
        platform::Printer().SetResolution(96);
    }
    void TearDown() override {
        // Any job a test left open is aborted, and the default file name and 600 dpi are put back,
        // so later tests start from the same printer state.
        if (platform::Printer().Printing()) platform::Printer().Abort();
        platform::Printer().SetFileName("kro-print.pdf");
        platform::Printer().SetResolution(600);
    }
};

TEST_F(Print, ScaleMustBeAPositiveNumber) {
    // Zero, negative, NaN and infinite scales are each refused before a job starts, so no PDF file
    // is ever created.
    for (double s : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(s);
        EXPECT_THROW_MSG(chart.PrintIt(s, false), platform::EPrinter,
                         "Print scale must be a positive number");
        EXPECT_THROW(chart.PrintItHiRes(s, false), platform::EPrinter);
        EXPECT_FALSE(platform::Printer().Printing());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("print.pdf")));
}

TEST_F(Print, OpenPrinterAdvancesByThePrintedSize) {
    std::int32_t x = 10, y = 20;
    // Without an open document the call throws and leaves x and y unchanged.
    EXPECT_THROW(chart.CopyToOpenPrinter(x, y, 1, false), platform::EPrinter);
    platform::Printer().BeginDoc();
    // x and y are advanced by the printed size: scale 2 gives 240 × 2 = 480 across and 160 × 2 =
    // 320 down. Then scale 0.5 from (490, 340) adds 120 and 80.
    chart.CopyToOpenPrinter(x, y, 2, false);
    EXPECT_EQ(x, 10 + 480);
    EXPECT_EQ(y, 20 + 320);
    chart.CopyToOpenPrinterHiRes(x, y, 0.5, true);
    EXPECT_EQ(x, 490 + 120);
    EXPECT_EQ(y, 340 + 80);
    // After the high-resolution copy, the viewport and window extents must agree again in X.
    EXPECT_EQ(platform::Printer().Canvas().GetViewportExt().X,
              platform::Printer().Canvas().GetWindowExt().X);
    platform::Printer().EndDoc();
    ExpectColoursBack();
}

TEST_F(Print, ScreenPictureComesBackAfterPrinting) {
    // Both print paths swap the picture for the job; the screen pixels must show the colour
    // picture again afterwards.
    chart.PrintIt(1, true);
    chart.PrintItHiRes(1, true);
    EXPECT_EQ(chart.Screen(3, 3), kYellow);
    EXPECT_EQ(chart.Screen(150, 78), kRed);
    EXPECT_EQ(dir.Read("print.pdf").substr(0, 5), "%PDF-");
    ExpectColoursBack();
}

TEST_F(Print, ChartFreedWhilePrintingIsNotTouchedAfterwards) {
    auto doomed = std::make_unique<TPixelChart>();
    TPixelChart other;
    platform::TEventScript(other).Call([&] { doomed.reset(); });
    doomed->PrintIt(1, false);  // the queued call frees it during the job
    // A null pointer shows the queued call ran during the job; the job must also have been ended.
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(platform::Printer().Printing());
}

// Print placement and black and white as the page shows them.
TEST_F(Print, PageRasterisedShowsTheChartCentredInBlackAndWhite) {
    // The page is rasterised at the same 96 dpi as the print, so page pixels match chart pixels.
    if (std::system("pdftoppm -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm missing";
    chart.PrintItHiRes(1, true);
    const std::string out = dir.File("page");
    ASSERT_EQ(std::system(
                  ("pdftoppm -r 96 -png -singlefile '" + dir.File("print.pdf") + "' '" + out + "'")
                      .c_str()),
              0);
    TBitmap page;
    // With -singlefile, pdftoppm appends ".png" to the output prefix.
    page.LoadFromFile(out + ".png");
    // A4 at 96 dpi is 794 pixels wide: the 240-pixel chart starts at 277,
    // half an inch (48 pixels) from the top.
    const int x0 = (page.GetWidth() - 240) / 2, y0 = 48;
    EXPECT_EQ(page.GetPixel(x0 + 150, y0 + 78), kBlack);  // the line
    EXPECT_EQ(page.GetPixel(x0 + 150, y0 + 48), kWhite);  // the data area
    EXPECT_EQ(page.GetPixel(x0 + 3, y0 + 3), kWhite);     // the face
}

}  // namespace
}  // namespace kro::DUreza::test
