// The platform's test card: every primitive, pen style and mode, brushes,
// fonts and copies on one 800 x 600 picture, saved as PNG and shown in a
// window when a display exists.
#include <cstdlib>

#include "Gallery.h"
#include "kro/platform/Bitmap.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Metafile.h"
#include "kro/platform/Printers.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::platform;

// Leaves the brush clear and the font black after it returns, so callers that need another brush
// style or font colour set it again themselves, as the loops below do.
void Label(TCanvas& c, int x, int y, const std::string& s) {
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(clBlack);
    c.TextOut(x, y, s);
}

// Sets pen, brush and font at the start because the same routine draws on a bitmap, a metafile, a
// printer and a control canvas, each with its own prior state; w and h size only the background,
// all other coordinates are fixed for an 800 x 600 card.
void DrawCard(TCanvas& c, int w, int h) {
    c.Pen().SetMode(pmCopy);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    c.FillRect({0, 0, w, h});
    c.Font().SetName("Arial");
    c.Font().SetSize(9);
    c.Font().SetStyle({});

    // Pen styles, each a line and a small polyline.
    const TPenStyle styles[] = {psSolid,      psDash,  psDot,        psDashDot,
                                psDashDotDot, psClear, psInsideFrame};
    const char* styleNames[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                "psDashDotDot", "psClear", "psInsideFrame"};
    Label(c, 10, 4, "Pen styles: lines (brush clear / brush yellow) and a polyline");
    // Rows are 16 pixels apart from y = 26; each style is drawn once with a clear brush and once
    // with a solid yellow one, and the pen goes back to solid before the label is written.
    for (int i = 0; i < 7; ++i) {
        const int y = 26 + i * 16;
        c.Pen().SetStyle(styles[i]);
        c.Brush().SetStyle(bsClear);
        c.MoveTo(10, y);
        c.LineTo(130, y);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clYellow);
        c.MoveTo(140, y);
        c.LineTo(260, y);
        c.Polyline({{358, y + 4}, {367, y - 4}, {376, y + 4}, {385, y - 4}, {394, y + 4}});
        c.Pen().SetStyle(psSolid);
        Label(c, 268, y - 7, styleNames[i]);
    }

    // Raster modes over a colour ramp.
    const TPenMode modes[] = {pmBlack,       pmWhite,      pmNop,         pmNot,
                              pmCopy,        pmNotCopy,    pmMergePenNot, pmMaskPenNot,
                              pmMergeNotPen, pmMaskNotPen, pmMerge,       pmNotMerge,
                              pmMask,        pmNotMask,    pmXor,         pmNotXor};
    Label(c, 400, 4, "Pen modes 0..15 (red pen, 3 px) over a ramp");
    for (int x = 0; x < 380; ++x) {
        c.Pen().SetMode(pmCopy);
        c.Pen().SetColor(RGB(static_cast<std::uint8_t>(x * 255 / 380), 128,
                             static_cast<std::uint8_t>(255 - x * 255 / 380)));
        c.MoveTo(400 + x, 24);
        c.LineTo(400 + x, 24 + 16 * 8);
    }
    c.Pen().SetColor(clRed);
    // Each mode draws a 3 px red vertical, 23 px apart from x = 405 up to 750, and a 1 px
    // horizontal every 8 px, so every mode crosses the ramp and the lines of the other modes.
    for (int i = 0; i < 16; ++i) {
        c.Pen().SetMode(modes[i]);
        c.Pen().SetWidth(3);
        c.MoveTo(405 + i * 23, 28);
        c.LineTo(405 + i * 23, 148);
        c.Pen().SetWidth(1);
        c.MoveTo(400, 28 + i * 8);
        c.LineTo(780, 28 + i * 8);
    }
    // Back to copy mode and black so the shapes below are not drawn with the last mode, pmNotXor.
    c.Pen().SetMode(pmCopy);
    c.Pen().SetColor(clBlack);

    // Shapes with brushes.
    Label(c, 10, 150, "Rectangle, Ellipse, Polygon (alternate), Arc, Pie, FillRect, hatches");
    const TBrushStyle brushes[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                                   bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};
    // Eight brush styles side by side, 48 px apart, alternating lime and aqua so the hatch colour
    // changes from one shape to the next.
    for (int i = 0; i < 8; ++i) {
        c.Brush().SetColor(i % 2 ? clAqua : clLime);
        c.Brush().SetStyle(brushes[i]);
        c.Rectangle(10 + i * 48, 170, 50 + i * 48, 210);
        c.Ellipse(10 + i * 48, 216, 50 + i * 48, 246);
    }
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clFuchsia);
    // The five points make a self-crossing star, so the fill of the overlapping parts shows.
    c.Polygon({{420, 170}, {460, 250}, {400, 200}, {480, 200}, {420, 250}});
    c.Arc(500, 170, 580, 250, 580, 210, 540, 170);
    c.Brush().SetColor(clTeal);
    c.Pie(590, 170, 670, 250, 670, 210, 630, 250);
    c.Pen().SetWidth(5);
    c.Brush().SetColor(clSilver);
    c.Rectangle(690, 170, 780, 250);
    c.Pen().SetWidth(1);

    // Fonts.
    Label(c, 10, 260, "Fonts (opaque and clear backgrounds)");
    const char* faces[] = {"MS Sans Serif", "Arial", "Courier New", "Times New Roman"};
    int y = 280;
    // Each row is placed TextHeight("X") + 4 below the last one, so the spacing follows the real
    // height of the face.
    for (const char* face : faces) {
        c.Font().SetName(face);
        c.Font().SetSize(12);
        c.Font().SetStyle({});
        c.Font().SetColor(clNavy);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clInfoBk);
        c.TextOut(10, y, std::string(face) + " 12 pt");
        c.Font().SetStyle({fsBold, fsItalic});
        c.Brush().SetStyle(bsClear);
        c.TextOut(230, y, "bold italic \xe9\xe8\xfc \xb5 \x80");
        c.Font().SetStyle({fsUnderline});
        c.TextOut(450, y, "underlined");
        y += c.TextHeight("X") + 4;
    }
    c.Font().SetName("Arial");
    c.Font().SetSize(9);
    c.Font().SetStyle({});
    c.Brush().SetColor(clYellow);
    c.Brush().SetStyle(bsSolid);
    // The text starts at x = 590, left of the rectangle's edge at 600, and is longer than its 100
    // pixels, so it is clipped at both ends.
    c.TextRect({600, 280, 700, 300}, 590, 282, "TextRect clips this long text");

    // Single pixels, a frame in the brush colour, an inverted rectangle.
    Label(c, 600, 306, "SetPixel, FrameRect, InvertRect");
    const TColor pixelColours[] = {clBlack, clRed, clGreen, clBlue};
    // 45 pixels, 4 px apart from x = 600 to 776, cycling through the four colours.
    for (int i = 0; i < 45; ++i) c.SetPixel(600 + i * 4, 326, pixelColours[i % 4]);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clNavy);
    c.FrameRect({600, 334, 680, 384});
    c.Brush().SetColor(clYellow);
    c.FillRect({690, 334, 735, 384});
    c.InvertRect({710, 344, 770, 374});  // yellow turns blue, white black

    // Copies.
    Label(c, 10, 400, "Draw, StretchDraw, CopyRect (mirrored), copy modes");
    TBitmap tile(16, 16);
    tile.Canvas().Brush().SetColor(clRed);
    tile.Canvas().Ellipse(0, 0, 16, 16);
    c.Draw(10, 420, tile);
    c.StretchDraw({40, 420, 120, 460}, tile);
    // The destination's left edge (200) is greater than its right edge (130), so the stretched
    // tile drawn just before is copied mirrored within the same canvas.
    c.CopyRect({200, 420, 130, 460}, c, {40, 420, 120, 460});
    const TCopyMode copyModes[] = {cmSrcCopy,   cmSrcAnd,     cmSrcPaint,
                                   cmSrcInvert, cmNotSrcCopy, cmDstInvert};
    // Each copy mode draws the tile 8 px inside a blue 32 px square, so both the blue edge and the
    // overlap show; the mode is set back to source copy after the loop.
    for (int i = 0; i < 6; ++i) {
        c.Brush().SetColor(clBlue);
        c.FillRect({220 + i * 40, 420, 252 + i * 40, 452});
        c.SetCopyMode(copyModes[i]);
        c.Draw(228 + i * 40, 428, tile);
    }
    c.SetCopyMode(cmSrcCopy);

    // Far coordinates and clipping.
    Label(c, 500, 400, "Far coordinates clipped to a box");
    c.SelectClipRect({500, 420, 780, 580});
    c.Brush().SetColor(RGB(255, 251, 240));
    c.FillRect({500, 420, 780, 580});
    c.Brush().SetColor(clGreen);
    // With k = 200000000 and steps up to 4, the lines below reach 640 ± 800000000, and this
    // ellipse reaches 2000000000; all stay within the 32-bit int range.
    c.Ellipse(-1000000000, 530, 1000000000, 2000000000);
    // A fan of lines through (640, 480), each running a billion pixels out.
    c.Pen().SetColor(clMaroon);
    const int dirs[][2] = {{1, 0}, {4, 1},  {2, 1},  {1, 1},  {1, 2},  {1, 4},
                           {0, 1}, {-1, 4}, {-1, 2}, {-1, 1}, {-2, 1}, {-4, 1}};
    for (const auto& d : dirs) {
        const int k = 200000000;
        c.MoveTo(640 - d[0] * k, 480 - d[1] * k);
        c.LineTo(640 + d[0] * k, 480 + d[1] * k);
    }
    // Without this reset, later drawing on the same canvas would stay clipped to the box.
    c.ResetClip();
    c.Pen().SetColor(clBlack);
}

// Fixed 800 x 600 bounds make GetWidth and GetHeight in Paint match the card's size.
class CardControl : public TGraphicControl {
public:
    CardControl() { SetBounds(0, 0, 800, 600); }

protected:
    void Paint() override { DrawCard(Canvas(), GetWidth(), GetHeight()); }
};

void Run(gallery::Context& ctx) {
    TBitmap card(800, 600);
    DrawCard(card.Canvas(), 800, 600);
    const auto png = (ctx.outputDir / "platform-card.png").string();
    card.SaveToFile(png);
    ctx.out << "  canvas test card -> " << png << "\n";

    // The metafile canvas lives only inside the braces, so it is destroyed before SaveToFile runs.
    TMetafile mf;
    mf.SetWidth(800);
    mf.SetHeight(600);
    {
        TMetafileCanvas mc(mf);
        DrawCard(mc, 800, 600);
    }
    const auto svg = (ctx.outputDir / "platform-card.svg").string();
    mf.SaveToFile(svg);
    ctx.out << "  the same card as a metafile (SVG) -> " << svg << "\n";

    TPrinter& p = Printer();
    p.SetFileName((ctx.outputDir / "platform-card.pdf").string());
    p.BeginDoc();
    TCanvas& pc = p.Canvas();
    // The card is drawn in screen units (96 per inch) that the mapping
    // scales to the paper; its font sizes count in the same units.
    pc.Font().SetPixelsPerInch(96);
    // With a window extent of 96 and a viewport extent of the device's pixels per inch, one card
    // unit spans 1/96 inch, so at 600 dpi each unit covers 6.25 device pixels; the origin shifts
    // the card by 300 device units.
    pc.SetMapMode(mmIsotropic);
    pc.SetWindowExt(96, 96);
    pc.SetViewportExt(pc.GetDeviceCaps(LOGPIXELSX), pc.GetDeviceCaps(LOGPIXELSY));
    pc.SetViewportOrg(300, 300);
    DrawCard(pc, 800, 600);
    p.EndDoc();
    // Puts the shared printer canvas back to text mapping and a zero origin once the document is
    // done.
    pc.SetMapMode(mmText);
    pc.SetViewportOrg(0, 0);
    ctx.out << "  printed at " << p.GetResolution() << " dpi -> " << p.GetFileName() << "\n";

#ifdef KRO_HAVE_HOST
    // Opens a window only when a display exists and the variable is unset; the control stays on
    // the stack for the whole ShowControls call.
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the card in a window (close it to go on)\n";
        CardControl control;
        kro::host::ShowControls({&control}, "kro platform test card");
    }
#endif
}

const gallery::Registrar reg({"20-platform", "Platform: canvas test card", Run});

}  // namespace
