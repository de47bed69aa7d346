// Text labels and cross-hairs: drawing the labels into the data area, the
// label and cross-hair interfaces of the chart.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DataArea.h"
#include "PaintItems.h"
#include "kro/chart/DUreza.h"

namespace kro::DUreza {

namespace {

// Splits at each LF and always returns at least one line: an empty caption gives one empty line,
// and a trailing LF adds an empty last line, so "a\nb\n" gives "a", "b" and "" (three lines, which
// makes the label's box one text height taller).
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = s.find('\n', start);
        std::string line =
            s.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF captions
        lines.push_back(std::move(line));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

// Rounds to the nearest pixel. NaN is the only value unequal to itself and maps to 0; anything
// else, infinities included, is clamped to plus or minus kCanvasLimit before the cast to int32.
std::int32_t PixelOf(double v) {
    const double r = std::nearbyint(v);
    if (!(r == r)) return 0;
    return static_cast<std::int32_t>(std::clamp<double>(r, -kCanvasLimit, kCanvasLimit));
}

// Runs f with the settings object's notification held back, so that a
// change of several settings repaints once.
template <typename T, typename F>
void Quietly(T& obj, F&& f) {
    // The hook is moved out and nulled, so the setters called inside f find no listener; Quietly
    // fires nothing itself, so each caller follows it with RepaintIfAuto.
    auto hook = std::move(obj.OnChange);
    obj.OnChange = nullptr;
    f(obj);
    obj.OnChange = std::move(hook);
}

}  // namespace

// Counting down with i-- > 0 stops after index 0 without the unsigned index wrapping; labels in
// mode tlOff are skipped.
void TDUreza::DrawTextLabels(platform::TCanvas& c, std::int32_t offX, std::int32_t offY) {
    // Label 1 is drawn last, so it ends on top.
    for (std::size_t i = textLabels_.size(); i-- > 0;)
        if (textLabels_[i].GetMode() != tlOff) DrawTextLabel(c, textLabels_[i], offX, offY);
}

void TDUreza::DrawTextLabel(platform::TCanvas& c, const TTextLabel& l, std::int32_t offX,
                            std::int32_t offY) {
    const TChartFrame& f = scaling_.Frame();
    std::int32_t px, py;
    // A data-attached label converts its position through R2M and ToCanvas; any other label takes
    // PosX and PosY as canvas pixels, rounded by PixelOf.
    if (l.GetAttachToData()) {
        R2M(l.GetPosX(), l.GetPosY(), px, py);
        px = ToCanvas(px);
        py = ToCanvas(py);
    } else {
        px = PixelOf(l.GetPosX());
        py = PixelOf(l.GetPosY());
    }
    // Both kinds are then moved by the caller's offset less the frame's left and top rims.
    px += offX - f.LRim;
    py += offY - f.TRim;

    // In black-and-white mode the label's own colours are ignored: the background is white, and
    // the border, shadow and text are black.
    const bool bw = blackWhite_;
    const TColor bkg = bw ? platform::clWhite : l.GetColorBkg();
    const TColor border = bw ? platform::clBlack : l.GetColorBorder();
    const TColor shadow = bw ? platform::clBlack : l.GetColorShadow();
    c.Font().Assign(l.Font());
    if (IsPrinterCanvas(c))
        paint::SetScreenSizedFont(c.Font(), l.Font().GetSize(), true,
                                  c.GetDeviceCaps(platform::LOGPIXELSY));
    if (bw) c.Font().SetColor(platform::clBlack);
    platform::TPen& pen = c.Pen();
    platform::TBrush& brush = c.Brush();
    pen.SetMode(platform::pmCopy);
    pen.SetStyle(platform::psSolid);
    pen.SetWidth(1);
    pen.SetColor(border);
    brush.SetColor(bkg);
    // The fill style is kept in a variable so the shadow case can restore it after painting the
    // shadow.
    const platform::TBrushStyle fill = l.GetTransparent() ? platform::bsClear : platform::bsSolid;
    brush.SetStyle(fill);

    const std::string& caption = l.GetCaption();
    const std::vector<std::string> lines = SplitLines(caption);
    // W is the width of the widest line; TH is the height of the whole caption and serves as the
    // height of each line.
    std::int32_t W = 0;
    for (const std::string& s : lines) W = std::max(W, c.TextWidth(s));
    if (W == 0) W = c.TextWidth(caption);
    const std::int32_t TH = c.TextHeight(caption);
    const auto n = static_cast<std::int32_t>(lines.size());
    // x0 is where the text starts: the anchor px is its left end, its right end or its middle.
    // E.g. px = 100, W = 40 gives 100 for left, 60 for right and 80 for centre.
    std::int32_t x0 = px;
    if (l.GetAlignment() == platform::taRightJustify)
        x0 = px - W;
    else if (l.GetAlignment() == platform::taCenter)
        x0 = px - W / 2;
    // The text stands above the anchor: the box spans n lines up from py, with 4 pixels of margin
    // left and right and 2 above and below. E.g. x0 = 80, W = 40, py = 200, n = 2, TH = 13 gives
    // {76, 172, 124, 202}.
    const platform::TRect box{x0 - 4, py - n * TH - 2, x0 + W + 4, py + 2};

    switch (l.GetMode()) {
        case tlsimple:
        case tlUnderline:
            // Simple and underlined labels paint the box with the pen in the background colour, so
            // it shows no border; a transparent label gets no box at all.
            if (!l.GetTransparent()) {
                pen.SetColor(bkg);  // filled without a border
                c.Rectangle(box);
            }
            // The underline runs along the anchor row py, across the text width only, without the
            // margins.
            if (l.GetMode() == tlUnderline) {
                pen.SetColor(border);
                c.MoveTo(x0, py);
                c.LineTo(x0 + W, py);
            }
            break;
        case tlBox:
            c.Rectangle(box);
            break;
        case tlShadow:
            // A transparent label keeps a clear brush for its shadow too:
            // only the shadow's outline shows, not a filled shadow behind
            // the transparent box.
            pen.SetColor(shadow);
            brush.SetColor(shadow);
            brush.SetStyle(fill);
            // The shadow is the box moved by ShadowDx and ShadowDy; the box is drawn after it in
            // the border and background colours, so it covers the overlap.
            c.Rectangle(box.Left + l.GetShadowDx(), box.Top + l.GetShadowDy(),
                        box.Right + l.GetShadowDx(), box.Bottom + l.GetShadowDy());
            pen.SetColor(border);
            brush.SetColor(bkg);
            brush.SetStyle(fill);
            c.Rectangle(box);
            break;
        case tlOff:
            return;
    }

    // The box holds the background; the text is laid over it.
    brush.SetStyle(platform::bsClear);
    // A single line is written as the whole caption, one text height above the anchor.
    if (n == 1) {
        c.TextOut(x0, py - TH, caption);
        return;
    }
    // Each line is aligned within W by its own width. Line i starts at py - (n - i) * TH, so with
    // n = 3 the tops are py - 3TH, py - 2TH and py - TH.
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& s = lines[static_cast<std::size_t>(i)];
        std::int32_t x = x0;
        if (l.GetAlignment() == platform::taRightJustify)
            x = x0 + W - c.TextWidth(s);
        else if (l.GetAlignment() == platform::taCenter)
            x = x0 + (W - c.TextWidth(s)) / 2;
        c.TextOut(x, py - n * TH + i * TH, s);
    }
}

// Label indices are 1-based; anything outside 1..size gives nullptr.
TTextLabel* TDUreza::GetFTextLabel(std::int32_t Index) {
    if (Index < 1 || Index > static_cast<std::int32_t>(textLabels_.size())) return nullptr;
    return &textLabels_[static_cast<std::size_t>(Index - 1)];
}

// An index out of range is ignored without notice.
void TDUreza::SetFTextLabel(std::int32_t Index, const TTextLabel& Value) {
    if (TTextLabel* l = GetFTextLabel(Index)) l->Assign(Value);
}

// Fills the first label slot in mode tlOff and returns its 1-based index, or 0 when every slot is
// in use. Template is a 1-based label whose style is copied; an invalid index falls back to data
// attachment, centring, the chart's colours, no transparency and tlsimple.
std::int32_t TDUreza::AddTextLabel(std::int32_t PosX, std::int32_t PosY, TColor FontColor,
                                   const std::string& Caption, std::int32_t Template) {
    const TTextLabel* tmpl = GetFTextLabel(Template);
    for (std::size_t i = 0; i < textLabels_.size(); ++i) {
        TTextLabel& l = textLabels_[i];
        if (l.GetMode() != tlOff) continue;
        Quietly(l, [&](TTextLabel& t) {
            t.SetPosX(PosX);
            t.SetPosY(PosY);
            t.SetCaption(Caption);
            t.Font().SetColor(FontColor);
            // Font face and size, shadow colour and shadow offsets are not set here, so they keep
            // what the slot held before.
            t.SetAttachToData(tmpl ? tmpl->GetAttachToData() : true);
            t.SetAlignment(tmpl ? tmpl->GetAlignment() : platform::taCenter);
            t.SetColorBkg(tmpl ? tmpl->GetColorBkg() : chartColor_);
            t.SetColorBorder(tmpl ? tmpl->GetColorBorder() : scaleColor_);
            t.SetTransparent(tmpl ? tmpl->GetTransparent() : false);
            // The mode never stays tlOff, so a later call does not hand out the filled slot again.
            t.SetMode(tmpl && tmpl->GetMode() != tlOff ? tmpl->GetMode() : tlsimple);
        });
        RepaintIfAuto();
        return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

// ---- cross-hairs

TCrossHair* TDUreza::CrossHair(std::int32_t Index) {
    // Cross-hair indices are 1-based; anything outside 1..size gives nullptr.
    if (Index < 1 || Index > static_cast<std::int32_t>(crossHairs_.size())) return nullptr;
    return &crossHairs_[static_cast<std::size_t>(Index - 1)];
}

void TDUreza::CrossHairSetup(std::int32_t Index, TColor Color, TCrossHMode Mode,
                             platform::TPenStyle LineType, std::int32_t LineWid) {
    TCrossHair* ch = CrossHair(Index);
    if (ch == nullptr) return;
    Quietly(*ch, [&](TCrossHair& c) {
        c.SetColor(Color);
        c.SetMode(Mode);
        c.SetLineType(LineType);
        c.SetLineWid(LineWid);
    });
    RepaintIfAuto();
}

// Indices 1..4 read that cross-hair's X; any other index gives 0.
double TDUreza::GetCHPosX(std::int32_t Index) const {
    return Index >= 1 && Index <= 4 ? crossHairs_[static_cast<std::size_t>(Index - 1)].GetPosX()
                                    : 0;
}

double TDUreza::GetCHPosY(std::int32_t Index) const {
    return Index >= 1 && Index <= 4 ? crossHairs_[static_cast<std::size_t>(Index - 1)].GetPosY()
                                    : 0;
}

// A null x or y keeps that coordinate. The position is stored even when the cross-hair is off or
// the chart cannot draw; only the redraw is skipped then.
void TDUreza::MoveCrossHair(std::int32_t Index, const double* x, const double* y) {
    TCrossHair* ch = CrossHair(Index);
    if (ch == nullptr) return;
    Quietly(*ch, [&](TCrossHair& c) {
        if (x) c.SetPosX(*x);
        if (y) c.SetPosY(*y);
    });
    if (ch->GetMode() == chOff) return;
    if ((!GetVisible() && !IsDesigning()) || IsLoading() || IsDestroying()) return;
    // Only the overlay is redrawn: the face (with the data area drawn
    // since) gets the cross-hairs on a copy.
    const TChartFrame& f = scaling_.Frame();
    // When chartBmp_ no longer matches the control's size, a full repaint is requested instead.
    // Otherwise the data area's picture is copied back at (LRim, TRim) before DrawFinish works on
    // the bitmap.
    if (chartBmp_.GetWidth() != GetWidth() || chartBmp_.GetHeight() != GetHeight()) {
        RepaintIfAuto();
        return;
    }
    chartBmp_.Canvas().Draw(f.LRim, f.TRim, dataArea_->Picture());
    DrawFinish(0, 0, chartBmp_);
}

// Passes the addresses of its parameters, so both coordinates are set; SetCHPosX and SetCHPosY
// pass nullptr for the coordinate they leave alone.
void TDUreza::CrossHairSetPos(std::int32_t Index, double X, double Y) {
    MoveCrossHair(Index, &X, &Y);
}
void TDUreza::SetCHPosX(std::int32_t Index, double Value) {
    MoveCrossHair(Index, &Value, nullptr);
}
void TDUreza::SetCHPosY(std::int32_t Index, double Value) {
    MoveCrossHair(Index, nullptr, &Value);
}

}  // namespace kro::DUreza
