// Drawing the item list: line strips batched into polylines, every item
// kind with its pixel rules, far segments clipped in floating point.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "PaintItems.h"

namespace kro::DUreza::paint {

namespace {

using platform::TCanvas;
using platform::TPoint;

constexpr std::size_t kBatch = 200;  // points per polyline

std::int32_t RoundPixels(double v) {
    const double r = std::nearbyint(v);
    if (!(r == r)) return 0;
    return static_cast<std::int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}

class TPainter {
  public:
    TPainter(TCanvas& c, const TItemScene& s, const TMappedPoint& pen)
        : c_(c), s_(s), map_(s.Map), pen_(pen) {}

    void Draw(const TDrawCan& it) {
        if (!(*s_.ClassVisib)[it.ClassNum]) return;
        if (it.ElemType == tkLineto) {
            LineTo(it);
            return;
        }
        Flush();
        n_ = 0;
        switch (it.ElemType) {
            case tkMoveTo:
                pen_ = map_.Map(it.X, it.Y);
                break;
            case tkMoveRelPix:
                pen_ = Relative(it);
                break;
            case tkLineRelPix:
                LineRelPix(it);
                break;
            case tkLine:
                Line(it);
                break;
            case tkRect:
                Rect(it);
                break;
            case tkRectFrame:
                RectFrame(it);
                break;
            case tk3DBar:
                Bar3D(it);
                break;
            case tkEllipse:
                Ellipse(it);
                break;
            case tkText:
                Text(it);
                break;
            case tkMarkAt: {
                SetPen(it);
                const TMappedPoint p = map_.Map(it.X, it.Y);
                DrawMark(c_, CX(p), CY(p), it.MarkType(), Ink(it.Color), s_.Printer);
                break;
            }
            default:
                break;
        }
    }

    // Draws what is left and gives the final pen position.
    TMappedPoint Finish() {
        Flush();
        return pen_;
    }

  private:
    std::int32_t CX(const TMappedPoint& p) const { return p.X + s_.ShiftX; }
    std::int32_t CY(const TMappedPoint& p) const { return p.Y + s_.ShiftY; }
    TColor Ink(TColor c) const { return s_.BlackWhite ? platform::clBlack : c; }
    TColor Paper(TColor c) const { return s_.BlackWhite ? platform::clWhite : c; }

    // The item's pen; a pending strip is drawn first with the pen it began
    // with.
    void SetPen(const TDrawCan& it) {
        const TColor col = Ink(it.Color);
        const auto style = static_cast<platform::TPenStyle>(
            it.PenStyle <= platform::psInsideFrame ? it.PenStyle : std::uint8_t{platform::psSolid});
        const std::int32_t width = std::max<std::int32_t>(1, it.LineWidth);
        platform::TPen& p = c_.Pen();
        if (p.GetColor() == col && p.GetStyle() == style && p.GetWidth() == width) return;
        Flush();
        p.SetColor(col);
        p.SetStyle(style);
        p.SetWidth(width);
    }

    void Flush() {
        if (n_ >= 2) {
            c_.Polyline(batch_.data(), n_);
            batch_[0] = batch_[n_ - 1];
            n_ = 1;
        }
    }

    void Append(TPoint p) {
        if (n_ == kBatch) Flush();
        batch_[n_++] = p;
    }

    // Lines leave the gaps of dashed pens as they are.
    void ClearGaps() {
        if (c_.Brush().GetStyle() != platform::bsClear) c_.Brush().SetStyle(platform::bsClear);
    }

    void LineTo(const TDrawCan& it) {
        SetPen(it);
        ClearGaps();
        const TMappedPoint b = map_.Map(it.X, it.Y);
        if (pen_.Far || b.Far) {
            FarSegment(pen_, b);
            pen_ = b;
            return;
        }
        const TPoint pb{CX(b), CY(b)};
        if (n_ == 0) batch_[n_++] = {CX(pen_), CY(pen_)};
        // A point on the pixel of the previous one adds nothing to a solid
        // strip; dashed strips keep it so that their pattern breaks where
        // the batch rule puts it.
        if (!(pb == batch_[n_ - 1] && c_.Pen().GetStyle() == platform::psSolid)) Append(pb);
        pen_ = b;
    }

    // A strip segment with an end beyond the canvas bound: only its visible
    // part is drawn, on its true line.
    void FarSegment(const TMappedPoint& a, const TMappedPoint& b) {
        long double ax, ay, bx, by;
        map_.Real(a, ax, ay);
        map_.Real(b, bx, by);
        if (!ClipSegment(ax, ay, bx, by, s_.Visible)) {
            Flush();
            n_ = 0;
            return;
        }
        const TPoint ca{PixelFromReal(ax) + s_.ShiftX, PixelFromReal(ay) + s_.ShiftY};
        const TPoint cb{PixelFromReal(bx) + s_.ShiftX, PixelFromReal(by) + s_.ShiftY};
        if (n_ == 0 || !(batch_[n_ - 1] == ca)) {
            Flush();
            n_ = 0;
            batch_[n_++] = ca;
        }
        Append(cb);
        if (b.Far || !(cb == TPoint{CX(b), CY(b)})) {  // the strip leaves the picture here
            Flush();
            n_ = 0;
        }
    }

    TMappedPoint Relative(const TDrawCan& it) const {
        long double x, y;
        map_.Real(pen_, x, y);
        return TPointMapper::FromPixels(static_cast<double>(x + RoundPixels(it.X)),
                                        static_cast<double>(y + RoundPixels(it.Y)));
    }

    // A segment drawn alone: the end pixel is left out, as LineTo does.
    void Segment(const TMappedPoint& a, const TMappedPoint& b) {
        if (!a.Far && !b.Far) {
            c_.MoveTo(CX(a), CY(a));
            c_.LineTo(CX(b), CY(b));
            return;
        }
        FarSegment(a, b);
        Flush();
        n_ = 0;
    }

    void LineRelPix(const TDrawCan& it) {
        SetPen(it);
        ClearGaps();
        const TMappedPoint b = Relative(it);
        Segment(pen_, b);
        if (!b.Far) c_.SetPixel(CX(b), CY(b), Ink(it.Color));
        pen_ = b;
    }

    void Line(const TDrawCan& it) {
        SetPen(it);
        ClearGaps();
        const TMappedPoint a = map_.Map(it.X, it.Y), b = map_.Map(it.X2(), it.Y2());
        if (!a.Far && a.X == b.X && a.Y == b.Y)
            c_.SetPixel(CX(a), CY(a), Ink(it.Color));
        else
            Segment(a, b);
        pen_ = b;
    }

    void Brush(TColor fill, bool transparent) {
        c_.Brush().SetColor(Paper(fill));
        c_.Brush().SetStyle(transparent ? platform::bsClear : platform::bsSolid);
    }

    // The rectangle of two mapped corners with its last row and column
    // included.
    void FullRect(const TMappedPoint& a, const TMappedPoint& b) {
        c_.Rectangle(std::min(CX(a), CX(b)), std::min(CY(a), CY(b)), std::max(CX(a), CX(b)) + 1,
                     std::max(CY(a), CY(b)) + 1);
    }

    void Rect(const TDrawCan& it) {
        SetPen(it);
        const TMappedPoint a = map_.Map(it.X, it.Y), b = map_.Map(it.X2(), it.Y2());
        if (a.X == b.X && a.Y == b.Y) {
            c_.SetPixel(CX(a), CY(a), Ink(it.Color));
            return;
        }
        Brush(it.FillColor(), it.Transparent());
        FullRect(a, b);
    }

    // One frame: from the first corner along its x to the second corner's y
    // and on to the second corner in `first`, back round in `second`.
    void FramePath(TPoint p1, TPoint p2, TColor first, TColor second) {
        platform::TPen& pen = c_.Pen();
        pen.SetColor(Ink(first));
        c_.MoveTo(p1.X, p1.Y);
        c_.LineTo(p1.X, p2.Y);
        c_.LineTo(p2.X, p2.Y);
        pen.SetColor(Ink(second));
        c_.LineTo(p2.X, p1.Y);
        c_.LineTo(p1.X, p1.Y);
    }

    void RectFrame(const TDrawCan& it) {
        SetPen(it);
        const TMappedPoint a = map_.Map(it.X, it.Y), b = map_.Map(it.X2(), it.Y2());
        Brush(it.FillColor(), false);
        FullRect(a, b);
        TPoint p1{CX(a), CY(a)}, p2{CX(b), CY(b)};
        const TColor sh = it.ShadowColor(), hi = it.HiliteColor();
        c_.Pen().SetStyle(platform::psSolid);
        c_.Pen().SetWidth(1);
        // The inner frame of the double styles lies one pixel inside.
        auto inset = [](TPoint& q1, TPoint& q2) {
            const int sx = q2.X > q1.X ? 1 : q2.X < q1.X ? -1 : 0;
            const int sy = q2.Y > q1.Y ? 1 : q2.Y < q1.Y ? -1 : 0;
            q1.X += sx, q1.Y += sy, q2.X -= sx, q2.Y -= sy;
        };
        switch (it.FrameType()) {
            case rbLowered:
                FramePath(p1, p2, sh, hi);
                break;
            case rbRaised:
                FramePath(p1, p2, hi, sh);
                break;
            case rbEmbossed:  // raised outside, lowered inside: a ridge
                FramePath(p1, p2, hi, sh);
                inset(p1, p2);
                FramePath(p1, p2, sh, hi);
                break;
            case rbEngraved:  // lowered outside, raised inside: a groove
                FramePath(p1, p2, sh, hi);
                inset(p1, p2);
                FramePath(p1, p2, hi, sh);
                break;
        }
    }

    void Bar3D(const TDrawCan& it) {
        SetPen(it);
        const TMappedPoint a = map_.Map(it.X, it.Y), b = map_.Map(it.X2(), it.Y2());
        const double rad = it.Angle() * std::numbers::pi / 180.0;
        const std::int32_t dx = RoundPixels(std::cos(rad) * it.Depth());
        const std::int32_t dy = RoundPixels(-std::sin(rad) * it.Depth());
        std::int32_t xl = std::min(CX(a), CX(b)), xr = std::max(CX(a), CX(b));
        const std::int32_t yt = std::min(CY(a), CY(b)), yb = std::max(CY(a), CY(b));
        if (it.Angle() > 90) std::swap(xl, xr);  // the faces go to the left
        Brush(it.FillColor(), false);
        const TPoint top[4] = {{xl, yt}, {xl + dx, yt + dy}, {xr + dx, yt + dy}, {xr, yt}};
        c_.Polygon(top, 4);
        const TPoint side[4] = {{xr + dx, yt + dy}, {xr, yt}, {xr, yb}, {xr + dx, yb + dy}};
        c_.Polygon(side, 4);
        FullRect(a, b);
    }

    void Ellipse(const TDrawCan& it) {
        SetPen(it);
        const TMappedPoint a = map_.Map(it.X - it.X2(), it.Y + it.Y2());
        const TMappedPoint b = map_.Map(it.X + it.X2(), it.Y - it.Y2());
        if (a.X == b.X && a.Y == b.Y) {
            c_.SetPixel(CX(a), CY(a), Ink(it.Color));
            return;
        }
        if (a.X == b.X || a.Y == b.Y) {  // flat: the line it collapses to
            c_.MoveTo(CX(a), CY(a));
            c_.LineTo(CX(b), CY(b));
            c_.SetPixel(CX(b), CY(b), Ink(it.Color));
            return;
        }
        Brush(it.FillColor(), it.Transparent());
        c_.Ellipse(CX(a), CY(a), CX(b), CY(b));
    }

    void Text(const TDrawCan& it) {
        platform::TFont& f = c_.Font();
        f.SetColor(Ink(it.Color));
        f.SetStyle(s_.TextStyle);
        SetScreenSizedFont(f, it.Size(), s_.Printer, s_.PrinterPpi);
        c_.Brush().SetColor(Paper(s_.TextBkColor));
        c_.Brush().SetStyle(s_.TextBk == tbSolid ? platform::bsSolid : platform::bsClear);
        const std::string txt = it.Text();
        const TMappedPoint p = map_.Map(it.X, it.Y);
        std::int32_t x = CX(p);
        const std::int32_t y = CY(p) - c_.TextHeight(txt) / 2;
        if (s_.TextAlign == platform::taRightJustify)
            x -= c_.TextWidth(txt);
        else if (s_.TextAlign == platform::taCenter)
            x -= c_.TextWidth(txt) / 2;
        c_.TextOut(x, y, txt);
    }

    TCanvas& c_;
    const TItemScene& s_;
    TPointMapper map_;
    TMappedPoint pen_;
    std::array<TPoint, kBatch> batch_;
    std::size_t n_ = 0;
};

}  // namespace

void DrawItems(TCanvas& c, const TItemScene& s, const TItemList& list, PDrawCan start,
               TMappedPoint& pen) {
    TPainter painter(c, s, pen);
    if (start == list.First()) {
        // The whole list: the block walk streams through memory.
        list.ForEach([&](const TDrawCan& it) {
            // Items lie in blocks in list order: fetching a few ahead keeps
            // the walk from waiting on memory (a prefetch never faults).
            __builtin_prefetch(&it + 8);
            painter.Draw(it);
        });
    } else {
        for (PDrawCan p = start; p != nullptr && p != list.Last(); p = p->next()) painter.Draw(*p);
    }
    pen = painter.Finish();
}

}  // namespace kro::DUreza::paint
