// TDUreza: wheel zoom, the way home and through the zoom history, and the
// keys a form forwards to the chart.
#include <cmath>

#include "kro/chart/DUreza.h"

namespace kro::DUreza {

using platform::TShiftState;

void TDUreza::SetWheelZoomStep(double V) {
    // Only a finite step above 1 is taken; any other value is ignored.
    if (V > 1 && std::isfinite(V)) wheelStep_ = V;
}

void TDUreza::ApplyRange(const TRange& r, bool push) {
    ForceRange(r.LoX, r.LoY, r.HiX, r.HiY, push, true);
    Repaint();
    DoZoomPanEvent();
}

void TDUreza::MouseWheel(TShiftState Shift, std::int32_t Delta, std::int32_t X, std::int32_t Y) {
    // The base handler runs first, whether or not the chart then zooms.
    platform::TGraphicControl::MouseWheel(Shift, Delta, X, Y);
    // No zoom while wheel zoom is off, on a zero delta, while a box is being drawn, while a zoom
    // window is active, or when the pointer is outside the data area.
    if (!wheelZoom_ || Delta == 0 || boxState_ != msNormal || zoomWin_.active || !InDataArea(X, Y))
        return;
    // Further notches at the same pointer position replace the top history entry instead of
    // pushing a new one, so a run of notches is undone with a single Back.
    const bool sameRun = wheelRun_ && wheelPos_.X == X && wheelPos_.Y == Y;
    double px, py;
    M2R(X, Y, px, py);
    // A Delta of 120 is one notch. With step 1.25, +120 gives a factor of 0.8 and -120 gives 1.25.
    // Ctrl stops the X axis from zooming and Shift stops the Y axis.
    const double f = std::pow(wheelStep_, -Delta / 120.0);
    const TRange r =
        WheelZoomRange(scaling_.Range(), scaling_.LogScaleX(), scaling_.LogScaleY(), px, py, f,
                       !Shift.Contains(platform::ssCtrl), !Shift.Contains(platform::ssShift));
    ForceRange(r.LoX, r.LoY, r.HiX, r.HiY, false, true);
    if (sameRun)
        scaling_.ZoomStateReplace();
    else
        ZoomStateOnStack();
    wheelRun_ = true;
    wheelPos_ = {X, Y};
    Repaint();
    DoZoomPanEvent();
}

void TDUreza::ZoomHome() {
    if (!hasHome_) return;
    ForceRange(home_.LoX, home_.LoY, home_.HiX, home_.HiY, true, false);
    Repaint();
    DoZoomPanEvent();
}

void TDUreza::ZoomBack() {
    const TZoomHistory& h = scaling_.History();
    // If anything was pushed since the last Back or Forward, the cursor returns to 0, the newest
    // entry. Back moves it to -1, -2 and so on.
    if (h.PushCount() != historyPushes_) historyCursor_ = 0;
    const std::int32_t to = historyCursor_ - 1;
    if (!h.Entry(to)) return;
    scaling_.ZoomHistory(to);
    historyCursor_ = to;
    historyPushes_ = h.PushCount();
    Repaint();
    DoZoomPanEvent();
}

void TDUreza::ZoomForward() {
    const TZoomHistory& h = scaling_.History();
    if (h.PushCount() != historyPushes_) historyCursor_ = 0;
    const std::int32_t to = historyCursor_ + 1;
    // Forward never goes past 0.
    if (to > 0 || !h.Entry(to)) return;
    scaling_.ZoomHistory(to);
    historyCursor_ = to;
    historyPushes_ = h.PushCount();
    Repaint();
    DoZoomPanEvent();
}

bool TDUreza::ChartKey(std::uint16_t Key, TShiftState Shift) {
    (void)Shift;
    const TRange cur = scaling_.Range();
    const bool logX = scaling_.LogScaleX(), logY = scaling_.LogScaleY();
    auto pan = [&](std::int32_t dx, std::int32_t dy) {
        TRange r;
        // A tenth of the window: an offset of 1 over a size of 10.
        if (PanRange(cur, logX, logY, paBoth, dx, dy, 10, 10, r)) ApplyRange(r, true);
    };
    auto zoom = [&](double f) {
        // The zoom is centred on the middle of the window: the geometric mean on a log axis, so
        // 1..100 gives 10.
        const double cx =
            logX ? std::sqrt(double(cur.LoX * cur.HiX)) : double(cur.LoX + cur.HiX) / 2;
        const double cy =
            logY ? std::sqrt(double(cur.LoY * cur.HiY)) : double(cur.LoY + cur.HiY) / 2;
        ApplyRange(WheelZoomRange(cur, logX, logY, cx, cy, f, true, true), true);
    };
    switch (Key) {
        case platform::VK_HOME:
            ZoomHome();
            return true;
        case platform::VK_BACK:
            ZoomBack();
            return true;
        case 'V':
            ZoomForward();
            return true;
        case platform::VK_LEFT:
            pan(-1, 0);
            return true;
        case platform::VK_RIGHT:
            pan(1, 0);
            return true;
        case platform::VK_UP:
            pan(0, 1);
            return true;
        case platform::VK_DOWN:
            pan(0, -1);
            return true;
        case platform::VK_ADD:
        case platform::VK_OEM_PLUS:
            // Plus zooms in by 1/step; minus zooms out by step.
            zoom(1 / wheelStep_);
            return true;
        case platform::VK_SUBTRACT:
        case platform::VK_OEM_MINUS:
            zoom(wheelStep_);
            return true;
        case 'P':
            SetMouseAction(mouseAction_ == maPan ? maNone : maPan);
            return true;
        case 'O':
            SetMouseAction(mouseAction_ == maZoomWind ? maNone : maZoomWind);
            return true;
        case 'G':
            SetGridStyle(gridStyle_ == gsNone ? gsDotLines : gsNone);
            return true;
        case 'K':
            SetRcXLog(!logX);
            return true;
        case 'L':
            SetRcYLog(!logY);
            return true;
        case platform::VK_ESCAPE:
            // Escape cancels a zoom window first, then a box being drawn. It returns false when
            // there is nothing to cancel, leaving the key to the form.
            if (zoomWin_.active) {
                EraseBand(zoomWin_.band);
                zoomWin_.active = false;
                return true;
            }
            if (boxState_ == msFirstCorner || boxState_ == msRectDraw) {
                EraseBand(boxBand_);
                boxState_ = msNormal;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace kro::DUreza
