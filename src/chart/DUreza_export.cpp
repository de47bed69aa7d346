// TDUreza: the picture on other targets - bitmaps, clipboard, metafile,
// printer and files by extension - in colour or black and white.
#include <cmath>

#include "DataArea.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Bitmap.h"
#include "kro/platform/Canvas.h"
#include "kro/platform/Clipbrd.h"
#include "kro/platform/Forms.h"
#include "kro/platform/Metafile.h"
#include "kro/platform/Printers.h"
#include "kro/runtime/CaseFold.h"
#include "kro/runtime/Exception.h"

namespace kro::DUreza {

using platform::TBitmap;
using platform::TCanvas;
using platform::TRect;

namespace {

// Screen pixels per inch that the chart's own pixel sizes are taken to have. Each mapping below
// puts this many logical units against one inch of device times Scale, so at Scale 1 one chart
// pixel prints as 1/96 inch.
constexpr std::int32_t kScreenPpi = 96;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// The negated comparison also rejects NaN, because every comparison with NaN is false; isfinite
// rejects +infinity. So 0, -1, NaN and infinity all throw before any printer job is begun.
void CheckScale(double Scale) {
    if (!(Scale > 0) || !std::isfinite(Scale))
        throw platform::EPrinter("Print scale must be a positive number");
}

}  // namespace

// Replaces the last extension of the name part with Extension, or appends Extension if there is
// none. For example "out/plot.v1.png" with ".bmp" gives "out/plot.v1.bmp", "dir.x/plot" gives
// "dir.x/plot.bmp", and ".hidden" gives ".hidden.bmp".
std::string ExportFileName(const std::string& FileName, const std::string& Extension) {
    const std::size_t start = FileName.find_last_of("/\\") + 1;  // npos + 1 == 0
    // An empty string, or one ending in a separator such as "out/", leaves no name part.
    if (start >= FileName.size())
        throw platform::EFCreateError("Cannot create file \"" + FileName + "\". No file name");
    const std::size_t dot = FileName.rfind('.');
    // Only the last extension goes; a name that starts with its only dot has none.
    const bool hasExt = dot != std::string::npos && dot > start;
    return (hasExt ? FileName.substr(0, dot) : FileName) + Extension;
}

// The colours of a black-and-white export, put back however the export ends.
class TDUreza::TExportLook {
public:
    // All colours are saved in every case, but they are only changed when blackWhite is set. The
    // destructor restores them under the same flag, so an exception thrown during the export still
    // puts the screen colours back. Copying is deleted so the restore happens once.
    TExportLook(TDUreza& c, bool blackWhite)
        : c_(c),
          wind_(c.windColor_),
          chart_(c.chartColor_),
          scale_(c.scaleColor_),
          font_(c.Font().GetColor()),
          bw_(c.blackWhite_),
          active_(blackWhite) {
        if (!active_) return;
        c.windColor_ = c.chartColor_ = platform::clWhite;
        c.scaleColor_ = platform::clBlack;
        // The chart's own blackWhite_ flag is set too, so drawing code that reads it draws in
        // black and white.
        c.blackWhite_ = true;
        SetFontColor(platform::clBlack);
    }
    ~TExportLook() {
        if (!active_) return;
        c_.windColor_ = wind_, c_.chartColor_ = chart_, c_.scaleColor_ = scale_;
        c_.blackWhite_ = bw_;
        SetFontColor(font_);
    }
    TExportLook(const TExportLook&) = delete;
    TExportLook& operator=(const TExportLook&) = delete;

private:
    // A font change repaints the chart; during an export that would show
    // the export's colours on the screen.
    void SetFontColor(TColor col) {
        // The previous quietFont_ value is put back rather than cleared, so a caller that had
        // already set it keeps it.
        const bool was = c_.quietFont_;
        c_.quietFont_ = true;
        c_.Font().SetColor(col);
        c_.quietFont_ = was;
    }
    TDUreza& c_;
    TColor wind_, chart_, scale_, font_;
    bool bw_, active_;
};

// The frame is drawn at control size, and the items are drawn into a separate bitmap the size of
// the data area, which is then copied in at the rim offsets. The data bitmap is one pixel larger
// than the map each way. std::max keeps a negative map size from giving a negative bitmap size;
// MapWidth -5 gives width 0.
void TDUreza::BuildPicture(TBitmap& Face) {
    const TChartFrame& f = scaling_.Frame();
    Face.SetSize(GetWidth(), GetHeight());
    ConstructChartBmp(Face.Canvas());
    TBitmap data;
    data.SetSize(std::max(0, f.MapWidth() + 1), std::max(0, f.MapHeight() + 1));
    // The origin is 0,0 because the data bitmap's corner is the data area's corner. DrawVector
    // passes the rims instead, since it draws onto the whole canvas.
    InitGraf(data.Canvas(), 0, 0);
    ConstructDataBmp(data.Canvas(), 0, 0, List().First());
    Face.Canvas().Draw(f.LRim, f.TRim, data);
}

// Draws straight onto the target canvas with no intermediate bitmap, so items go through that
// canvas's own mapping.
void TDUreza::DrawVector(TCanvas& Canvas) {
    const TChartFrame& f = scaling_.Frame();
    ConstructChartBmp(Canvas);
    InitGraf(Canvas, f.LRim, f.TRim);
    ConstructDataBmp(Canvas, f.LRim, f.TRim, List().First());
}

// A null bitmap is ignored. The look object lives until the function ends, so the colours are back
// once BuildPicture returns or throws.
void TDUreza::CopyToBitmap(TBitmap* Bitmap, bool BlackWhite) {
    if (Bitmap == nullptr) return;
    TExportLook look(*this, BlackWhite);
    BuildPicture(*Bitmap);
}

void TDUreza::CopyToClipboard(bool BlackWhite) {
    TBitmap face;
    CopyToBitmap(&face, BlackWhite);
    platform::Clipboard().Assign(face);
}

void TDUreza::CopyToBMP(const std::string& FileName, bool BlackWhite) {
    // The name is worked out first, so a bad name throws before any drawing.
    const std::string name = ExportFileName(FileName, ".bmp");
    TBitmap face;
    CopyToBitmap(&face, BlackWhite);
    face.SaveToFile(name);
}

// No TExportLook here, so the metafile is always drawn in the screen colours.
void TDUreza::CopyToWMF(const std::string& FileName) {
    const std::string name = ExportFileName(FileName, ".wmf");
    const std::int32_t P = kScreenPpi;
    platform::TMetafile mf;
    {
        // The frame size is in hundredths of a millimetre: pixels / 96 inches * 2540. For example,
        // a width of 801 gives 800 * 2540 / 96 = 21166.67, rounded to 21167.
        platform::TMetafileCanvas c(mf, Round((GetWidth() - 1) * 2540.0 / P),
                                    Round((GetHeight() - 1) * 2540.0 / P));
        c.SetMapMode(platform::mmIsotropic);
        c.SetWindowExt(P, P);
        // 96 logical units map to 0.9 of the metafile canvas's pixels per inch, so each chart
        // pixel becomes 0.9/96 inch.
        c.SetViewportExt(Round(c.GetDeviceCaps(platform::LOGPIXELSX) * 0.9),
                         Round(c.GetDeviceCaps(platform::LOGPIXELSY) * 0.9));
        DrawVector(c);
        // The canvas is closed inside the inner block, so drawing is finished before the metafile
        // is saved after the brace.
        c.Close();
    }
    mf.SaveToFile(name);
}

// ---- printing

void TDUreza::PrintBitmapAt(TCanvas& c, std::int32_t X0, std::int32_t Y0, double Scale,
                            bool BlackWhite) {
    // X0 and Y0 are in logical units, the same units as chart pixels. The mapping does the
    // enlarging to printer resolution.
    const std::int32_t P = kScreenPpi;
    c.SetMapMode(platform::mmIsotropic);
    c.SetWindowExt(P, P);
    c.SetViewportExt(Round(c.GetDeviceCaps(platform::LOGPIXELSX) * Scale),
                     Round(c.GetDeviceCaps(platform::LOGPIXELSY) * Scale));
    TBitmap face;
    CopyToBitmap(&face, BlackWhite);
    c.StretchDraw(TRect{X0, Y0, X0 + face.GetWidth(), Y0 + face.GetHeight()}, face);
}

// Unlike PrintBitmapAt, OrgX and OrgY are device pixels, set as the viewport origin. The chart is
// then drawn at logical coordinates relative to that origin.
void TDUreza::PrintVectorAt(TCanvas& c, std::int32_t OrgX, std::int32_t OrgY, double Scale,
                            bool BlackWhite) {
    const std::int32_t P = kScreenPpi;
    const TChartFrame& f = scaling_.Frame();
    c.SetMapMode(platform::mmIsotropic);
    c.SetWindowExt(P, P);
    c.SetViewportExt(Round(c.GetDeviceCaps(platform::LOGPIXELSX) * Scale),
                     Round(c.GetDeviceCaps(platform::LOGPIXELSY) * Scale));
    c.SetViewportOrg(OrgX, OrgY);
    // The look is set after the mapping. It is restored at function exit, after the clip has been
    // reset.
    TExportLook look(*this, BlackWhite);
    ConstructChartBmp(c);
    // Items stay inside the data area; the clip is in device units.
    const platform::TPoint a = c.LPtoDP({f.LRim, f.TRim});
    const platform::TPoint b = c.LPtoDP({f.LRim + f.MapWidth(), f.TRim + f.MapHeight()});
    InitGraf(c, f.LRim, f.TRim);
    c.SelectClipRect(TRect{a.X, a.Y, b.X, b.Y});
    // The clip is reset on both the normal and the throwing path, so later output on the same
    // printer canvas is not left clipped.
    try {
        ConstructDataBmp(c, f.LRim, f.TRim, List().First());
    } catch (...) {
        c.ResetClip();
        throw;
    }
    c.ResetClip();
}

void TDUreza::AfterPrintJob(platform::TPrinter& Printer) {
    // A message handled here may destroy the chart: after that only the
    // printer is touched.
    const std::weak_ptr<const void> alive = LifeToken();
    // EndDoc runs whether or not handling a message destroyed the chart.
    platform::Application().ProcessMessages();
    Printer.EndDoc();
    // The weak token expires with the chart; after that Repaint must not be called.
    if (alive.expired()) return;
    Repaint();
}

void TDUreza::PrintIt(double Scale, bool BlackWhite) {
    CheckScale(Scale);
    platform::TPrinter& pr = platform::Printer();
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    try {
        const std::int32_t P = kScreenPpi;
        const std::int32_t LX = c.GetDeviceCaps(platform::LOGPIXELSX);
        const std::int32_t PW = c.GetDeviceCaps(platform::PHYSICALWIDTH);
        // Centres the chart across the physical width in logical units. PW / LX is integer
        // division, so whole inches only. For example, PW 4960 and LX 600 give 8 inches, or 768
        // units; width 600 at Scale 1 gives x0 = (768 - 600) / 2 = 84. Dividing by Scale undoes
        // the mapping's enlargement.
        const std::int32_t x0 = Round(((PW / LX) * P - GetWidth() * Scale) / 2 / Scale);
        // Half an inch down: 96 / 2 / Scale, which is 48 at Scale 1.
        const std::int32_t y0 = Round(P / 2.0 / Scale);
        PrintBitmapAt(c, x0, y0, Scale, BlackWhite);
    } catch (...) {
        // Any failure aborts the begun job and rethrows, so no partial job is ended normally.
        pr.Abort();
        throw;
    }
    AfterPrintJob(pr);
}

void TDUreza::PrintItHiRes(double Scale, bool BlackWhite) {
    CheckScale(Scale);
    platform::TPrinter& pr = platform::Printer();
    pr.BeginDoc();
    TCanvas& c = pr.Canvas();
    try {
        const std::int32_t LX = c.GetDeviceCaps(platform::LOGPIXELSX);
        const std::int32_t LY = c.GetDeviceCaps(platform::LOGPIXELSY);
        const std::int32_t PW = c.GetDeviceCaps(platform::PHYSICALWIDTH);
        // Device pixels: the printed width is GetWidth() / 96 * LX * Scale, and orgX is half of
        // what is left of the paper, clamped at 0. For example, width 480 with LX 600 gives 3000,
        // so (4960 - 3000) / 2 = 980. Width 960 gives 6000, which is wider than the paper, so orgX
        // is 0.
        const std::int32_t orgX = std::max(
            0, static_cast<std::int32_t>(PW - GetWidth() / double(kScreenPpi) * LX * Scale) / 2);
        PrintVectorAt(c, orgX, LY / 2, Scale, BlackWhite);
    } catch (...) {
        pr.Abort();
        throw;
    }
    AfterPrintJob(pr);
}

// Needs a job the caller has already begun. X and Y are device pixels and are advanced by the
// chart's printed size, so repeated calls place charts one after another. For example, width 480,
// Scale 1 and LX 600 add 3000 to X.
void TDUreza::CopyToOpenPrinterAt(std::int32_t& X, std::int32_t& Y, double Scale, bool BlackWhite,
                                  bool HiRes) {
    CheckScale(Scale);
    platform::TPrinter& pr = platform::Printer();
    if (!pr.Printing()) throw platform::EPrinter("Printer is not printing");
    TCanvas& c = pr.Canvas();
    const std::int32_t P = kScreenPpi;
    const std::int32_t LX = c.GetDeviceCaps(platform::LOGPIXELSX);
    const std::int32_t LY = c.GetDeviceCaps(platform::LOGPIXELSY);
    // Puts back a 1:1 mapping at origin 0 on every exit, including an exception, so later output
    // in the same job is not drawn at this chart's scale.
    struct ResetMapping {
        TCanvas& c;
        ~ResetMapping() {
            c.SetViewportOrg(0, 0);
            c.SetWindowExt(kScreenPpi, kScreenPpi);
            c.SetViewportExt(kScreenPpi, kScreenPpi);
        }
    } reset{c};
    if (HiRes)
        PrintVectorAt(c, X, Y, Scale, BlackWhite);
    else
        PrintBitmapAt(c, Round(X * P / (LX * Scale)), Round(Y * P / (LY * Scale)), Scale,
                      BlackWhite);
    X += Round(GetWidth() / double(P) * Scale * LX);
    Y += Round(GetHeight() / double(P) * Scale * LY);
}

void TDUreza::CopyToOpenPrinter(std::int32_t& X, std::int32_t& Y, double Scale, bool BlackWhite) {
    CopyToOpenPrinterAt(X, Y, Scale, BlackWhite, false);
}

void TDUreza::CopyToOpenPrinterHiRes(std::int32_t& X, std::int32_t& Y, double Scale,
                                     bool BlackWhite) {
    CopyToOpenPrinterAt(X, Y, Scale, BlackWhite, true);
}

// ---- files by extension

void TDUreza::CopyToFile(const std::string& FileName, bool BlackWhite) {
    // The same extension rule as ExportFileName, lowercased so ".PNG" matches. A name without an
    // extension gives an empty string and ends in the error branch. FileName itself is used
    // unchanged.
    const std::size_t start = FileName.find_last_of("/\\") + 1;
    const std::size_t dot = FileName.rfind('.');
    const std::string ext = dot != std::string::npos && dot > start
                                ? platform::AsciiLowerCase(FileName.substr(dot))
                                : std::string();
    if (ext == ".bmp" || ext == ".png") {
        TBitmap face;
        CopyToBitmap(&face, BlackWhite);
        face.SaveToFile(FileName);
    } else if (ext == ".svg") {
        platform::TMetafile mf;
        {
            // Unlike CopyToWMF, no mapping mode is set on this canvas before drawing.
            platform::TMetafileCanvas c(mf, Round((GetWidth() - 1) * 2540.0 / kScreenPpi),
                                        Round((GetHeight() - 1) * 2540.0 / kScreenPpi));
            TExportLook look(*this, BlackWhite);
            DrawVector(c);
            c.Close();
        }
        mf.SaveToFile(FileName);
    } else if (ext == ".pdf") {
        // A page of the chart's size, on a printer of its own: the
        // application's printer and its job are left alone.
        platform::TPrinter pr;
        pr.SetFileName(FileName);
        // The paper size is in millimetres: pixels / 96 * 25.4, so 960 pixels give 254 mm.
        pr.SetPaperSize(GetWidth() * 25.4 / kScreenPpi, GetHeight() * 25.4 / kScreenPpi);
        pr.BeginDoc();
        const TCanvas* was = exportPrinter_;
        // exportPrinter_ points at this canvas only while drawing, and its previous value is
        // restored on both paths.
        exportPrinter_ = &pr.Canvas();
        try {
            // Origin 0 and Scale 1 make one chart pixel 1/96 inch, which matches the paper size.
            PrintVectorAt(pr.Canvas(), 0, 0, 1.0, BlackWhite);
        } catch (...) {
            exportPrinter_ = was;
            pr.Abort();
            throw;
        }
        exportPrinter_ = was;
        pr.EndDoc();
    } else {
        throw platform::EInvalidGraphic("Cannot save picture \"" + FileName +
                                        "\": unknown picture format");
    }
}

}  // namespace kro::DUreza
