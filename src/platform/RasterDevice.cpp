// The raster device: every canvas operation written with kro's pixel rules.
#include "RasterDevice.h"

#include <QPainterPathStroker>
#include <QSvgRenderer>
#include <algorithm>

namespace kro::platform::detail {

namespace {

// The state's pen as the scan converter takes it.
LinePen MakeLinePen(const CanvasState& s) {
    LinePen p;
    p.color = ToPixel(s.pen.GetColor());
    p.mode = s.pen.GetMode();
    // An inside-frame style only changes where a wide outline sits, so a one-pixel pen with that
    // style draws as a solid line.
    p.style = s.pen.GetStyle() == psInsideFrame ? psSolid : s.pen.GetStyle();
    // Dash gaps get the brush colour only when the brush style is solid.
    p.opaqueGaps = s.brush.GetStyle() == bsSolid;
    p.gapColor = ToPixel(s.brush.GetColor());
    return p;
}
// Shapes fill in the brush through the pen's raster mode.
FillStyle ShapeFill(const CanvasState& s) {
    // The colour and hatch come from the brush, but the raster mode comes from the pen, so an XOR
    // pen also XORs a shape's inside.
    return {ToPixel(s.brush.GetColor()), s.brush.GetStyle(), s.pen.GetMode()};
}
// Wide pen strokes fill in the pen colour through the pen mode.
FillStyle PenFill(const CanvasState& s) {
    // The brush style is forced to solid, so a wide stroke ignores any dash style of the pen and
    // is filled as one shape.
    return {ToPixel(s.pen.GetColor()), bsSolid, s.pen.GetMode()};
}
bool PenVisible(const CanvasState& s) {
    // A psClear pen draws no outline, but the shape functions still fill their inside before they
    // check this.
    return s.pen.GetStyle() != psClear;
}
std::int64_t Pix(double v) {
    // Truncates toward zero rather than rounding: 2.9 gives 2 and -0.7 gives 0. Arc and Pie use
    // RoundPixel instead.
    return static_cast<std::int64_t>(v);
}

// The path of a wide rectangle outline: the centre line of its outer
// pixels, moved in by `inset`.
QPainterPath BoxOutline(const DevBox& d, double inset) {
    QPainterPath path;
    // For l = 10 and r = 20 with no inset, x runs from 10.5 over a width of 9 to 19.5, which are
    // the centres of columns 10 and 19. An inset of 2 gives 12.5 to 17.5.
    path.addRect(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                        static_cast<double>(d.r - d.l - 1) - 2 * inset,
                        static_cast<double>(d.b - d.t - 1) - 2 * inset));
    return path;
}

}  // namespace

raster::Target RasterDevice::Target(const CanvasState& s) const {
    // Without an image this is a default Target, and callers test bits or Empty before they touch
    // pixels.
    if (!image_ || image_->isNull()) return {};
    const auto t =
        raster::Target::Picture(reinterpret_cast<std::uint32_t*>(image_->bits()),
                                image_->bytesPerLine() / 4, image_->width(), image_->height());
    // The canvas clip is in device pixels and only narrows the picture.
    return s.hasClip ? t.Intersect(s.clip.Left, s.clip.Top, s.clip.Right, s.clip.Bottom) : t;
}

void RasterDevice::StrokeWide(const CanvasState& s, const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker turns the centre line into the outline of the stroke, with round ends and
    // corners.
    const QPainterPath outline = stroker.createStroke(path);
    std::vector<std::vector<DPoint>> contours;
    // The outline's curves are flattened into closed polygons, and each becomes one contour.
    for (const QPolygonF& poly : outline.toSubpathPolygons()) {
        std::vector<DPoint> pts;
        pts.reserve(static_cast<std::size_t>(poly.size()));
        for (const QPointF& p : poly) pts.push_back({p.x(), p.y()});
        contours.push_back(std::move(pts));
    }
    // The outline of a stroke overlaps itself at joins. The non-zero rule fills each covered pixel
    // once, so an XOR pen does not cancel itself there.
    FillPolygon(Target(s), contours, true, PenFill(s));
}

// ------------------------------------------------------------------- lines

void RasterDevice::Line(CanvasState& s, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                        std::int64_t y1) {
    // A one-pixel line keeps its dash position in the canvas state, so a run of separate Line
    // calls continues one pattern.
    if (DevPenWidth(s) == 1) {
        // An empty clip or picture still moves the dash pattern on.
        DrawLine(Target(s), x0, y0, x1, y1, MakeLinePen(s), s.styleCounter);
        return;
    }
    const std::vector<DPoint> pts{{static_cast<double>(x0), static_cast<double>(y0)},
                                  {static_cast<double>(x1), static_cast<double>(y1)}};
    StrokeWide(s, PolyPath(pts, false, 0.5), DevPenWidth(s));
}

void RasterDevice::Polyline(CanvasState& s, const std::vector<DPoint>& pts) {
    if (DevPenWidth(s) > 1) {
        StrokeWide(s, PolyPath(pts, false, 0.5), DevPenWidth(s));
        return;
    }
    const auto t = Target(s);
    const auto pen = MakeLinePen(s);
    std::int32_t counter = 0;  // a polyline starts its own dash pattern
    // Each segment leaves out its end pixel, so a shared vertex is drawn once and the last point
    // of the polyline is not drawn. Fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        DrawLine(t, Pix(pts[i].x), Pix(pts[i].y), Pix(pts[i + 1].x), Pix(pts[i + 1].y), pen,
                 counter);
}

void RasterDevice::Polygon(CanvasState& s, const std::vector<DPoint>& pts) {
    const auto t = Target(s);
    // The even-odd fill goes first, and the outline is drawn over it.
    FillPolygon(t, {pts}, false, ShapeFill(s));
    if (!PenVisible(s)) return;
    if (DevPenWidth(s) > 1) {
        StrokeWide(s, PolyPath(pts, true, 0.5), DevPenWidth(s));
        return;
    }
    const auto pen = MakeLinePen(s);
    std::int32_t counter = 0;
    const std::size_t n = pts.size();
    // Closing the ring with (i + 1) % n gives n segments. Since each one leaves out its end pixel,
    // every vertex is drawn exactly once.
    for (std::size_t i = 0; i < n; ++i) {
        const DPoint a = pts[i], b = pts[(i + 1) % n];
        DrawLine(t, Pix(a.x), Pix(a.y), Pix(b.x), Pix(b.y), pen, counter);
    }
    // A single point makes a zero-length segment, which has no pixels once its end pixel is left
    // out, so the point is plotted directly.
    if (n == 1) raster::Plot(t, Pix(pts[0].x), Pix(pts[0].y), pen.color, pen.mode);
}

// ------------------------------------------------------------------ shapes

void RasterDevice::Rectangle(CanvasState& s, const DevBox& d) {
    const auto t = Target(s);
    const auto fill = ShapeFill(s);
    const std::int32_t w = DevPenWidth(s);
    if (!PenVisible(s)) {
        FillBox(t, d.l, d.t, d.r, d.b, fill);
    } else if (w <= 1) {
        // With a thin pen the brush covers only the pixels inside the outline, so no pixel gets
        // both the fill and the pen.
        FillBox(t, d.l + 1, d.t + 1, d.r - 1, d.b - 1, fill);
        const auto lp = MakeLinePen(s);
        std::int32_t counter = 0;
        if (d.r - d.l == 1 || d.b - d.t == 1) {
            // A one-pixel-thin rectangle: every pixel exactly once, so that
            // an XOR outline drawn twice restores the picture.
            if (d.r - d.l == 1)
                DrawLine(t, d.l, d.t, d.l, d.b, lp, counter);
            else
                DrawLine(t, d.l, d.t, d.r, d.t, lp, counter);
        } else {
            // For r - l = 4 and b - t = 3 the four sides draw 3 + 2 + 3 + 2 = 10 pixels, which is
            // the exact perimeter. Each corner comes once, as the start of one side.
            DrawLine(t, d.l, d.t, d.r - 1, d.t, lp, counter);
            DrawLine(t, d.r - 1, d.t, d.r - 1, d.b - 1, lp, counter);
            DrawLine(t, d.r - 1, d.b - 1, d.l, d.b - 1, lp, counter);
            DrawLine(t, d.l, d.b - 1, d.l, d.t, lp, counter);
        }
    } else {
        FillBox(t, d.l, d.t, d.r, d.b, fill);
        // An inside-frame pen keeps a wide outline within the box.
        const double inset = s.pen.GetStyle() == psInsideFrame ? (w - 1) / 2.0 : 0.0;
        // With w = 5 and an inside-frame pen the inset is 2. The centre line sits at l + 2.5, and
        // half the width (2.5) reaches back exactly to the box edge l.
        StrokeWide(s, BoxOutline(d, inset), w);
    }
}

void RasterDevice::FillRect(CanvasState& s, const DevBox& d) {
    // A fill is a plain copy of the brush whatever the pen mode.
    FillBox(Target(s), d.l, d.t, d.r, d.b,
            {ToPixel(s.brush.GetColor()), s.brush.GetStyle(), pmCopy});
}

void RasterDevice::FrameRect(CanvasState& s, const DevBox& d) {
    const auto t = Target(s);
    // The frame uses the brush colour, always as a solid copy, whatever the brush style or pen
    // mode.
    const FillStyle f{ToPixel(s.brush.GetColor()), bsSolid, pmCopy};
    // The top and bottom rows span the full width, and the side columns only fill between them, so
    // no corner pixel is written twice.
    FillBox(t, d.l, d.t, d.r, d.t + 1, f);
    FillBox(t, d.l, d.b - 1, d.r, d.b, f);
    FillBox(t, d.l, d.t + 1, d.l + 1, d.b - 1, f);
    FillBox(t, d.r - 1, d.t + 1, d.r, d.b - 1, f);
}

void RasterDevice::InvertRect(CanvasState& s, const DevBox& d) {
    // pmNot inverts every pixel, so the colour given here plays no part.
    FillBox(Target(s), d.l, d.t, d.r, d.b, {0, bsSolid, pmNot});
}

void RasterDevice::Ellipse(CanvasState& s, const DevBox& d) {
    const auto t = Target(s);
    const auto fill = ShapeFill(s);
    const bool pen = PenVisible(s);
    const std::int32_t w = DevPenWidth(s);
    const EllipseRows rows{d.l, d.t, d.r, d.b};
    // Rows are limited to the clip, so a huge ellipse costs only the visible rows.
    const std::int64_t y0 = std::max(d.t, t.clipT), y1e = std::min(d.b, t.clipB);
    if (!pen || w > 1) {
        for (std::int64_t y = y0; y < y1e; ++y) {
            std::int64_t l, r;
            if (rows.Row(y, l, r)) FillSpan(t, y, l, r, fill);
        }
        if (pen) {
            QPainterPath path;
            const double inset = s.pen.GetStyle() == psInsideFrame ? (w - 1) / 2.0 : 0.0;
            path.addEllipse(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                                   static_cast<double>(d.r - d.l - 1) - 2 * inset,
                                   static_cast<double>(d.b - d.t - 1) - 2 * inset));
            StrokeWide(s, path, w);
        }
        return;
    }
    // One-pixel outline: the pixels of the filled ellipse that touch the
    // outside (4-neighbourhood); the rest is the inside, in the brush.
    const auto lp = MakeLinePen(s);
    for (std::int64_t y = y0; y < y1e; ++y) {
        std::int64_t l, r;
        if (!rows.Row(y, l, r)) continue;
        std::int64_t ul, ur, dl, dr;
        const bool up = rows.Row(y - 1, ul, ur), dn = rows.Row(y + 1, dl, dr);
        std::int64_t il = l + 1, ir = r - 1;  // inside span
        // A row with no ellipse row above or below it lies on the top or bottom edge and is all
        // outline. The empty span il = 1, ir = 0 encodes that.
        if (!up || !dn) {
            il = 1;
            ir = 0;
        } else {
            // For a row of 3..10, a row above of 4..9 and a row below of 2..11, the inside is
            // 4..9. Pixels 3 and 10 each touch the outside and become outline.
            il = std::max({il, ul, dl});
            ir = std::min({ir, ur, dr});
        }
        // The Plot loops are bounded by the clip here, so an ellipse far wider than the picture
        // costs only the visible columns.
        const std::int64_t xl = std::max(l, t.clipL), xr = std::min(r, t.clipR - 1);
        if (il > ir) {
            for (std::int64_t x = xl; x <= xr; ++x) raster::Plot(t, x, y, lp.color, lp.mode);
        } else {
            for (std::int64_t x = xl; x <= std::min(il - 1, xr); ++x)
                raster::Plot(t, x, y, lp.color, lp.mode);
            FillSpan(t, y, il, ir, fill);
            for (std::int64_t x = std::max(ir + 1, xl); x <= xr; ++x)
                raster::Plot(t, x, y, lp.color, lp.mode);
        }
    }
}

void RasterDevice::Arc(CanvasState& s, const DevBox& d, DPoint from, DPoint to) {
    const auto pts = ArcPoints(d, from, to, 1.0);
    if (DevPenWidth(s) > 1) {
        StrokeWide(s, PolyPath(pts, false, 0.5), DevPenWidth(s));
        return;
    }
    const auto t = Target(s);
    const auto lp = MakeLinePen(s);
    std::int32_t counter = 0;
    // Points are rounded to pixels, and a point that rounds to the previous pixel is skipped, so
    // each segment joins two different pixels.
    std::int64_t px = RoundPixel(pts[0].x), py = RoundPixel(pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const std::int64_t nx = RoundPixel(pts[i].x), ny = RoundPixel(pts[i].y);
        if (nx == px && ny == py) continue;
        DrawLine(t, px, py, nx, ny, lp, counter);
        px = nx;
        py = ny;
    }
}

void RasterDevice::Pie(CanvasState& s, const DevBox& d, DPoint from, DPoint to) {
    const double l = static_cast<double>(d.l), tp = static_cast<double>(d.t);
    const double r = static_cast<double>(d.r), b = static_cast<double>(d.b);
    auto fillPts = ArcPoints(d, from, to, 0.0);
    // The fill closes the arc at the geometric centre of the box, in device units where pixel x is
    // centred at x + 0.5.
    fillPts.push_back({(l + r) / 2, (tp + b) / 2});
    auto linePts = ArcPoints(d, from, to, 1.0);
    // The outline uses the centre in pixel indices instead. For l = 0 and r = 10 the outer pixels
    // are 0 and 9, so the centre is 4.5, while the fill uses 5.0.
    linePts.push_back({(l + r - 1) / 2, (tp + b - 1) / 2});
    const auto t = Target(s);
    FillPolygon(t, {fillPts}, false, ShapeFill(s));
    if (!PenVisible(s)) return;
    if (DevPenWidth(s) > 1) {
        StrokeWide(s, PolyPath(linePts, true, 0.5), DevPenWidth(s));
        return;
    }
    const auto lp = MakeLinePen(s);
    std::int32_t counter = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> px;
    for (const DPoint& p : linePts) {
        const std::pair<std::int64_t, std::int64_t> q{RoundPixel(p.x), RoundPixel(p.y)};
        // Consecutive points that round to the same pixel are merged.
        if (px.empty() || px.back() != q) px.push_back(q);
    }
    // If the ring ends where it started, the duplicate is dropped, so the wrap-around segment
    // below is not zero-length.
    if (px.size() > 1 && px.front() == px.back()) px.pop_back();
    for (std::size_t i = 0; i < px.size(); ++i) {
        const auto a = px[i], z = px[(i + 1) % px.size()];
        DrawLine(t, a.first, a.second, z.first, z.second, lp, counter);
    }
}

// ------------------------------------------------------------------ pixels

TColor RasterDevice::GetPixel(const CanvasState& s, std::int64_t x, std::int64_t y) const {
    const auto t = Target(s);
    // A point outside the clip, or a device without a picture, reads as -1.
    if (!t.bits || !t.Inside(x, y)) return -1;
    return FromPixel(t.Row(y)[x]);
}

void RasterDevice::SetPixel(CanvasState& s, std::int64_t x, std::int64_t y, TColor color) {
    raster::Plot(Target(s), x, y, ToPixel(color));
}

// -------------------------------------------------------------------- text

void RasterDevice::Text(CanvasState& s, std::int64_t x, std::int64_t y, const std::string& text,
                        const DevBox* clip, const DevBox* background) {
    auto t = Target(s);
    // A per-call clip can only narrow the canvas clip.
    if (clip) t = t.Intersect(clip->l, clip->t, clip->r, clip->b);
    if (t.Empty()) return;
    // The background is filled even when there is no text to draw.
    if (background)
        FillBox(t, background->l, background->t, background->r, background->b,
                {ToPixel(s.brush.GetColor()), bsSolid, pmCopy});
    if (text.empty()) return;
    const QFont& font = ResolveFont(s.font, s.scale);
    const QString str = FromAnsi(text);
    const QFontMetrics fm(font);
    // Render the glyphs into a small mask (with room for overhangs), then
    // copy the covered pixels in the font colour.
    const int h = fm.height();
    // The margin leaves room for glyph parts that reach outside the advance and line height. For h
    // = 16 it is 10, so the mask is 36 rows tall.
    const int margin = h / 2 + 2;
    const int w = fm.horizontalAdvance(str) + 2 * margin;
    const std::int64_t ox = x - margin, oy = y - margin;
    // Nothing of the mask can be visible: skip the rendering.
    if (ox >= t.clipR || oy >= t.clipB || ox + w <= t.clipL || oy + h + 2 * margin <= t.clipT)
        return;
    QImage mask(w, h + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setFont(font);
        mp.setPen(Qt::white);
        // Without antialiasing each mask pixel is either covered or not, so the threshold below
        // gives hard-edged glyphs.
        mp.setRenderHint(QPainter::TextAntialiasing, false);
        mp.drawText(QPointF(margin, margin + fm.ascent()), str);
    }
    const std::uint32_t px = ToPixel(s.font.GetColor());
    for (int my = 0; my < mask.height(); ++my) {
        const std::int64_t dy = oy + my;
        if (dy < t.clipT || dy >= t.clipB) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(my));
        std::uint32_t* drow = t.Row(dy);
        for (int mx = 0; mx < w; ++mx) {
            // A pixel counts as covered at alpha 128 or more. It is written in the font colour
            // directly, with no pen or copy mode applied.
            if ((row[mx] >> 24) < 128) continue;
            const std::int64_t dx = ox + mx;
            if (dx >= t.clipL && dx < t.clipR) drow[dx] = px;
        }
    }
}

// ---------------------------------------------------------------- pictures

void RasterDevice::DrawImage(CanvasState& s, std::int64_t dl, std::int64_t dt, std::int64_t dr,
                             std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st,
                             std::int64_t sr, std::int64_t sb) {
    const std::uint32_t brush = ToPixel(s.brush.GetColor());
    if (&src == image_) {
        // A copy within one picture reads from a snapshot, or overlapping
        // rectangles would read rows already written.
        const QImage snapshot = src.copy();
        Blit(Target(s), dl, dt, dr, db, snapshot, sl, st, sr, sb, s.copyMode, brush);
        return;
    }
    // Any other image is read in place, since writing the picture cannot change it.
    Blit(Target(s), dl, dt, dr, db, src, sl, st, sr, sb, s.copyMode, brush);
}

void RasterDevice::DrawSvg(CanvasState& s, QSvgRenderer& svg, const QRectF& target) {
    const auto t = Target(s);
    if (!t.bits || t.Empty()) return;
    // SVG content is painted by Qt's own painter, not by kro's pixel rules. It is kept inside the
    // canvas clip, and the copy and pen modes do not apply.
    QPainter p(image_);
    p.setClipRect(QRect(static_cast<int>(t.clipL), static_cast<int>(t.clipT),
                        static_cast<int>(t.clipR - t.clipL), static_cast<int>(t.clipB - t.clipT)));
    svg.render(&p, target);
}

}  // namespace kro::platform::detail
