// Range state and its rules: ForceRange, SetRange, the range, minimum
// range, logarithm, isometric and rim setters, confinement, zoom history.
#include <algorithm>
#include <cmath>

#include "chart/Span.h"
#include "kro/chart/DUrezaScaling.h"

namespace kro::DUreza {

// ---- TZoomHistory

void TZoomHistory::Push(const TRange& r) {
    slots_[next_ - 1] = r;
    next_ = next_ == kSlots ? 1 : next_ + 1;
}

std::optional<TRange> TZoomHistory::Entry(int index) const {
    if (index < -(kSlots - 1) || index > 0) return std::nullopt;
    int s = next_ - 1 + index;
    if (s < 1) s += kSlots;
    const TRange& e = slots_[s - 1];
    if (e == TRange{}) return std::nullopt;  // never written
    return e;
}

// ---- TChartScaling

TChartScaling::TChartScaling() {
    // A new chart shows the default window rather than a zero-width one, so
    // that items drawn before any range is set still map somewhere sensible.
    range_ = TRange{defBndLoX, defBndLoY, defBndHiX, defBndHiY};
    AdjustScaling();
    ZoomStateOnStack();
}

void TChartScaling::SetAspect(std::int32_t x, std::int32_t y) {
    aspX_ = x;
    aspY_ = y;
}

void TChartScaling::SetSize(std::int32_t width, std::int32_t height) {
    frame_.Width = width;
    frame_.Height = height;
    AdjustScaling();
}

void TChartScaling::AdjustScaling() {
    if (loading_) return;
    if (OnAdjustScaling)
        OnAdjustScaling();
    else
        RecomputeMapping();
}

void TChartScaling::RecomputeMapping() {
    if (loading_) return;
    map_ = ComputeMapping(frame_, range_, logX_, logY_);
}

namespace {

// Wide enough to keep, allowing for the rounding of the caller's own
// arithmetic (lo - w/2 .. hi + w/2 is not always exactly w wide).
bool WideEnough(long double lo, long double hi, long double minRange) {
    long double d = std::fabs(hi - lo);
    if (!(d > 0) || !std::isfinite(d)) return false;
    long double slack =
        8 * std::numeric_limits<long double>::epsilon() * std::max(std::fabs(lo), std::fabs(hi));
    return d >= minRange - slack;
}

}  // namespace

// Every stored axis is finite, has a width to divide by and, on a
// logarithmic axis, two ends above the logarithm's floor.
bool TChartScaling::AxisAcceptable(Axis a, long double lo, long double hi) const {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi) return false;
    if (!std::isfinite(hi - lo)) return false;
    bool lg = a == axX ? logX_ : logY_;
    return !lg || (lo >= kLogFloor && hi >= kLogFloor);
}

bool TChartScaling::ForceRange(long double loX, long double loY, long double hiX, long double hiY,
                               bool pushState, bool confine, TPanAxes pan) {
    const TRange& b = bounds_;
    if (confine && !(b == TRange{})) {
        auto confineAxis = [](long double& lo, long double& hi, long double bLo, long double bHi,
                              bool panning) {
            const long double d = hi - lo;
            if (lo < bLo) {
                lo = bLo;
                if (panning) hi = bLo + d;
            }
            if (lo > bHi) {
                lo = bHi;
                if (panning) hi = bHi + d;
            }
            if (hi < bLo) {
                hi = bLo;
                if (panning) lo = bLo - d;
            }
            if (hi > bHi) {
                hi = bHi;
                if (panning) lo = bHi - d;
            }
        };
        confineAxis(loX, hiX, b.LoX, b.HiX, (pan & paX) != 0);
        confineAxis(loY, hiY, b.LoY, b.HiY, (pan & paY) != 0);
    }
    bool stored = false;
    auto storeAxis = [&](Axis a, long double lo, long double hi, long double& curLo,
                         long double& curHi, double minRange, bool lg) {
        if (!WideEnough(lo, hi, minRange)) return;
        // On a logarithmic axis an end without a logarithm keeps its old
        // value; the other end may still move.
        const bool loOk = !lg || lo >= kLogFloor, hiOk = !lg || hi >= kLogFloor;
        if (!loOk && !hiOk) return;
        long double nLo = loOk ? lo : curLo;
        long double nHi = hiOk ? hi : curHi;
        // Keeping one end can leave a window narrower than allowed (or
        // empty); such a window is refused as a whole.
        if (!AxisAcceptable(a, nLo, nHi) || !WideEnough(nLo, nHi, minRange)) return;
        curLo = nLo;
        curHi = nHi;
        stored = true;
    };
    storeAxis(axX, loX, hiX, range_.LoX, range_.HiX, minRangeX_, logX_);
    storeAxis(axY, loY, hiY, range_.LoY, range_.HiY, minRangeY_, logY_);
    if (pushState && stored) ZoomStateOnStack();
    AdjustScaling();
    return stored;
}

void TChartScaling::SetRange(long double loX, long double loY, long double hiX, long double hiY) {
    if (loX == hiX) {
        const long double v = loX;
        loX = chart::LowerByAtLeast(v, static_cast<long double>(minRangeX_) / 2);
        hiX = chart::RaiseByAtLeast(v, static_cast<long double>(minRangeX_) / 2);
    }
    if (loY == hiY) {
        const long double v = loY;
        loY = chart::LowerByAtLeast(v, static_cast<long double>(minRangeY_) / 2);
        hiY = chart::RaiseByAtLeast(v, static_cast<long double>(minRangeY_) / 2);
    }
    if (iso_) IsometricHiY(TRange{loX, loY, hiX, hiY}, frame_, aspX_, aspY_, hiY);
    ForceRange(loX, loY, hiX, hiY, true, false);
}

void TChartScaling::ApplyAutoRange(double xMin, double yMin, double xMax, double yMax) {
    long double hiY = yMax;
    if (iso_) IsometricHiY(TRange{xMin, yMin, xMax, yMax}, frame_, aspX_, aspY_, hiY);
    ForceRange(xMin, yMin, xMax, hiY, true, false);
}

// The rule shared by the four range setters, for end `low`/high of axis a:
// a value closer to the other end than the minimum range moves the other
// end away; otherwise the value is stored if the axis can show it.
void TChartScaling::SetEnd(Axis a, bool low, long double v) {
    long double& lo = a == axX ? range_.LoX : range_.LoY;
    long double& hi = a == axX ? range_.HiX : range_.HiY;
    const long double minR = a == axX ? minRangeX_ : minRangeY_;
    long double nLo = lo, nHi = hi;
    const long double other = low ? hi : lo;
    if (std::fabs(other - v) < minR) {
        if (low)
            nLo = v, nHi = chart::RaiseByAtLeast(v, minR);
        else
            nHi = v, nLo = chart::LowerByAtLeast(v, minR);
    } else {
        (low ? nLo : nHi) = v;
    }
    // A non-positive value on a logarithmic axis, or a window that would have
    // no width, is refused as the classic rule refuses the former.
    bool stored = AxisAcceptable(a, nLo, nHi);
    if (stored) {
        lo = nLo;
        hi = nHi;
        if (iso_ && (a == axX || low)) ApplyIsometric();
        ZoomStateOnStack();
    }
    AdjustScaling();
}

void TChartScaling::SetBndLoX(long double v) {
    SetEnd(axX, true, v);
}
void TChartScaling::SetBndHiX(long double v) {
    SetEnd(axX, false, v);
}
void TChartScaling::SetBndLoY(long double v) {
    SetEnd(axY, true, v);
}
void TChartScaling::SetBndHiY(long double v) {
    SetEnd(axY, false, v);
}

bool TChartScaling::StoreHiYByRule(long double v) {
    long double nLo = range_.LoY, nHi = v;
    if (std::fabs(range_.LoY - v) < minRangeY_)
        nLo = chart::LowerByAtLeast(v, static_cast<long double>(minRangeY_));
    if (!AxisAcceptable(axY, nLo, nHi)) return false;
    range_.LoY = nLo;
    range_.HiY = nHi;
    return true;
}

bool TChartScaling::ApplyIsometric() {
    long double hiY;
    if (!IsometricHiY(range_, frame_, aspX_, aspY_, hiY)) return false;
    return StoreHiYByRule(hiY);
}

void TChartScaling::SetMinRngX(double v) {
    if (!(v > 1e-100) || !std::isfinite(v)) return;
    minRangeX_ = v;
    if (std::fabs(range_.HiX - range_.LoX) < v) {
        const long double c = range_.LoX / 2 + range_.HiX / 2;
        const long double h = static_cast<long double>(v) / 2;
        long double lo = chart::LowerByAtLeast(c, h), hi = chart::RaiseByAtLeast(c, h);
        if (range_.LoX > range_.HiX) std::swap(lo, hi);  // a reversed axis stays reversed
        if (AxisAcceptable(axX, lo, hi)) {
            range_.LoX = lo, range_.HiX = hi;
            if (iso_) ApplyIsometric();
            ZoomStateOnStack();
        }
    }
    AdjustScaling();
}

void TChartScaling::SetMinRngY(double v) {
    if (!(v > 1e-100) || !std::isfinite(v)) return;
    minRangeY_ = v;
    if (std::fabs(range_.HiY - range_.LoY) < v) {
        const long double c = range_.LoY / 2 + range_.HiY / 2;
        const long double h = static_cast<long double>(v) / 2;
        long double lo = chart::LowerByAtLeast(c, h), hi = chart::RaiseByAtLeast(c, h);
        if (range_.LoY > range_.HiY) std::swap(lo, hi);
        if (AxisAcceptable(axY, lo, hi)) {
            range_.LoY = lo, range_.HiY = hi;
            if (iso_) ApplyIsometric();
            ZoomStateOnStack();
        }
    }
    AdjustScaling();
}

bool TChartScaling::SetRcXLog(bool v, bool dateTimeAxis) {
    if (v && (dateTimeAxis || !(range_.LoX >= kLogFloor) || !(range_.HiX >= kLogFloor)))
        return false;
    logX_ = v;
    AdjustScaling();
    return true;
}

bool TChartScaling::SetRcYLog(bool v, bool dateTimeAxis) {
    if (v && (dateTimeAxis || !(range_.LoY >= kLogFloor) || !(range_.HiY >= kLogFloor)))
        return false;
    logY_ = v;
    AdjustScaling();
    return true;
}

void TChartScaling::SetIsoMetric(bool v) {
    iso_ = v;
    if (v) {
        ApplyIsometric();
        ZoomStateOnStack();
    }
    AdjustScaling();
}

void TChartScaling::RimChanged() {
    AdjustScaling();
    if (iso_ && ApplyIsometric()) {
        ZoomStateOnStack();
        AdjustScaling();
    }
}

void TChartScaling::SetLRim(std::int32_t v) {
    frame_.LRim = v, RimChanged();
}
void TChartScaling::SetRRim(std::int32_t v) {
    frame_.RRim = v, RimChanged();
}
void TChartScaling::SetTRim(std::int32_t v) {
    frame_.TRim = v, RimChanged();
}
void TChartScaling::SetBRim(std::int32_t v) {
    frame_.BRim = v, RimChanged();
}
void TChartScaling::SetRc3DRim(std::int32_t v) {
    frame_.ShadowWidth = std::clamp(v, 0, 32);
    RimChanged();
}

void TChartScaling::ConfineZoomRange(double xLo, double yLo, double xHi, double yHi) {
    bounds_ = TRange{xLo, yLo, xHi, yHi};
}

void TChartScaling::ZoomStateOnStack() {
    if (!loading_) history_.Push(range_);
}

bool TChartScaling::ZoomHistory(int index) {
    std::optional<TRange> e = history_.Entry(index);
    if (!e) return false;
    ForceRange(e->LoX, e->LoY, e->HiX, e->HiY, false, false);
    return true;
}

void TChartScaling::ClearZoomHistory() {
    history_.Restart();
    ZoomStateOnStack();
}

}  // namespace kro::DUreza
