// TDUreza painting: the three pictures (control face, data area, overlay)
// and the order they are built in, the background image, repainting the
// share group, and the appearance setters that need more than a store.
#include <algorithm>
#include <exception>

#include "DataArea.h"
#include "PaintItems.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Printers.h"

namespace kro::DUreza {

using platform::TCanvas;

void TDUreza::HookSettings() {
    // The picture is read at the next paint when its name changed (see
    // EnsureBackImage); a new fill only repaints with the picture held.
    backGndImg_.OnChange = [this](platform::TObject*) { RepaintIfAuto(); };
    for (TCrossHair& ch : crossHairs_)
        ch.OnChange = [this](platform::TObject*) { RepaintIfAuto(); };
    for (TTextLabel& l : textLabels_) {
        l.Font().Assign(Font());  // labels start with the chart's font
        l.OnChange = [this](platform::TObject*) { RepaintIfAuto(); };
    }
}

bool TDUreza::IsPrinterCanvas(const TCanvas& c) const {
    return !c.IsRaster() && (&c == &platform::Printer().Canvas() || &c == exportPrinter_);
}

void TDUreza::ReportPaintError(const std::string& message) {
    // A host cannot survive an exception out of a paint, and a message box
    // on every repaint would lock it: each distinct failure is shown once.
    if (message == lastPaintError_) return;
    lastPaintError_ = message;
    platform::DialogProvider().MessageDlg(message, platform::mtError,
                                          platform::TMsgDlgButtons{platform::mbOK});
}

const platform::TBitmap& TDUreza::DataBmp() const {
    return dataArea_->Picture();
}

void TDUreza::Paint() {
    try {
        const TChartFrame& f = scaling_.Frame();
        platform::TBitmap& picture = dataArea_->Picture();
        ConstructChartBmp(chartBmp_.Canvas());
        InitGraf(picture.Canvas(), 0, 0);
        ConstructDataBmp(picture.Canvas(), 0, 0, List().First());
        chartBmp_.Canvas().Draw(f.LRim, f.TRim, picture);
        DrawFinish(0, 0, chartBmp_);
        // Everything is on the picture now: incremental drawing adds only
        // what comes after, instead of drawing the whole list again. A
        // shared list has one such mark for the whole group, and another
        // member's picture may lack what this one just drew, so it stays.
        if (GetUseDataOf() == nullptr && GetSharerCount() == 0)
            List().SetFirstUndrawn(List().Last());
        lastPaintError_.clear();  // a failure that comes back is reported again
    } catch (const std::exception& e) {
        ReportPaintError(e.what());
    }
}

void TDUreza::ShareGroupRepaint() {
    TListShare* owner = share_.UseDataOf() != nullptr ? share_.UseDataOf() : &share_;
    auto repaint = [this](TListShare* s) {
        if (s == nullptr || s == &share_) return;
        static_cast<TDUreza*>(s->Host())->RepaintIfAuto();
    };
    repaint(owner);
    for (int i = 1; i <= TListShare::kMaxSharers; ++i) repaint(owner->Sharer(i));
}

void TDUreza::ShowGraf() {
    if (IsLoading() || IsDestroying()) return;
    // A hidden chart draws nothing, but the charts showing its list are
    // still told that the list changed.
    if (!GetVisible() && !IsDesigning()) {
        ShareGroupRepaint();
        return;
    }
    List().SetFirstUndrawn(List().Last());
    if (autoRedraw_) {
        try {
            const TChartFrame& f = scaling_.Frame();
            platform::TBitmap& picture = dataArea_->Picture();
            InitGraf(picture.Canvas(), 0, 0);
            ConstructDataBmp(picture.Canvas(), 0, 0, List().First());
            DrawFinish(f.LRim, f.TRim, picture);
        } catch (const std::exception& e) {
            ReportPaintError(e.what());
        }
    } else {
        Repaint();
    }
    ShareGroupRepaint();
}

void TDUreza::ShowGrafNewOnly() {
    if ((!GetVisible() && !IsDesigning()) || IsLoading() || IsDestroying()) return;
    try {
        const TChartFrame& f = scaling_.Frame();
        const TDataArea::TResume r = dataArea_->Resume(List(), f, scaling_.Mapping(), classVisib_);
        platform::TBitmap& picture = dataArea_->Picture();
        if (r.Rebuild) InitGraf(picture.Canvas(), 0, 0);
        DrawDataArea(picture.Canvas(), 0, 0, r.Start, r.Pen);
        DrawFinish(f.LRim, f.TRim, picture);
        // Only a pass that went through marks its items drawn: after a
        // failure the next call tries them again.
        List().SetFirstUndrawn(List().Last());
    } catch (const std::exception& e) {
        ReportPaintError(e.what());
    }
}

void TDUreza::ConstructChartBmp(TCanvas& Canvas) {
    const TChartFrame& f = scaling_.Frame();
    const std::int32_t W = GetWidth(), H = GetHeight(), S = f.ShadowWidth;
    if (&Canvas == &chartBmp_.Canvas()) chartBmp_.SetSize(W, H);
    platform::TPen& pen = Canvas.Pen();
    platform::TBrush& brush = Canvas.Brush();
    pen.SetStyle(platform::psSolid);
    pen.SetMode(platform::pmCopy);
    pen.SetWidth(1);
    pen.SetColor(windColor_);
    brush.SetStyle(platform::bsSolid);
    brush.SetColor(windColor_);
    Canvas.Rectangle(0, 0, W, H);

    if (S > 0) {
        pen.SetColor(shadowBakColor_);
        brush.SetColor(shadowBakColor_);
        Canvas.Rectangle(W - S, 0, W, H);
        Canvas.Rectangle(0, H - S, W, H);
        brush.SetColor(shadowColor_);
        std::int32_t d = 0;
        if (shadowStyle_ == ssFlying) {
            pen.SetColor(shadowColor_);
            d = S - 1;
        } else {
            pen.SetColor(platform::clBlack);
        }
        Canvas.Polygon({{d, H - S}, {S - 1, H - 1}, {W - 1, H - 1}, {W - S, H - S}});
        Canvas.Polygon({{W - S, H - S}, {W - 1, H - 1}, {W - 1, S - 1}, {W - S, d}});
        pen.SetColor(platform::clBlack);
        Canvas.MoveTo(0, 0);
        Canvas.LineTo(0, H - S);
        Canvas.LineTo(W - S, H - S);
        Canvas.LineTo(W - S, 0);
        Canvas.LineTo(0, 0);
    }

    pen.SetColor(scaleColor_);
    brush.SetStyle(platform::bsClear);
    Canvas.Font().Assign(Font());
    if (IsPrinterCanvas(Canvas))
        paint::SetScreenSizedFont(Canvas.Font(), Font().GetSize(), true,
                                  Canvas.GetDeviceCaps(platform::LOGPIXELSY));
    const std::string& title = GetCaption();
    if (!title.empty())
        Canvas.TextOut(W - f.RRim - S - Canvas.TextWidth(title), f.TRim - Canvas.TextHeight(title),
                       title);
    AdjustScaling();
    DrawScales(Canvas);
}

void TDUreza::InitGraf(TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY) {
    const TChartFrame& f = scaling_.Frame();
    // The printer draws the data area without the extra border pixel.
    const std::int32_t extra = IsPrinterCanvas(Canvas) ? 0 : 1;
    const std::int32_t w = std::max(0, f.MapWidth() + extra);
    const std::int32_t h = std::max(0, f.MapHeight() + extra);
    if (dataArea_->IsPicture(Canvas)) dataArea_->Picture().SetSize(w, h);
    platform::TPen& pen = Canvas.Pen();
    pen.SetStyle(platform::psSolid);
    pen.SetMode(platform::pmCopy);
    pen.SetWidth(1);
    pen.SetColor(scaleColor_);
    Canvas.Brush().SetStyle(platform::bsSolid);
    Canvas.Brush().SetColor(chartColor_);
    if (!backGndImg_.GetName().empty() && EnsureBackImage())
        DrawBackgroundImage(Canvas, OffX, OffY, w, h);
    else
        Canvas.Rectangle(OffX, OffY, OffX + w, OffY + h);
}

// The picture file is read once per name: a paint never reads the disk
// again for the same name, even after a failure (which is reported once).
bool TDUreza::EnsureBackImage() {
    const std::string& name = backGndImg_.GetName();
    if (!backImageStale_ && name == backImageName_) return backImageOk_;
    backImageStale_ = false;
    backImageName_ = name;
    try {
        backImage_.LoadFromFile(name);
        backImageOk_ = true;
    } catch (const std::exception& e) {
        backImageOk_ = false;
        ReportPaintError(e.what());
    }
    return backImageOk_;
}

void TDUreza::DrawBackgroundImage(TCanvas& c, std::int32_t offX, std::int32_t offY, std::int32_t w,
                                  std::int32_t h) {
    const std::int32_t iw = backImage_.GetWidth(), ih = backImage_.GetHeight();
    switch (backGndImg_.GetFillMode()) {
        case bfSimple:
            c.Rectangle(offX, offY, offX + w, offY + h);
            if (iw > 0 && ih > 0) c.StretchDraw({offX, offY, offX + iw, offY + ih}, backImage_);
            break;
        case bfStretch:
            c.StretchDraw({offX, offY, offX + w, offY + h}, backImage_);
            break;
        case bfTile:
            // An empty picture has no tile to repeat.
            if (iw <= 0 || ih <= 0) break;
            for (std::int32_t i = 0; i <= (w - 1) / iw; ++i)
                for (std::int32_t j = 0; j <= (h - 1) / ih; ++j)
                    c.Draw(offX + i * iw, offY + j * ih, backImage_);
            break;
    }
}

void TDUreza::ConstructDataBmp(TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY,
                               PDrawCan Start) {
    // A start that is no record of this list (a pointer kept from before a
    // Clear, or one of another chart's) draws everything rather than
    // following links through memory the list does not own.
    if (Start == nullptr || !List().Contains(Start)) Start = List().First();
    // Drawing from a later item takes the pen the items before it give.
    TMappedPoint pen = TDataArea::Origin(scaling_.Frame());
    if (Start != List().First()) {
        paint::TItemScene before;
        before.Map = scaling_.Mapping();
        before.ClassVisib = &classVisib_;
        pen = paint::PenBefore(before, Start, pen, nullptr, pen);
    }
    DrawDataArea(Canvas, OffX, OffY, Start, pen);
}

void TDUreza::DrawDataArea(TCanvas& Canvas, std::int32_t OffX, std::int32_t OffY, PDrawCan Start,
                           const TMappedPoint& StartPen) {
    const TChartFrame& f = scaling_.Frame();
    const bool printer = IsPrinterCanvas(Canvas);
    const bool fromFirst = Start == List().First();
    if (gridStyle_ != gsNone && fromFirst) DrawGrid(Canvas, OffX, OffY);

    platform::TPen& pen = Canvas.Pen();
    pen.SetMode(platform::pmCopy);
    pen.SetWidth(std::max<std::int32_t>(1, attrs_.LineWidth));
    pen.SetColor(blackWhite_ ? platform::clBlack : attrs_.DataColor);
    pen.SetStyle(GetPenStyle() <= platform::psInsideFrame ? GetPenStyle() : platform::psSolid);
    Canvas.Brush().SetColor(blackWhite_ ? platform::clWhite : attrs_.FillColor);
    Canvas.Brush().SetStyle(platform::bsSolid);
    Canvas.Font().Assign(Font());
    const std::int32_t ppi = printer ? Canvas.GetDeviceCaps(platform::LOGPIXELSY) : 96;
    if (printer) paint::SetScreenSizedFont(Canvas.Font(), Font().GetSize(), true, ppi);

    paint::TItemScene scene;
    scene.Map = scaling_.Mapping();
    scene.ShiftX = OffX - f.LRim;
    scene.ShiftY = OffY - f.TRim;
    // Far segments are cut to the data area with room for the widest pen.
    constexpr long double kMargin = 300;
    scene.Visible = {f.LRim - kMargin, f.TRim - kMargin, f.Width - f.RRim - f.ShadowWidth + kMargin,
                     f.Height - f.BRim - f.ShadowWidth + kMargin};
    scene.ClassVisib = &classVisib_;
    scene.Printer = printer;
    scene.PrinterPpi = ppi;
    scene.BlackWhite = blackWhite_;
    scene.TextStyle = textFontStyle_;
    scene.TextBk = textBkStyle_;
    scene.TextBkColor = textBkColor_;
    scene.TextAlign = textAlignment_;

    // A drawing of new items only goes on from the pen the drawing before
    // left, so that a line strip continues from its last point.
    TMappedPoint penPos = StartPen;
    paint::DrawItems(Canvas, scene, List(), Start, penPos);
    if (dataArea_->IsPicture(Canvas)) dataArea_->Drew(List(), scene.Map, classVisib_, penPos);

    DrawTextLabels(Canvas, OffX, OffY);

    pen.SetWidth(1);
    pen.SetColor(scaleColor_);
    pen.SetStyle(platform::psSolid);
    Canvas.Brush().SetStyle(platform::bsClear);
    Canvas.Rectangle(OffX, OffY, OffX + f.MapWidth(), OffY + f.MapHeight());
}

void TDUreza::DrawFinish(std::int32_t X, std::int32_t Y, const platform::TBitmap& Bmp) {
    TCanvas& screen = Canvas();
    const bool anyOn = std::any_of(crossHairs_.begin(), crossHairs_.end(),
                                   [](const TCrossHair& c) { return c.GetMode() != chOff; });
    const platform::TRect repainted{X, Y, X + Bmp.GetWidth(), Y + Bmp.GetHeight()};
    if (!anyOn) {
        screen.Draw(X, Y, Bmp);
        ShowBands(repainted);
        return;
    }
    overlayBmp_.Assign(Bmp);
    TCanvas& c = overlayBmp_.Canvas();
    const TChartFrame& f = scaling_.Frame();
    const std::int32_t W = GetWidth(), H = GetHeight(), S = f.ShadowWidth;
    for (const TCrossHair& ch : crossHairs_) {
        if (ch.GetMode() == chOff) continue;
        std::int32_t px, py;
        R2M(ch.GetPosX(), ch.GetPosY(), px, py);
        const std::int32_t h = ch.GetLineWid() / 2;
        c.Pen().SetMode(platform::pmCopy);
        c.Pen().SetColor(ch.GetColor());
        c.Pen().SetWidth(ch.GetLineWid());
        c.Pen().SetStyle(ch.GetLineType());
        // Lines stay inside the data area: one on its edge is not drawn.
        // The data area ends ShadowWidth short of the rims on the right and
        // at the bottom; a line in the shadow would lie outside it.
        if ((ch.GetMode() == chHoriz || ch.GetMode() == chBoth) && f.TRim + h < py &&
            py < H - f.BRim - S - h) {
            c.MoveTo(h + f.LRim + 1 - X, py - Y);
            c.LineTo(W - f.RRim - S - h - X, py - Y);
        }
        if ((ch.GetMode() == chVert || ch.GetMode() == chBoth) && f.LRim + h < px &&
            px < W - f.RRim - S - h) {
            c.MoveTo(px - X, h + f.TRim + 1 - Y);
            c.LineTo(px - X, H - f.BRim - S - h - Y);
        }
    }
    screen.Draw(X, Y, overlayBmp_);
    ShowBands(repainted);
}

// The base classes mark the control stale, which the message pump would
// repaint; a chart repaints on a property change only with AutoRedraw or in
// design mode, so that mark is withdrawn unless something else set it.
void TDUreza::SetCaption(const std::string& V) {
    const bool wasInvalid = IsInvalid();
    platform::TGraphicControl::SetCaption(V);
    if (!wasInvalid && !(autoRedraw_ || IsDesigning())) CancelInvalidate();
    RepaintIfAuto();
}

void TDUreza::FontChanged() {
    if (quietFont_) return;
    const bool wasInvalid = IsInvalid();
    platform::TGraphicControl::FontChanged();
    if (!wasInvalid && !(autoRedraw_ || IsDesigning())) CancelInvalidate();
    RepaintIfAuto();
}

}  // namespace kro::DUreza
