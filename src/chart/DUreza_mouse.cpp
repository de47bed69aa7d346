// TDUreza: the mouse - zoom windows, pans, drag zoom, dragged cross-hairs
// and labels, the modal rectangle pick, cursors and the pointer events.
#include <cmath>
#include <limits>

#include "DataArea.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Canvas.h"
#include "kro/platform/Forms.h"

namespace kro::DUreza {

using platform::TPoint;
using platform::TShiftState;

namespace {

// Starting "best" distance for the nearest-item searches: any finite squared distance beats it, so
// the first cross-hair or label that is not off always wins over none.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Lists the three pan modes in one place; MouseUp uses it to decide whether a finished drag leaves
// a history entry.
bool IsPan(MouseActMode m) {
    return m == maPan || m == maPanHoriz || m == maPanVert;
}

}  // namespace

// Both bounds are inclusive, and the right and bottom edges stop short of the shadow, matching the
// pixels the data area spans.
bool TDUreza::InDataArea(std::int32_t X, std::int32_t Y) const {
    const TChartFrame& f = scaling_.Frame();
    return f.LRim <= X && X <= GetWidth() - f.RRim - f.ShadowWidth && f.TRim <= Y &&
           Y <= GetHeight() - f.BRim - f.ShadowWidth;
}

// ---- rubber bands

void TDUreza::XorBand(const TBand& band) {
    // Drawing in XOR mode means a second identical call restores the pixels underneath, which is
    // how MoveBand and EraseBand remove the band without a repaint.
    platform::TCanvas& c = Canvas();
    c.Pen().SetMode(platform::pmXor);
    c.Pen().SetColor(platform::clWhite);
    c.Pen().SetStyle(platform::psSolid);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(platform::bsClear);
    // min/max let the band be dragged in any direction; the +1 includes the pointer's own row and
    // column in the outline.
    c.Rectangle(std::min(band.a.X, band.b.X), std::min(band.a.Y, band.b.Y),
                std::max(band.a.X, band.b.X) + 1, std::max(band.a.Y, band.b.Y) + 1);
    // The pen mode is put back so later drawing on this canvas is not XORed.
    c.Pen().SetMode(platform::pmCopy);
}

void TDUreza::MoveBand(TBand& band, TPoint to) {
    // The old outline is XORed away first; without the shown check the first move would draw a
    // stray rectangle instead of erasing one.
    if (band.shown) XorBand(band);
    band.b = to;
    XorBand(band);
    band.shown = true;
}

void TDUreza::EraseBand(TBand& band) {
    if (band.shown) XorBand(band);
    band.shown = false;
}

void TDUreza::ShowBands(const platform::TRect& repainted) {
    // The repaint took the bands off that part of the buffer; drawing them
    // again there (and only there) brings back exactly what was shown, so a
    // later XOR erase leaves no trace.
    for (const TBand* band : {&boxBand_, &zoomWin_.band}) {
        // A band that is not on screen must not be drawn here, or the next erase would leave it
        // visible.
        if (!band->shown) continue;
        platform::TCanvas& c = Canvas();
        c.SelectClipRect(repainted);
        XorBand(*band);
        c.ResetClip();
    }
}

// ---- events

double TDUreza::GetMousePosX() const {
    double x, y;
    // Uses the last pointer position stored by the press, move and release handlers, mapped with
    // the current range, so a range change alone can change the result.
    M2R(mousePos_.X, mousePos_.Y, x, y);
    return x;
}
double TDUreza::GetMousePosY() const {
    double x, y;
    M2R(mousePos_.X, mousePos_.Y, x, y);
    return y;
}

void TDUreza::DoZoomPanEvent() {
    if (OnZoomPan) OnZoomPan(this);
}
void TDUreza::DoCrossHMoveEvent(std::int32_t CrossHair) {
    if (OnCrossHairMove) OnCrossHairMove(this, CrossHair);
}
void TDUreza::DoTxtLblMoveEvent(std::int32_t TextLabel) {
    if (OnTextLabelMove) OnTextLabelMove(this, TextLabel);
}
void TDUreza::MouseMoveInChart(bool InChart, TShiftState Shift, double X, double Y) {
    if (OnMouseMoveInChart) OnMouseMoveInChart(this, InChart, Shift, X, Y);
}

void TDUreza::WMMouseMoveInChart(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    double x, y;
    M2R(X, Y, x, y);
    // World coordinates are reported even outside the data area; the flag tells the handler which
    // case applies.
    MouseMoveInChart(InDataArea(X, Y), Shift, x, y);
}

void TDUreza::UpdateCursor(std::int32_t X, std::int32_t Y) {
    // A fixed cursor is left entirely to the host, including the cursorSet_ flag.
    if (mouseCursorFixed_) return;
    platform::TCursor c = platform::crDefault;
    if (InDataArea(X, Y)) {
        switch (mouseAction_) {
            case maNone:
                c = platform::crCross;
                break;
            case maPan:
            case maPanHoriz:
            case maPanVert:
                // Numbered cursors are used for the pan and zoom modes; outside the data area or
                // with other modes the default cursor stays.
                c = 1;
                break;
            case maZoomWind:
                c = 2;
                break;
            case maZoomDrag:
                c = 3;
                break;
            case maZoomWindPos:
                c = 4;
                break;
            default:
                break;
        }
    }
    platform::Screen().SetCursor(c);
    cursorSet_ = c != platform::crDefault;
}

void TDUreza::CMMouseLeave() {
    platform::TGraphicControl::CMMouseLeave();
    if (!mouseCursorFixed_) platform::Screen().SetCursor(platform::crDefault);
    // Cleared even when the cursor is fixed, since this control no longer has a cursor of its own
    // on screen.
    cursorSet_ = false;
}

// ---- press, move, release

void TDUreza::MouseDown(platform::TMouseButton Button, TShiftState Shift, std::int32_t X,
                        std::int32_t Y) {
    platform::TGraphicControl::MouseDown(Button, Shift, X, Y);
    mousePos_ = {X, Y};
    wheelRun_ = false;
    // While a box is being picked every click belongs to the pick: the right button cancels it,
    // any other button places a corner, and no drag starts.
    if (boxState_ == msFirstCorner || boxState_ == msRectDraw) {
        if (Button == platform::mbRight) {
            EraseBand(boxBand_);
            boxState_ = msNormal;
            return;
        }
        // Each corner is mapped when it is clicked: a handler may change
        // the range before the other one comes.
        double x, y;
        M2R(X, Y, x, y);
        if (boxState_ == msFirstCorner) {
            boxX1_ = x, boxY1_ = y;
            boxBand_ = TBand{false, {X, Y}, {X, Y}};
            boxState_ = msRectDraw;
        } else {
            boxX2_ = x, boxY2_ = y;
            EraseBand(boxBand_);
            boxState_ = msFinished;
        }
        return;
    }
    // Only the left button starts drags, pans and zoom windows.
    if (Button != platform::mbLeft) return;
    pressed_ = true;
    dragging_ = false;
    dragStart_ = {X, Y};
    // The range at press time is kept so each move computes the pan or drag zoom from the press
    // point, not by adding up small steps.
    dragRange_ = scaling_.Range();
    // A zoom window starts only inside the data area and never restarts while one is open.
    if ((mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos) && !zoomWin_.active &&
        InDataArea(X, Y)) {
        zoomWin_.active = true;
        zoomWin_.start = {X, Y};
        zoomWin_.band = TBand{false, {X, Y}, {X, Y}};
    }
}

void TDUreza::MouseMove(TShiftState Shift, std::int32_t X, std::int32_t Y) {
    WMMouseMoveInChart(Shift, X, Y);
    platform::TGraphicControl::MouseMove(Shift, X, Y);
    mousePos_ = {X, Y};
    // Moving off the point where the wheel was used ends the wheel run, so the next wheel step
    // starts afresh.
    if (wheelPos_.X != X || wheelPos_.Y != Y) wheelRun_ = false;
    UpdateCursor(X, Y);
    if (boxState_ == msRectDraw) {
        MoveBand(boxBand_, {X, Y});
        return;
    }
    // While a box is picked, the mouse actions wait.
    if (boxState_ != msNormal) return;
    // A move without the left button held, or after a press this control did not take, ends any
    // drag.
    if (!Shift.Contains(platform::ssLeft) || !pressed_) {
        dragging_ = pressed_ = false;
        return;
    }
    // The first move of a drag is when DragCrossHair and DragLabel pick which item to move.
    const bool first = !dragging_;
    dragging_ = true;
    const TChartFrame& f = scaling_.Frame();
    switch (mouseAction_) {
        case maZoomWind:
        case maZoomWindPos:
            if (zoomWin_.active) MoveBand(zoomWin_.band, {X, Y});
            break;
        case maPan:
        case maPanHoriz:
        case maPanVert: {
            if (!InDataArea(X, Y)) break;
            const TPanAxes axes = mouseAction_ == maPan        ? paBoth
                                  : mouseAction_ == maPanHoriz ? paX
                                                               : paY;
            TRange r;
            // The x delta is start minus current and the y delta current minus start: dragging 10
            // pixels right gives -10, dragging 10 pixels down gives +10, since screen y grows
            // downwards.
            if (!PanRange(dragRange_, scaling_.LogScaleX(), scaling_.LogScaleY(), axes,
                          dragStart_.X - X, Y - dragStart_.Y, f.MapWidth(), f.MapHeight(), r))
                break;
            ForceRange(r.LoX, r.LoY, r.HiX, r.HiY, false, true);
            Repaint();
            DoZoomPanEvent();
            break;
        }
        case maZoomDrag: {
            if (!InDataArea(X, Y)) break;
            TRange r;
            if (!ZoomDragRange(dragRange_, X - dragStart_.X, Y - dragStart_.Y, GetWidth(),
                               GetHeight(), scaling_.Isometric(), r))
                break;
            ForceRange(r.LoX, r.LoY, r.HiX, r.HiY, false, true);
            Repaint();
            DoZoomPanEvent();
            break;
        }
        case maDragCrossH:
            DragCrossHair(first, X, Y);
            break;
        case maDragLabel:
            DragLabel(first, X, Y);
            break;
        case maNone:
            break;
    }
}

void TDUreza::MouseUp(platform::TMouseButton Button, TShiftState Shift, std::int32_t X,
                      std::int32_t Y) {
    platform::TGraphicControl::MouseUp(Button, Shift, X, Y);
    mousePos_ = {X, Y};
    // The right button closes an open zoom window without zooming; only the left button applies
    // it.
    if (zoomWin_.active && (Button == platform::mbLeft || Button == platform::mbRight)) {
        EraseBand(zoomWin_.band);
        zoomWin_.active = false;
        if (Button == platform::mbLeft) FinishZoomWindow(X, Y);
    }
    if (Button != platform::mbLeft) return;
    // One history entry per drag; a click leaves none.
    if (dragging_ && (IsPan(mouseAction_) || mouseAction_ == maZoomDrag)) ZoomStateOnStack();
    dragging_ = pressed_ = false;
}

void TDUreza::FinishZoomWindow(std::int32_t X, std::int32_t Y) {
    const TPoint s = zoomWin_.start;
    // A window with no width or no height, such as a click without movement, changes nothing.
    if (s.X == X || s.Y == Y) return;
    double loX, loY, hiX, hiY;
    // The press point gives lo and the release point hi, so a window drawn right to left reverses
    // the x axis unless the mode below keeps its direction.
    M2R(s.X, s.Y, loX, loY);
    M2R(X, Y, hiX, hiY);
    if (mouseAction_ == maZoomWindPos) {
        // The window keeps each axis's direction, however it was drawn.
        const TRange cur = scaling_.Range();
        // For example, with LoX < HiX and a window drawn from x = 5 back to x = 2, loX > hiX, so
        // the two are swapped to keep the axis rising.
        if ((loX < hiX) != (cur.LoX < cur.HiX)) std::swap(loX, hiX);
        if ((loY < hiY) != (cur.LoY < cur.HiY)) std::swap(loY, hiY);
    }
    ForceRange(loX, loY, hiX, hiY, true, false);
    Repaint();
    DoZoomPanEvent();
}

// ---- cross-hairs and labels

void TDUreza::DragCrossHair(bool first, std::int32_t X, std::int32_t Y) {
    if (first) {
        // Cross-hair 1 is the default when all four are off; ties keep the lower number because
        // the test is strict.
        double best = kNone;
        dragCrossHair_ = 1;
        for (std::int32_t i = 1; i <= 4; ++i) {
            const TCrossHair& ch = crossHairs_[i - 1];
            const TCrossHMode m = ch.GetMode();
            if (m == chOff) continue;
            std::int32_t px, py;
            R2M(ch.GetPosX(), ch.GetPosY(), px, py);
            double d = kNone;
            // A vertical line is measured only along x and a horizontal one only along y; a full
            // cross takes the nearer of its two lines.
            if (m == chVert || m == chBoth) d = std::min(d, SquaredPixelDistance(px, X));
            if (m == chHoriz || m == chBoth) d = std::min(d, SquaredPixelDistance(py, Y));
            if (d < best) best = d, dragCrossHair_ = i;
        }
        return;
    }
    double x, y;
    M2R(X, Y, x, y);
    // Both coordinates are set; the mode decides which ones are shown.
    CrossHairSetPos(dragCrossHair_, x, y);
    DoCrossHMoveEvent(dragCrossHair_);
}

void TDUreza::DragLabel(bool first, std::int32_t X, std::int32_t Y) {
    if (first) {
        double best = kNone;
        dragLabel_ = 1;
        for (std::int32_t i = 1; i <= 20; ++i) {
            const TTextLabel& l = textLabels_[i - 1];
            if (l.GetMode() == tlOff) continue;
            double px = l.GetPosX(), py = l.GetPosY();
            // A label attached to data holds axis values and is compared in mapped pixels; any
            // other label already holds pixels.
            if (l.GetAttachToData()) {
                std::int32_t mx, my;
                R2M(px, py, mx, my);
                px = mx, py = my;
            }
            const double d = SquaredPixelDistance(px, X) + SquaredPixelDistance(py, Y);
            if (d < best) best = d, dragLabel_ = i;
        }
        return;
    }
    TTextLabel& l = textLabels_[dragLabel_ - 1];
    double x = X, y = Y;
    // A label not attached to data stores the pointer's pixel position as is.
    if (l.GetAttachToData()) M2R(X, Y, x, y);
    l.SetPosX(x);
    l.SetPosY(y);
    Repaint();
    DoTxtLblMoveEvent(dragLabel_);
}

// ---- the modal pick

bool TDUreza::MouseBox(double& X1, double& Y1, double& X2, double& Y2) {
    // A pick already running is not restarted; the nested call fails at once.
    if (boxState_ != msNormal) return false;
    boxState_ = msFirstCorner;
    // An event handled while waiting may destroy the chart: from then on
    // nothing of it is touched, not even by the loop's test.
    const std::weak_ptr<const void> alive = LifeToken();
    platform::Application().WaitUntil(
        [&] { return alive.expired() || boxState_ == msFinished || boxState_ == msNormal; }, this);
    // Once the chart is gone, nothing of it is touched, not even the band or the state.
    if (alive.expired()) return false;
    const bool finished = boxState_ == msFinished;
    EraseBand(boxBand_);
    boxState_ = msNormal;
    if (!finished) return false;
    // The corners are ordered, so X1 <= X2 and Y1 <= Y2 whichever order they were clicked in and
    // whatever the axis directions.
    X1 = std::min(boxX1_, boxX2_), X2 = std::max(boxX1_, boxX2_);
    Y1 = std::min(boxY1_, boxY2_), Y2 = std::max(boxY1_, boxY2_);
    return true;
}

}  // namespace kro::DUreza
