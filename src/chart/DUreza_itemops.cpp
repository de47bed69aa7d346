// Single passes over the item list: colour and class marking, scaling,
// nearest-item search, extents.
#include <cmath>
#include <limits>
#include <utility>

#include "chart/Span.h"
#include "kro/chart/DUrezaItems.h"

namespace kro::DUreza {

void NewColorOfClassItems(TItemList& l, TColor color, std::uint8_t cls) {
    // The walk stops before l.Last(), which it never visits. Class 255 selects every item whatever
    // its class.
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next())
        if (cls == 255 || p->ClassNum == cls) p->Color = color;
}

void MarkAllItems(TItemList& l, ItemType kind, std::uint8_t cls) {
    // Class 255 or kind tkNone changes nothing. Otherwise every item matching kind is put into
    // class cls.
    if (cls == 255 || kind == tkNone) return;
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next())
        if (MatchesKind(kind, p->ElemType)) p->ClassNum = cls;
}

std::int32_t MarkItemsInWindow(TItemList& l, double x1, double y1, double x2, double y2,
                               ItemType kind, std::uint8_t cls) {
    if (cls == 255 || kind == tkNone) return 0;
    // The corners may come in any order. (5,0)-(0,5) becomes x 0..5 and y 0..5, and since the
    // bounds are inclusive an item at (5,5) is counted.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    std::int32_t n = 0;
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) {
        if (!MatchesKind(kind, p->ElemType)) continue;
        if (p->X >= x1 && p->X <= x2 && p->Y >= y1 && p->Y <= y2) {
            p->ClassNum = cls;
            ++n;
        }
    }
    // Counts every item in the window, including those already in class cls.
    return n;
}

// Each coordinate v becomes f * v + o. For example, with fx 2 and ox 10, X 3 becomes 16.
void ScaleItem(TDrawCan& t, double fx, double ox, double fy, double oy) {
    t.X = fx * t.X + ox;
    t.Y = fy * t.Y + oy;
    // A second point is a position, so it is shifted as well as scaled.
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
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) ScaleItem(*p, fx, ox, fy, oy);
}

void ScaleSelectedItems(TItemList& l, double fx, double ox, double fy, double oy,
                        std::uint8_t cls) {
    // Unlike the marking functions, class 255 is not treated as meaning all classes: only items
    // whose class equals cls exactly are scaled.
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next())
        if (p->ClassNum == cls) ScaleItem(*p, fx, ox, fy, oy);
}

PDrawCan FindNearestItemReal(const TItemList& l, double x, double y, ItemType kind,
                             std::uint8_t cls, double& dist) {
    PDrawCan best = nullptr;
    // Extended precision and an infinite start: a far item is still found
    // (its squared distance may exceed the largest double).
    long double bestD = std::numeric_limits<long double>::infinity();
    if (kind != tkNone) {
        for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) {
            if (!MatchesKind(kind, p->ElemType)) continue;
            if (cls < 255 && p->ClassNum != cls) continue;
            long double dx = static_cast<long double>(p->X) - x;
            long double dy = static_cast<long double>(p->Y) - y;
            long double d = dx * dx + dy * dy;
            // The comparison is strict, so of equally near items the first one in the list is
            // kept.
            if (d < bestD) {
                bestD = d;
                best = p;
            }
        }
    }
    // When nothing matched (including kind tkNone), best is null and dist is the square root of
    // RcMaxDouble.
    dist = static_cast<double>(std::sqrt(best ? bestD : RcMaxDouble));
    return best;
}

void FindMinMax(const TItemList& l, double xLo, double yLo, double xHi, double yHi,
                double& minX, double& minY, double& maxX, double& maxY) {
    double mnx = static_cast<double>(RcMaxDouble), mny = mnx;
    double mxx = -mnx, mxy = -mnx;
    auto take = [&](double x, double y) {
        // The bounds are strict, so a point lying exactly on xLo is excluded. If no point passes,
        // min stays at RcMaxDouble and max at its negative, leaving min greater than max.
        if (xLo < x && x < xHi && yLo < y && y < yHi) {
            if (x < mnx) mnx = x;
            if (x > mxx) mxx = x;
            if (y < mny) mny = y;
            if (y > mxy) mxy = y;
        }
    };
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) {
        if (IsRelPix(p->ElemType)) continue;
        take(p->X, p->Y);
        if (HasSecondPoint(p->ElemType)) take(p->X2(), p->Y2());
    }
    minX = mnx, minY = mny, maxX = mxx, maxY = mxy;
}

namespace {

// Widens [mn, mx] by m (a fraction) on each side.
void WidenByMargin(long double& mn, long double& mx, long double m, bool logAxis) {
    // On a log axis the margin is a fraction of the ratio. For example, 1..100 with m 0.1 becomes
    // about 0.631..158.5. On a linear axis 0..10 becomes -1..11.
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
    // For example, on a log axis 0.5 gives 0.05..5, since 0.5 - 1 is not positive. On a linear
    // axis, or a log axis with v = 5, the chart helpers are called with a step of 1.
    if (logAxis && v > 0 && v - 1 < 1e-100) {
        mn = v / 10, mx = v * 10;
        return;
    }
    mn = chart::LowerByAtLeast(v, 1.0);
    mx = chart::RaiseByAtLeast(v, 1.0);
}

}  // namespace

void LLCalcExtents(const TDrawCan* first, double margin, bool logX, bool logY, double& xMin,
                   double& yMin, double& xMax, double& yMax) {
    long double mnx = RcMaxDouble, mny = RcMaxDouble, mxx = -RcMaxDouble, mxy = -RcMaxDouble;
    bool any = false;  // a world point was seen (pixel-relative moves have none)
    auto take = [&](long double x, long double y) {
        any = true;
        if (x < mnx) mnx = x;
        if (x > mxx) mxx = x;
        if (y < mny) mny = y;
        if (y > mxy) mxy = y;
    };
    // The walk ends at a null pointer or an item of type tkNone.
    for (const TDrawCan* p = first; p != nullptr && p->ElemType != tkNone; p = p->next()) {
        if (IsRelPix(p->ElemType)) continue;
        // An ellipse contributes its bounding box: the centre plus and minus its half axes.
        if (p->ElemType == tkEllipse) {
            take(static_cast<long double>(p->X) - p->X2(), static_cast<long double>(p->Y) - p->Y2());
            take(static_cast<long double>(p->X) + p->X2(), static_cast<long double>(p->Y) + p->Y2());
            continue;
        }
        take(p->X, p->Y);
        if (HasSecondPoint(p->ElemType)) take(p->X2(), p->Y2());
    }
    if (any) {
        // The margin is given in percent, so 5 becomes 0.05.
        long double m = static_cast<long double>(margin) / 100;
        WidenByMargin(mnx, mxx, m, logX);
        WidenByMargin(mny, mxy, m, logY);
    } else {
        // With no world point, all four values are 0, and WidenSingleValue then opens a window
        // around 0 on each axis.
        mnx = mny = mxx = mxy = 0;
    }
    xMin = static_cast<double>(mnx), yMin = static_cast<double>(mny);
    xMax = static_cast<double>(mxx), yMax = static_cast<double>(mxy);
    WidenSingleValue(xMin, xMax, logX);
    WidenSingleValue(yMin, yMax, logY);
}

}  // namespace kro::DUreza
