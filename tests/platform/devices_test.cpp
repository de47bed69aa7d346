// Metafiles (SVG), the printer (PDF) and the clipboard.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kro/platform/Clipbrd.h"
#include "kro/platform/Metafile.h"
#include "kro/platform/Printers.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;
using kro::test::Count;
using kro::test::Filled;
using kro::test::TempDir;

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// A light parse of a PDF: startxref leads to the cross-reference table,
// whose entries lead to their objects; the trailer's root is the catalogue;
// there are as many page objects as pages.
void ExpectPdfStructure(const std::string& pdf, int pages) {
    const std::size_t sx = pdf.rfind("startxref");
    ASSERT_NE(sx, std::string::npos);
    std::istringstream tail(pdf.substr(sx + 9));
    std::size_t xref = 0;
    std::string eof;
    ASSERT_TRUE(tail >> xref >> eof);
    EXPECT_EQ(eof, "%%EOF");
    ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);

    std::istringstream table(pdf.substr(xref + 4));
    int first = -1, objects = 0;
    ASSERT_TRUE(table >> first >> objects);
    EXPECT_EQ(first, 0);
    for (int i = 0; i < objects; ++i) {
        std::size_t offset = 0;
        std::string generation, use;
        ASSERT_TRUE(table >> offset >> generation >> use);
        const std::string obj = std::to_string(i) + " 0 obj";
        if (use == "n") {
            EXPECT_EQ(pdf.compare(offset, obj.size(), obj), 0) << obj;
        }
    }
    std::string word;
    std::size_t root = 0;
    ASSERT_TRUE(table >> word);
    EXPECT_EQ(word, "trailer");
    while (table >> word && word != ">>")
        if (word == "/Root") table >> root;
    const std::size_t at = pdf.find("\n" + std::to_string(root) + " 0 obj");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(pdf.find("/Type /Catalog", at), pdf.find("/Type", at));

    int pageObjects = 0;
    for (std::size_t p = pdf.find("/Type /Page"); p != std::string::npos;
         p = pdf.find("/Type /Page", p + 1))
        pageObjects += std::isalpha(static_cast<unsigned char>(pdf[p + 11])) ? 0 : 1;
    EXPECT_EQ(pageObjects, pages);
}
}  // namespace

TEST(Metafile, RecordsVectorDrawingAsSvgThatDrawsBack) {
    TMetafile mf;
    mf.SetWidth(100);
    mf.SetHeight(80);
    EXPECT_EQ(mf.GetMMWidth(), 2646);  // 100 px at 96 per inch
    {
        TMetafileCanvas c(mf);
        c.SetMapMode(mmIsotropic);
        c.SetWindowExt(96, 96);
        c.SetViewportExt(86, 86);  // the 0.9 scale charts use for metafiles
        c.Brush().SetColor(clRed);
        c.Pen().SetStyle(psClear);
        c.Rectangle(0, 0, 50, 40);
        c.Pen().SetStyle(psDash);
        c.MoveTo(0, 0);
        c.LineTo(90, 70);
        c.Font().SetName("Arial");
        c.Brush().SetStyle(bsClear);
        c.TextOut(10, 50, "kro");
        EXPECT_FALSE(c.IsRaster());
        EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 96);
    }
    ASSERT_FALSE(mf.Empty());
    const std::string& svg = mf.SvgData();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("kro"), std::string::npos);

    // Drawn back onto a bitmap the red rectangle shows at 0.9 scale.
    TBitmap b = Filled(120, 100);
    b.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(b.GetPixel(20, 20), clRed);
    EXPECT_NE(b.GetPixel(60, 20), clRed);

    // Files round-trip; junk is refused with the file name.
    TempDir dir;
    mf.SaveToFile(dir.File("pic.wmf"));
    TMetafile back;
    back.LoadFromFile(dir.File("pic.wmf"));
    EXPECT_EQ(back.SvgData(), svg);
    std::ofstream(dir.File("junk.svg")) << "<svg nonsense";
    EXPECT_THROW_MSG(
        back.LoadFromFile(dir.File("junk.svg")), EInvalidGraphic,
        "Cannot load picture \"" + dir.File("junk.svg") + "\": not a valid SVG document");
    EXPECT_EQ(back.SvgData(), svg);
}

TEST(Metafile, ClipHoldsForEveryVectorCall) {
    TMetafile mf;
    mf.SetWidth(40);
    mf.SetHeight(40);
    {
        TMetafileCanvas c(mf);
        c.SelectClipRect({10, 10, 20, 20});
        c.Pen().SetColor(clRed);
        c.Brush().SetColor(clRed);
        c.Rectangle(-5, -5, 100, 100);
        c.MoveTo(0, 0);
        c.LineTo(39, 39);
        c.Ellipse(0, 0, 40, 40);
        c.TextRect({0, 0, 40, 40}, 4, 6, "WWWW");  // its own clip within the canvas'
        c.SetPixel(30, 30, clRed);
        c.ResetClip();
        c.SetPixel(35, 35, clBlue);
    }
    TBitmap b = Filled(40, 40);
    b.Canvas().Draw(0, 0, mf);
    // Only the clip square is painted (red, with some text in it), and the
    // clip ends with ResetClip.
    EXPECT_EQ(Count(b, clWhite), 40 * 40 - 100 - 1);
    const int red = Count(b, clRed, {10, 10, 20, 20});
    EXPECT_GT(red, 50);
    EXPECT_LT(red, 100);
    EXPECT_EQ(b.GetPixel(35, 35), clBlue);
}

TEST(Metafile, WithoutASizeTakesTheBoundsOfItsDrawing) {
    TMetafile mf;
    {
        TMetafileCanvas c(mf);
        c.Brush().SetColor(clRed);
        c.Pen().SetColor(clRed);
        c.Rectangle(10, 20, 60, 50);
    }
    EXPECT_EQ(mf.GetWidth(), 50);
    EXPECT_EQ(mf.GetHeight(), 30);
    TBitmap b = Filled(60, 40);
    b.Canvas().Draw(5, 5, mf);  // the drawing's corner at the picture's origin
    EXPECT_EQ(kro::test::BoundingBox(b), Rect(5, 5, 55, 35));
    EXPECT_GE(Count(b, clRed), 50 * 30 - 4);  // round pen corners may blend
}

TEST(Metafile, KeepsItsSizeAcrossRecordingsAndDrawsBackOneToOne) {
    TMetafile mf;
    mf.SetWidth(100);
    mf.SetHeight(80);
    for (int i = 0; i < 2; ++i) {
        TMetafileCanvas c(mf);
        c.SetPixel(99, 79, clRed);  // the far corner pixel
        c.SetPixel(0, 0, clBlue);
    }
    EXPECT_EQ(mf.GetWidth(), 100);
    EXPECT_EQ(mf.GetHeight(), 80);
    TBitmap b = Filled(110, 90);
    b.Canvas().Draw(5, 5, mf);
    EXPECT_EQ(b.GetPixel(104, 84), clRed);
    EXPECT_EQ(b.GetPixel(5, 5), clBlue);
    EXPECT_EQ(Count(b, clWhite), 110 * 90 - 2);

    // An explicit frame is inclusive: (w - 1) pixels of it make w pixels.
    TMetafile framed;
    { TMetafileCanvas c(framed, 99 * 2540 / 96, 79 * 2540 / 96); }
    EXPECT_EQ(framed.GetWidth(), 100);
    EXPECT_EQ(framed.GetHeight(), 80);
}

TEST(Printer, WritesAPdfWithItsPagesAt600Dpi) {
    TempDir dir;
    TPrinter p;
    EXPECT_EQ(p.GetResolution(), 600);
    EXPECT_EQ(p.GetPrinterIndex(), -1);
    EXPECT_EQ(p.GetFileName(), "kro-print.pdf");
    p.SetFileName(dir.File("out.pdf"));
    EXPECT_THROW_MSG(p.EndDoc(), EPrinter, "Printer is not printing");
    p.Canvas().Font().SetName("Times New Roman");  // tools before the job
    p.BeginDoc();
    EXPECT_THROW_MSG(p.BeginDoc(), EPrinter, "Printing in progress");
    auto& c = p.Canvas();
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_NEAR(c.GetDeviceCaps(PHYSICALWIDTH), 4961, 5);  // A4 at 600 dpi (Qt rounds via points)
    EXPECT_EQ(p.PageWidth(), c.GetDeviceCaps(HORZRES));
    c.SetMapMode(mmIsotropic);
    c.SetWindowExt(96, 96);
    c.SetViewportExt(600, 600);
    c.Rectangle(10, 10, 200, 100);
    c.TextOut(20, 40, "printed by kro");
    p.NewPage();
    c.Ellipse(10, 10, 100, 100);
    EXPECT_EQ(p.PageNumber(), 2);
    p.EndDoc();
    EXPECT_FALSE(p.Printing());
    const std::string pdf = ReadAll(dir.File("out.pdf"));
    ASSERT_GT(pdf.size(), 500u);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    ExpectPdfStructure(pdf, 2);

    // An aborted job leaves no file behind.
    p.SetFileName(dir.File("aborted.pdf"));
    p.BeginDoc();
    p.Canvas().Rectangle(0, 0, 10, 10);
    p.Abort();
    EXPECT_TRUE(p.Aborted());
    EXPECT_FALSE(std::filesystem::exists(dir.File("aborted.pdf")));

    // An output that cannot open is an error, not a silent success.
    p.SetFileName(dir.File("no/such/dir/out.pdf"));
    EXPECT_THROW_MSG(p.BeginDoc(), EPrinter,
                     "Cannot start printing to \"" + dir.File("no/such/dir/out.pdf") + "\"");
    EXPECT_FALSE(p.Printing());
    EXPECT_THROW_MSG(p.SetResolution(10), EPrinter, "Printer resolution out of range");
}

TEST(Printer, GeometryAndFontSizesAreThoseOfThePaper) {
    TempDir dir;
    TPrinter p;
    p.SetFileName(dir.File("font.pdf"));
    auto& c = p.Canvas();
    EXPECT_EQ(c.Font().GetPixelsPerInch(), 600);
    // The page before the job is the job's page.
    const std::int32_t w = p.PageWidth(), h = p.PageHeight();
    const std::int32_t physW = c.GetDeviceCaps(PHYSICALWIDTH);
    p.BeginDoc();
    EXPECT_EQ(p.PageWidth(), w);
    EXPECT_EQ(p.PageHeight(), h);
    EXPECT_EQ(c.GetDeviceCaps(PHYSICALWIDTH), physW);
    // 10 points on paper: an em of 10/72 inch at 600 dpi, the cell a little more.
    c.Font().SetName("Arial");
    c.Font().SetSize(10);
    EXPECT_EQ(c.Font().GetHeight(), -83);
    EXPECT_NEAR(c.TextHeight("Ag"), 10.0 / 72 * 600 * 1.2, 12);
    p.EndDoc();
    // Landscape turns the page at once, not only at the next job.
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.PageWidth(), h);
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), h);
    EXPECT_EQ(c.GetDeviceCaps(VERTRES), w);
    p.BeginDoc();
    EXPECT_EQ(p.PageWidth(), h);
    EXPECT_THROW_MSG(p.SetOrientation(poPortrait), EPrinter,
                     "Cannot change the orientation while printing");
    p.EndDoc();
}

TEST(ClipboardTest, TextBitmapAndMetafile) {
    TClipboard& cb = Clipboard();
    cb.SetAsText("1.5\t2,5 caf\xe9");
    EXPECT_TRUE(cb.HasFormat(CF_TEXT));
    EXPECT_FALSE(cb.HasFormat(CF_BITMAP));
    EXPECT_EQ(cb.GetAsText(), "1.5\t2,5 caf\xe9");

    TBitmap b = Filled(7, 5, clBlue);
    b.SetPixel(3, 2, clRed);
    cb.Assign(b);
    EXPECT_TRUE(cb.HasFormat(CF_BITMAP));
    EXPECT_FALSE(cb.HasFormat(CF_TEXT));
    TBitmap back;
    ASSERT_TRUE(cb.GetBitmap(back));
    EXPECT_TRUE(kro::test::SamePixels(b, back));
    TMetafile none;
    EXPECT_FALSE(cb.GetMetafile(none));

    TMetafile mf;
    mf.SetWidth(20);
    mf.SetHeight(20);
    {
        TMetafileCanvas c(mf);
        c.Ellipse(0, 0, 20, 20);
    }
    cb.Assign(mf);
    EXPECT_TRUE(cb.HasFormat(CF_ENHMETAFILE));
    TMetafile got;
    ASSERT_TRUE(cb.GetMetafile(got));
    EXPECT_EQ(got.SvgData(), mf.SvgData());
    cb.Clear();
    EXPECT_FALSE(cb.HasFormat(CF_ENHMETAFILE));
    EXPECT_EQ(cb.GetAsText(), "");
}
