// Range state and its rules: ForceRange, SetRange, the range, minimum
// range, logarithm, isometric and rim setters, confinement, zoom history.
#include <algorithm>
#include <cmath>

#include "chart_model/Span.h"
#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {

// ---- TZoomHistory

void TZoomHistory::Push(const TRange& r) {
    slots_[next_ - 1] = r;
    next_ = next_ == kSlots ? 1 : next_ + 1;
    ++pushes_;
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
    axes_[axX].Lo = defBndLoX, axes_[axX].Hi = defBndHiX;
    axes_[axY].Lo = defBndLoY, axes_[axY].Hi = defBndHiY;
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
    map_ = ComputeMapping(frame_, Range(), axes_[axX].Log, axes_[axY].Log);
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
bool TChartScaling::AxisAcceptable(TAxis a, long double lo, long double hi) const {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi) return false;
    if (!std::isfinite(hi - lo)) return false;
    return !axes_[a].Log || (lo >= kLogFloor && hi >= kLogFloor);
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
    auto storeAxis = [&](TAxis a, long double lo, long double hi) {
        const double minRange = minRange_[a];
        const bool lg = axes_[a].Log;
        if (!WideEnough(lo, hi, minRange)) return;
        // On a logarithmic axis an end without a logarithm keeps its old
        // value; the other end may still move.
        const bool loOk = !lg || lo >= kLogFloor, hiOk = !lg || hi >= kLogFloor;
        if (!loOk && !hiOk) return;
        long double nLo = loOk ? lo : axes_[a].Lo;
        long double nHi = hiOk ? hi : axes_[a].Hi;
        // Keeping one end can leave a window narrower than allowed (or
        // empty); such a window is refused as a whole.
        if (!AxisAcceptable(a, nLo, nHi) || !WideEnough(nLo, nHi, minRange)) return;
        axes_[a].Lo = nLo;
        axes_[a].Hi = nHi;
        stored = true;
    };
    storeAxis(axX, loX, hiX);
    storeAxis(axY, loY, hiY);
    if (pushState && stored) ZoomStateOnStack();
    AdjustScaling();
    return stored;
}

void TChartScaling::SetRange(long double loX, long double loY, long double hiX, long double hiY) {
    // A window of no width opens about its value to the minimum range.
    const auto open = [this](TAxis a, long double& lo, long double& hi) {
        if (lo != hi) return;
        const long double v = lo, h = static_cast<long double>(minRange_[a]) / 2;
        lo = chart::LowerByAtLeast(v, h);
        hi = chart::RaiseByAtLeast(v, h);
    };
    open(axX, loX, hiX);
    open(axY, loY, hiY);
    if (iso_) IsometricHiY(TRange{loX, loY, hiX, hiY}, frame_, aspX_, aspY_, hiY);
    ForceRange(loX, loY, hiX, hiY, true, false);
}

void TChartScaling::ApplyAutoRange(double xMin, double yMin, double xMax, double yMax) {
    long double hiY = yMax;
    if (iso_) IsometricHiY(TRange{xMin, yMin, xMax, yMax}, frame_, aspX_, aspY_, hiY);
    ForceRange(xMin, yMin, xMax, hiY, true, false);
}

void TChartScaling::SetBound(TAxis a, bool low, long double v) {
    long double& lo = axes_[a].Lo;
    long double& hi = axes_[a].Hi;
    const long double minR = minRange_[a];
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

bool TChartScaling::StoreHiYByRule(long double v) {
    TAxisRange& y = axes_[axY];
    long double nLo = y.Lo, nHi = v;
    if (std::fabs(y.Lo - v) < minRange_[axY])
        nLo = chart::LowerByAtLeast(v, static_cast<long double>(minRange_[axY]));
    if (!AxisAcceptable(axY, nLo, nHi)) return false;
    y.Lo = nLo;
    y.Hi = nHi;
    return true;
}

bool TChartScaling::ApplyIsometric() {
    long double hiY;
    if (!IsometricHiY(Range(), frame_, aspX_, aspY_, hiY)) return false;
    return StoreHiYByRule(hiY);
}

void TChartScaling::SetMinRange(TAxis a, double v) {
    if (!(v > 1e-100) || !std::isfinite(v)) return;
    minRange_[a] = v;
    TAxisRange& r = axes_[a];
    if (std::fabs(r.Hi - r.Lo) < v) {
        const long double c = r.Lo / 2 + r.Hi / 2;
        const long double h = static_cast<long double>(v) / 2;
        long double lo = chart::LowerByAtLeast(c, h), hi = chart::RaiseByAtLeast(c, h);
        if (r.Lo > r.Hi) std::swap(lo, hi);  // a reversed axis stays reversed
        if (AxisAcceptable(a, lo, hi)) {
            r.Lo = lo, r.Hi = hi;
            if (iso_) ApplyIsometric();
            ZoomStateOnStack();
        }
    }
    AdjustScaling();
}

bool TChartScaling::SetLogScale(TAxis a, bool v, bool dateTimeAxis) {
    if (v && (dateTimeAxis || !(axes_[a].Lo >= kLogFloor) || !(axes_[a].Hi >= kLogFloor)))
        return false;
    axes_[a].Log = v;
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
    if (!loading_) history_.Push(Range());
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
