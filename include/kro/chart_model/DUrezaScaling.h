// The chart's world window and its mapping to control pixels: ranges and
// their limits, linear and logarithmic axes, the isometric rule, confinement
// of zooming and panning, and the zoom history. The mapping is a small value
// (TMapping) with free functions, so painting, mouse handling and tests use
// it without a control; TChartScaling keeps the range state and its rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "kro/chart_model/DUrezaAxis.h"
#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {

// Default window of a new chart (extended, like the ranges).
inline long double defBndLoX = 0;
inline long double defBndLoY = 0;
inline long double defBndHiX = 10;
inline long double defBndHiY = 10;

// A world window; also the layout of a zoom history entry.
struct TRange {
    long double LoX = 0, LoY = 0, HiX = 0, HiY = 0;
    long double Lo(TAxis a) const { return a == axX ? LoX : LoY; }
    long double Hi(TAxis a) const { return a == axX ? HiX : HiY; }
    friend bool operator==(const TRange&, const TRange&) = default;
};

// The control's size and margins, in pixels.
struct TChartFrame {
    std::int32_t Width = 240, Height = 160;
    std::int32_t LRim = 50, RRim = 10, TRim = 16, BRim = 32;
    std::int32_t ShadowWidth = 0;

    // Extent of the data area that the mapping spreads the range over.
    std::int32_t MapWidth() const { return Width - LRim - RRim - ShadowWidth; }
    std::int32_t MapHeight() const { return Height - TRim - BRim - ShadowWidth; }
    // Size of the data-area picture (both borders included).
    std::int32_t AreaWidth() const { return MapWidth() + 1; }
    std::int32_t AreaHeight() const { return MapHeight() + 1; }
};

// Where the data area puts an axis: x runs from the left rim to the right,
// y from the bottom rim up to the top one.
TAxisPlace AxisPlace(const TChartFrame& f, TAxis a);

// World -> pixel, one map per axis.
struct TMapping {
    std::array<TAxisMap, 2> Axes;
    const TAxisMap& operator[](TAxis a) const { return Axes[a]; }
};

// The mapping for a frame and a window (see MapAxis: a data area of zero or
// negative size maps an axis to the middle of the control).
TMapping ComputeMapping(const TChartFrame& f, const TRange& r, bool logX, bool logY);

void R2M(const TMapping& m, double x, double y, std::int32_t& px, std::int32_t& py);
void M2R(const TMapping& m, std::int32_t px, std::int32_t py, double& x, double& y);

// The isometric upper y: LoY + (HiX - LoX) * (h / w) * (aspY / aspX) with
// the data-area picture size w x h. False (hiY untouched) when the area or an
// aspect is empty: there is no ratio to keep.
bool IsometricHiY(const TRange& r, const TChartFrame& f, std::int32_t aspX, std::int32_t aspY,
                  long double& hiY);

// As FindNearestItemReal, measured in pixels after mapping (first points
// only). The distance is computed in floating point: clamped pixel values
// reach +-2^31, whose squares no integer holds.
PDrawCan FindNearestItemScreen(const TItemList& l, const TMapping& m, double x, double y,
                               ItemType kind, std::uint8_t cls, double& dist);

// Eight past windows in a ring; each push takes slot ZoomNext and moves on,
// the ninth overwrites the oldest.
class TZoomHistory {
public:
    static constexpr int kSlots = 8;
    void Push(const TRange& r);
    // Index 0 is the latest push, -1 the one before ... -7. Nothing for other
    // indices and for slots never written (all four values 0).
    std::optional<TRange> Entry(int index) const;
    void Restart() {
        next_ = 1;
        ++pushes_;
    }
    // Overwrites the latest entry: a run of wheel notches is one entry.
    void ReplaceLatest(const TRange& r) { slots_[(next_ + kSlots - 2) % kSlots] = r; }
    // Changes with every push and restart, so a cursor into the history
    // can tell that it went stale.
    std::uint64_t PushCount() const { return pushes_; }
    int ZoomNext() const { return next_; }
    const TRange& Slot(int s) const { return slots_[s - 1]; }  // 1..8

private:
    std::array<TRange, kSlots> slots_{};
    int next_ = 1;
    std::uint64_t pushes_ = 0;
};

// Which axes a mouse pan moves; confinement keeps their width.
enum TPanAxes : std::uint8_t { paNone = 0, paX = 1, paY = 2, paBoth = 3 };

// The range state of a chart and the rules that change it. Every change
// ends with the mapping recomputed; repainting is the control's business.
class TChartScaling {
public:
    TChartScaling();

    // The window of an axis, and both as one record.
    const TAxisRange& Axis(TAxis a) const { return axes_[a]; }
    TRange Range() const { return {axes_[axX].Lo, axes_[axY].Lo, axes_[axX].Hi, axes_[axY].Hi}; }
    const TChartFrame& Frame() const { return frame_; }
    const TMapping& Mapping() const { return map_; }
    bool LogScale(TAxis a) const { return axes_[a].Log; }
    bool LogScaleX() const { return LogScale(axX); }
    bool LogScaleY() const { return LogScale(axY); }
    bool Isometric() const { return iso_; }
    double MinRange(TAxis a) const { return minRange_[a]; }
    double MinRangeX() const { return MinRange(axX); }
    double MinRangeY() const { return MinRange(axY); }
    const TRange& Bounds() const { return bounds_; }  // confinement window
    const TZoomHistory& History() const { return history_; }
    std::int32_t AspectX() const { return aspX_; }
    std::int32_t AspectY() const { return aspY_; }

    // While loading, the mapping and the zoom history stand still.
    void SetLoading(bool v) { loading_ = v; }
    bool Loading() const { return loading_; }
    // The screen's pixel aspect (square pixels: equal values).
    void SetAspect(std::int32_t x, std::int32_t y);
    // The control's size; the mapping follows.
    void SetSize(std::int32_t width, std::int32_t height);

    // Every change of range, size or axis ends here. It goes through
    // OnAdjustScaling when one is set, so that a control deriving its own
    // scaling sees every recomputation, not only those it starts itself;
    // otherwise (and from the hook's base) RecomputeMapping does the work.
    // Nothing happens while loading.
    void AdjustScaling();
    void RecomputeMapping();
    std::function<void()> OnAdjustScaling;
    void R2M(double x, double y, std::int32_t& px, std::int32_t& py) const {
        DUreza::R2M(map_, x, y, px, py);
    }
    void M2R(std::int32_t px, std::int32_t py, double& x, double& y) const {
        DUreza::M2R(map_, px, py, x, y);
    }

    // The one place where a window is applied. Returns whether any end was
    // stored. Confine (with a non-zero bound) keeps the window inside the
    // bounds; the axes in `pan` keep their width while doing so.
    bool ForceRange(long double loX, long double loY, long double hiX, long double hiY,
                    bool pushState, bool confine, TPanAxes pan = paNone);
    void SetRange(long double loX, long double loY, long double hiX, long double hiY);
    // The window computed from the items (see LLCalcExtents).
    void ApplyAutoRange(double xMin, double yMin, double xMax, double yMax);

    // Sets the low or high end of an axis: a value closer to the other end
    // than the minimum range moves the other end away; otherwise the value
    // is stored if the axis can show it.
    void SetBound(TAxis a, bool low, long double v);
    // Setters of RangeLoX, RangeHiX, RangeLoY, RangeHiY.
    void SetBndLoX(long double v) { SetBound(axX, true, v); }
    void SetBndHiX(long double v) { SetBound(axX, false, v); }
    void SetBndLoY(long double v) { SetBound(axY, true, v); }
    void SetBndHiY(long double v) { SetBound(axY, false, v); }
    // Values up to 1e-100 (and non-finite ones) are ignored. A window
    // narrower than the new minimum widens about its middle.
    void SetMinRange(TAxis a, double v);
    void SetMinRngX(double v) { SetMinRange(axX, v); }
    void SetMinRngY(double v) { SetMinRange(axY, v); }
    // True is refused (false returned) unless both ends are positive enough
    // for a logarithm and the axis does not show dates.
    bool SetLogScale(TAxis a, bool v, bool dateTimeAxis = false);
    bool SetRcXLog(bool v, bool dateTimeAxis = false) { return SetLogScale(axX, v, dateTimeAxis); }
    bool SetRcYLog(bool v, bool dateTimeAxis = false) { return SetLogScale(axY, v, dateTimeAxis); }
    void SetIsoMetric(bool v);
    void SetLRim(std::int32_t v);
    void SetRRim(std::int32_t v);
    void SetTRim(std::int32_t v);
    void SetBRim(std::int32_t v);
    void SetRc3DRim(std::int32_t v);  // clamped to 0..32
    void ConfineZoomRange(double xLo, double yLo, double xHi, double yHi);

    void ZoomStateOnStack();
    // The current window replaces the latest history entry.
    void ZoomStateReplace() {
        if (!loading_) history_.ReplaceLatest(Range());
    }
    // Restores entry `index` (-7..0); false when there is none.
    bool ZoomHistory(int index);
    void ClearZoomHistory();

private:
    bool StoreHiYByRule(long double v);  // the RangeHiY setter's store, without push
    bool ApplyIsometric();
    void RimChanged();
    bool AxisAcceptable(TAxis a, long double lo, long double hi) const;

    std::array<TAxisRange, 2> axes_;
    TChartFrame frame_;
    TMapping map_;
    bool iso_ = false, loading_ = false;
    std::array<double, 2> minRange_{1e-10, 1e-10};
    TRange bounds_;
    std::int32_t aspX_ = 36, aspY_ = 36;
    TZoomHistory history_;
};

}  // namespace kro::DUreza
