// Single passes over the item list: colour and class marking, scaling,
// nearest-item search, extents.
#include <cmath>
#include <limits>
#include <utility>

#include "chart_model/Span.h"
#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {

// Every pass that changes items counts as one revision of the list.
void NewColorOfClassItems(TItemList& l, TColor color, std::uint8_t cls) {
    l.Touch();
    l.ForEach([&](TDrawCan& t) {
        if (cls == 255 || t.ClassNum == cls) t.Color = color;
    });
}

void MarkAllItems(TItemList& l, ItemType kind, std::uint8_t cls) {
    if (cls == 255 || kind == tkNone) return;
    l.Touch();
    l.ForEach([&](TDrawCan& t) {
        if (MatchesKind(kind, t.ElemType)) t.ClassNum = cls;
    });
}

std::int32_t MarkItemsInWindow(TItemList& l, double x1, double y1, double x2, double y2,
                               ItemType kind, std::uint8_t cls) {
    if (cls == 255 || kind == tkNone) return 0;
    l.Touch();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    std::int32_t n = 0;
    l.ForEach([&](TDrawCan& t) {
        if (MatchesKind(kind, t.ElemType) && t.X >= x1 && t.X <= x2 && t.Y >= y1 && t.Y <= y2) {
            t.ClassNum = cls;
            ++n;
        }
    });
    return n;
}

void ScaleItem(TDrawCan& t, double fx, double ox, double fy, double oy) {
    t.X = fx * t.X + ox;
    t.Y = fy * t.Y + oy;
    if (HasSecondPoint(t.ElemType)) {
        t.SetX2(fx * t.X2() + ox);
        t.SetY2(fy * t.Y2() + oy);
    } else if (t.ElemType == tkEllipse) {
        // Half axes are lengths: a shift moves the centre, it must not
        // grow the ellipse.
        t.SetX2(fx * t.X2());
        t.SetY2(fy * t.Y2());
    }
}

void ScaleAllItems(TItemList& l, double fx, double ox, double fy, double oy) {
    l.Touch();
    l.ForEach([&](TDrawCan& t) { ScaleItem(t, fx, ox, fy, oy); });
}

void ScaleSelectedItems(TItemList& l, double fx, double ox, double fy, double oy,
                        std::uint8_t cls) {
    l.Touch();
    l.ForEach([&](TDrawCan& t) {
        if (t.ClassNum == cls) ScaleItem(t, fx, ox, fy, oy);
    });
}

PDrawCan FindNearestItemReal(const TItemList& l, double x, double y, ItemType kind,
                             std::uint8_t cls, double& dist) {
    PDrawCan best = nullptr;
    // Squares are summed in extended precision, so they never overflow; an
    // item counts only when its squared distance is below RcMaxDouble, the
    // documented "nothing found" distance, so callers can tell "found" from
    // "too far to measure" by the returned distance alone.
    long double bestD = RcMaxDouble;
    if (kind != tkNone) {
        l.ForEach([&](const TDrawCan& t) {
            if (!MatchesKind(kind, t.ElemType)) return;
            if (cls < 255 && t.ClassNum != cls) return;
            long double dx = static_cast<long double>(t.X) - x;
            long double dy = static_cast<long double>(t.Y) - y;
            long double d = dx * dx + dy * dy;
            if (d < bestD) {  // strictly: the earlier item wins a tie
                bestD = d;
                best = const_cast<PDrawCan>(&t);
            }
        });
    }
    dist = static_cast<double>(std::sqrt(best ? bestD : RcMaxDouble));
    return best;
}

void FindMinMax(const TItemList& l, double xLo, double yLo, double xHi, double yHi, double& minX,
                double& minY, double& maxX, double& maxY) {
    double mnx = static_cast<double>(RcMaxDouble), mny = mnx;
    double mxx = -mnx, mxy = -mnx;
    auto take = [&](double x, double y) {
        if (xLo < x && x < xHi && yLo < y && y < yHi) {
            if (x < mnx) mnx = x;
            if (x > mxx) mxx = x;
            if (y < mny) mny = y;
            if (y > mxy) mxy = y;
        }
    };
    l.ForEach([&](const TDrawCan& t) {
        if (IsRelPix(t.ElemType)) return;
        take(t.X, t.Y);
        if (HasSecondPoint(t.ElemType)) take(t.X2(), t.Y2());
    });
    minX = mnx, minY = mny, maxX = mxx, maxY = mxy;
}

namespace {

// Widens [mn, mx] by m (a fraction) on each side.
void WidenByMargin(long double& mn, long double& mx, long double m, bool logAxis) {
    if (logAxis && mn > 0 && mx > 0) {
        long double r = std::log(mx / mn);
        mx = mn * std::exp((1 + m) * r);
        mn = mn * std::exp(-m * r);
    } else {
        long double d = (mx - mn) * m;
        mn -= d;
        mx += d;
    }
}

// An axis with a single value gets a window around it: +-1, or on a
// logarithmic axis where v - 1 would not be positive, a decade either side.
// Done in double, the precision the results are handed out in.
void WidenSingleValue(double& mn, double& mx, bool logAxis) {
    if (mn != mx) return;
    double v = mn;
    if (logAxis && v > 0 && v - 1 < 1e-100) {
        mn = v / 10, mx = v * 10;
        return;
    }
    mn = chart::LowerByAtLeast(v, 1.0);
    mx = chart::RaiseByAtLeast(v, 1.0);
}

}  // namespace

namespace {

// Accumulates the world points of items for the extents. Plain points are
// compared as the doubles they are (exact, and several times faster than
// extended precision on long lists); only ellipse boxes, whose corners
// x +- half axis may leave the double range, are accumulated in long double.
// Finish merges the two with the same strict comparisons.
struct TExtentsAcc {
    long double mnx = RcMaxDouble, mny = RcMaxDouble, mxx = -RcMaxDouble, mxy = -RcMaxDouble;
    double dmnx = INFINITY, dmny = INFINITY, dmxx = -INFINITY, dmxy = -INFINITY;
    bool any = false;  // a world point was seen (pixel-relative moves have none)

    void Take(long double x, long double y) {
        if (x < mnx) mnx = x;
        if (x > mxx) mxx = x;
        if (y < mny) mny = y;
        if (y > mxy) mxy = y;
    }
    void TakeD(double x, double y) {
        if (x < dmnx) dmnx = x;
        if (x > dmxx) dmxx = x;
        if (y < dmny) dmny = y;
        if (y > dmxy) dmxy = y;
    }
    void Add(const TDrawCan& t) {
        if (IsRelPix(t.ElemType)) return;
        any = true;
        if (t.ElemType == tkEllipse) {
            const long double x = t.X, y = t.Y, hx = t.X2(), hy = t.Y2();
            Take(x - hx, y - hy);
            Take(x + hx, y + hy);
            return;
        }
        TakeD(t.X, t.Y);
        if (HasSecondPoint(t.ElemType)) TakeD(t.X2(), t.Y2());
    }
    void Merge() {
        if (dmnx < mnx) mnx = dmnx;
        if (dmxx > mxx) mxx = dmxx;
        if (dmny < mny) mny = dmny;
        if (dmxy > mxy) mxy = dmxy;
    }
    void Finish(double margin, bool logX, bool logY, double& xMin, double& yMin, double& xMax,
                double& yMax) {
        Merge();
        // Points whose coordinates are all NaN were seen but set no bound:
        // that is an empty list too, not a reversed maximal window.
        if (any && !(mnx <= mxx && mny <= mxy)) any = false;
        if (any) {
            long double m = static_cast<long double>(margin) / 100;
            WidenByMargin(mnx, mxx, m, logX);
            WidenByMargin(mny, mxy, m, logY);
        } else {
            mnx = mny = mxx = mxy = 0;
        }
        xMin = static_cast<double>(mnx), yMin = static_cast<double>(mny);
        xMax = static_cast<double>(mxx), yMax = static_cast<double>(mxy);
        WidenSingleValue(xMin, xMax, logX);
        WidenSingleValue(yMin, yMax, logY);
    }
};

}  // namespace

void LLCalcExtents(const TDrawCan* first, double margin, bool logX, bool logY, double& xMin,
                   double& yMin, double& xMax, double& yMax) {
    TExtentsAcc acc;
    for (const TDrawCan* p = first; p != nullptr && p->ElemType != tkNone; p = p->next())
        acc.Add(*p);
    acc.Finish(margin, logX, logY, xMin, yMin, xMax, yMax);
}

void LLCalcExtents(const TItemList& l, double margin, bool logX, bool logY, double& xMin,
                   double& yMin, double& xMax, double& yMax) {
    TExtentsAcc acc;
    l.ForEach([&](const TDrawCan& t) { acc.Add(t); });
    acc.Finish(margin, logX, logY, xMin, yMin, xMax, yMax);
}

}  // namespace kro::DUreza
