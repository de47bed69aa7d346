// Drawing the item list: line strips batched into polylines, every item
// kind with its pixel rules, far segments clipped in floating point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "PaintItems.h"

namespace kro::DUreza::paint {

namespace {

using platform::TCanvas;
using platform::TPoint;

constexpr std::size_t kBatch = 200;         // points per polyline
constexpr std::size_t kPrefetchItems = 24;  // how far ahead the full walk fetches

std::int32_t RoundPixels(double v) {
    const double r = std::nearbyint(v);
    if (!(r == r)) return 0;
    return static_cast<std::int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}

// The pen after a relative move or line from pen.
TMappedPoint MovedBy(const TPointMapper& map, const TMappedPoint& pen, const TDrawCan& it) {
    long double x, y;
    map.Real(pen, x, y);
    return TPointMapper::FromPixels(static_cast<double>(x + RoundPixels(it.X)),
                                    static_cast<double>(y + RoundPixels(it.Y)));
}

class TPainter {
public:
    TPainter(TCanvas& c, const TItemScene& s, const TMappedPoint& pen)
        : c_(c), s_(s), map_(s.Map), pen_(pen) {
        // On a bitmap the items that charts hold by the million (thin solid
        // strips and lines, pixel marks) are written straight into its rows.
        if (!s.Printer && c.Pen().GetMode() == platform::pmCopy) px_ = c.DirectPixels();
        direct_ = px_.Valid();
    }

    // The items a chart holds by the million, when they go straight into
    // the bitmap: a thin solid strip point or line with the pen of the
    // item before, or a pixel mark, all on the canvas. Everything else
    // (false) takes Draw. Kept small so that it inlines into the item loop.
    [[gnu::always_inline]] bool Hot(const TDrawCan& it) {
        if (!direct_ || n_ != 0) return false;
        std::int32_t x, y;
        switch (it.ElemType) {
            case tkLineto:
                if (!fastPen_ || PenKey(it) != penKey_ || pen_.Far) return false;
                if (!map_.Fast(it.X, it.Y, x, y)) return false;
                // A solid thin strip is the same pixels segment by segment
                // as in polylines of any length; a point on the pixel of the
                // previous one adds nothing.
                if (x != pen_.X || y != pen_.Y)
                    DirectSegment(pen_.X + s_.ShiftX, pen_.Y + s_.ShiftY, x + s_.ShiftX,
                                  y + s_.ShiftY);
                break;
            case tkLine: {
                if (!fastPen_ || PenKey(it) != penKey_) return false;
                std::int32_t x0, y0;
                if (!map_.Fast(it.X, it.Y, x0, y0) || !map_.Fast(it.X2(), it.Y2(), x, y))
                    return false;
                if (x0 == x && y0 == y)
                    px_.Plot(x + s_.ShiftX, y + s_.ShiftY, InkPixel(it.Color));
                else
                    DirectSegment(x0 + s_.ShiftX, y0 + s_.ShiftY, x + s_.ShiftX, y + s_.ShiftY);
                break;
            }
            case tkMarkAt: {
                const std::uint8_t type = it.MarkType();
                if (type > 25 && (type < 40 || type > 47)) return false;
                if (!map_.Fast(it.X, it.Y, x, y)) return false;
                if (type >= 1 && type <= 25) {
                    const TMarkPixels& m = MarkPixels(type);
                    px_.Pattern(x + s_.ShiftX, y + s_.ShiftY, m.Px, m.Count, TMarkPixels::kRadius,
                                InkPixel(it.Color));
                } else
                    px_.Plot(x + s_.ShiftX, y + s_.ShiftY, InkPixel(it.Color));
                wrote_ = true;
                return true;  // the pen stays where it was
            }
            default:
                return false;
        }
        wrote_ = true;
        pen_.X = x, pen_.Y = y;
        pen_.Far = pen_.Pixels = false;
        pen_.A = it.ElemType == tkLine ? it.X2() : it.X;
        pen_.B = it.ElemType == tkLine ? it.Y2() : it.Y;
        return true;
    }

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
            case tkMarkAt:
                Mark(it);
                break;
            default:
                break;
        }
    }

    // Draws what is left and gives the final pen position.
    TMappedPoint Finish() {
        Flush();
        if (wrote_) c_.PixelsChanged();
        return pen_;
    }

private:
    std::int32_t CX(const TMappedPoint& p) const { return p.X + s_.ShiftX; }
    std::int32_t CY(const TMappedPoint& p) const { return p.Y + s_.ShiftY; }
    TColor Ink(TColor c) const { return s_.BlackWhite ? platform::clBlack : c; }
    TColor Paper(TColor c) const { return s_.BlackWhite ? platform::clWhite : c; }

    // The item's pen; a pending strip is drawn first with the pen it began
    // with. Consecutive items mostly share their pen: the last one applied
    // is remembered by its item fields.
    static std::uint64_t PenKey(const TDrawCan& it) {
        return static_cast<std::uint32_t>(it.Color) | std::uint64_t{it.PenStyle} << 32 |
               std::uint64_t{it.LineWidth} << 40;
    }
    void SetPen(const TDrawCan& it) {
        const std::uint64_t key = PenKey(it);
        if (key == penKey_) return;
        penKey_ = key;
        ApplyPen(it);
        const platform::TPen& p = c_.Pen();
        fastPen_ = direct_ && p.GetWidth() == 1 &&
                   (p.GetStyle() == platform::psSolid || p.GetStyle() == platform::psInsideFrame);
        if (fastPen_) penPix_ = TCanvas::PixelValue(p.GetColor());
    }
    // The canvas' pen no longer is the one SetPen remembers.
    void ForgetPen() { penKey_ = kNoPen; }

    void ApplyPen(const TDrawCan& it) {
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

    // The pixel value of an item colour, for direct writes.
    std::uint32_t InkPixel(TColor c) {
        if (c != inkColor_ || !inkKnown_) {
            inkColor_ = c;
            inkKnown_ = true;
            inkPix_ = TCanvas::PixelValue(Ink(c));
        }
        return inkPix_;
    }

    // A thin solid segment between two canvas pixels, straight into the
    // rows with the canvas' own line rule.
    void DirectSegment(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        px_.Segment(x0, y0, x1, y1, penPix_);
        wrote_ = true;
    }

    void LineTo(const TDrawCan& it) {
        SetPen(it);
        const TMappedPoint b = map_.Map(it.X, it.Y);
        if (fastPen_ && !pen_.Far && !b.Far) {
            // A solid thin strip is the same pixels segment by segment as
            // in polylines of any length; a point on the pixel of the
            // previous one adds nothing.
            if (n_ != 0) {
                Flush();
                n_ = 0;
            }
            if (b.X != pen_.X || b.Y != pen_.Y) DirectSegment(CX(pen_), CY(pen_), CX(b), CY(b));
            pen_ = b;
            return;
        }
        ClearGaps();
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
        if (!map_.ClipFar(a, b, s_.Visible, ax, ay, bx, by)) {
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

    TMappedPoint Relative(const TDrawCan& it) const { return MovedBy(map_, pen_, it); }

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
        const TMappedPoint a = map_.Map(it.X, it.Y), b = map_.Map(it.X2(), it.Y2());
        const bool onePixel = !a.Far && a.X == b.X && a.Y == b.Y;
        if (direct_ && onePixel) {
            Pixel(CX(a), CY(a), InkPixel(it.Color));
        } else if (fastPen_ && !a.Far && !b.Far) {
            DirectSegment(CX(a), CY(a), CX(b), CY(b));
        } else {
            ClearGaps();
            if (onePixel)
                c_.SetPixel(CX(a), CY(a), Ink(it.Color));
            else
                Segment(a, b);
        }
        pen_ = b;
    }

    void Pixel(std::int32_t x, std::int32_t y, std::uint32_t pix) {
        px_.Plot(x, y, pix);
        wrote_ = true;
    }

    // Pixel marks and patterns are written directly; the pen matters only
    // to the vector marks (whose outline it draws).
    void Mark(const TDrawCan& it) {
        const std::uint8_t type = it.MarkType();
        const TMappedPoint p = map_.Map(it.X, it.Y);
        if (direct_ && (type <= 25 || (type >= 40 && type <= 47))) {
            if (type >= 1 && type <= 25)
                px_.Pattern(CX(p), CY(p), MarkPixels(type).Px, MarkPixels(type).Count,
                            TMarkPixels::kRadius, InkPixel(it.Color));
            else
                px_.Plot(CX(p), CY(p), InkPixel(it.Color));
            wrote_ = true;
            return;
        }
        SetPen(it);
        DrawMark(c_, CX(p), CY(p), type, Ink(it.Color), s_.Printer);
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
        ForgetPen();  // the frame lines take their own pens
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
            ClearGaps();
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
        // A text item sizes and styles the font for itself only: character
        // marks after it draw with the chart's font whether or not the
        // text was drawn in the same pass.
        platform::TFont chartFont;
        chartFont.Assign(f);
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
        f.Assign(chartFont);
    }

    static constexpr std::uint64_t kNoPen = ~std::uint64_t{0};

    TCanvas& c_;
    const TItemScene& s_;
    TPointMapper map_;
    TMappedPoint pen_;
    std::array<TPoint, kBatch> batch_;
    std::size_t n_ = 0;
    // Direct writing (see the constructor).
    bool direct_ = false;
    bool wrote_ = false;
    platform::TPixelWriter px_;
    std::uint64_t penKey_ = kNoPen;
    bool fastPen_ = false;
    std::uint32_t penPix_ = 0;
    TColor inkColor_ = 0;
    bool inkKnown_ = false;
    std::uint32_t inkPix_ = 0;
};

}  // namespace

TMappedPoint PenBefore(const TItemScene& s, PDrawCan item, const TMappedPoint& origin,
                       PDrawCan known, const TMappedPoint& knownPen) {
    // The items that move the pen are those the painter takes it from:
    // strip points, moves and lines place it, relative moves shift it,
    // and hidden classes are not drawn at all.
    const TPointMapper map(s.Map);
    auto visible = [&](const TDrawCan& it) { return (*s.ClassVisib)[it.ClassNum]; };
    // Back to the first item whose effect is not yet in pen.
    TMappedPoint pen = origin;
    PDrawCan q = item;
    for (;;) {
        if (known != nullptr && q == known) {
            pen = knownPen;
            break;
        }
        const PDrawCan p = q->prev();
        if (p == nullptr) break;  // q is the first item: the pen is at the origin
        if (visible(*p)) {
            if (p->ElemType == tkMoveTo || p->ElemType == tkLineto) {
                pen = map.Map(p->X, p->Y);
                break;
            }
            if (p->ElemType == tkLine) {
                pen = map.Map(p->X2(), p->Y2());
                break;
            }
        }
        q = p;
    }
    // Then forward through the relative moves between there and item.
    for (PDrawCan r = q; r != item; r = r->next())
        if (visible(*r) && IsRelPix(r->ElemType)) pen = MovedBy(map, pen, *r);
    return pen;
}

void DrawItems(TCanvas& c, const TItemScene& s, const TItemList& list, PDrawCan start,
               TMappedPoint& pen) {
    TPainter painter(c, s, pen);
    auto draw = [&](const TDrawCan& it) __attribute__((always_inline)) {
        if (!((*s.ClassVisib)[it.ClassNum] && painter.Hot(it))) painter.Draw(it);
    };
    if (start == list.First()) {
        // The whole list: the block walk streams through memory.
        list.ForEach([&](const TDrawCan& it) __attribute__((always_inline)) {
            // Items lie in blocks in list order: fetching both cache lines
            // of an item a couple of kilobytes ahead keeps the walk from
            // waiting on memory (an 88-byte item can straddle a line that
            // no item starts in, which a prefetch of item starts alone
            // would leave out). A prefetch never faults, so running past
            // the block's end is harmless; the address is formed as an
            // integer because it may lie outside the block.
            const std::uintptr_t ahead =
                reinterpret_cast<std::uintptr_t>(&it) + kPrefetchItems * sizeof(TDrawCan);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
            draw(it);
        });
    } else {
        for (PDrawCan p = start; p != nullptr && p != list.Last(); p = p->next()) draw(*p);
    }
    pen = painter.Finish();
}

}  // namespace kro::DUreza::paint
