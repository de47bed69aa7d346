// The vector device: every canvas operation drawn through a QPainter.
#include "VectorDevice.h"

#include <QPainterPathStroker>
#include <QSvgRenderer>
#include <algorithm>

namespace kro::platform::detail {

namespace {

// The canvas' clip in device pixels (bounded for Qt's int geometry).
QRect ClipQRect(const CanvasState& s) {
    // Clamping to ±2^29 keeps every width and height within int range.
    const auto lim = [](std::int32_t v) { return std::clamp(v, -(1 << 29), 1 << 29); };
    const int l = lim(s.clip.Left), t = lim(s.clip.Top);
    // Right and bottom are raised to left and top, so an inverted clip becomes an empty rectangle
    // rather than a negative one.
    const int r = std::max(l, lim(s.clip.Right)), b = std::max(t, lim(s.clip.Bottom));
    return QRect(l, t, r - l, b - t);
}

// A Qt pen and brush for the state's tools.
QPen QtPen(const CanvasState& s) {
    // A clear pen draws nothing, so no width or dash is set up.
    if (s.pen.GetStyle() == psClear) return QPen(Qt::NoPen);
    const std::int32_t w = DevPenWidth(s);
    QPen pen(ToQColor(s.pen.GetColor()));
    // A width of 1 or less becomes Qt's cosmetic width 0: one device pixel whatever the painter's
    // transform.
    pen.setWidthF(w <= 1 ? 0.0 : static_cast<double>(w));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Dashes apply only to thin pens; a wider pen of a dashed style draws solid. Setting a pattern
    // makes the pen style Qt::CustomDashLine, which Shape checks when it emulates the clip.
    if (w <= 1) {
        if (const raster::DashPattern* dash = raster::DashOf(s.pen.GetStyle())) {
            QList<qreal> runs;
            for (std::int32_t i = 0; i < dash->count; ++i) runs.append(dash->runs[i]);
            pen.setDashPattern(runs);
        }
    }
    return pen;
}

QBrush QtBrush(const CanvasState& s) {
    const QColor col = ToQColor(s.brush.GetColor());
    switch (s.brush.GetStyle()) {
        case bsSolid:
            return QBrush(col);
        case bsClear:
            return QBrush(Qt::NoBrush);
        case bsHorizontal:
            return QBrush(col, Qt::HorPattern);
        case bsVertical:
            return QBrush(col, Qt::VerPattern);
        case bsFDiagonal:
            return QBrush(col, Qt::FDiagPattern);
        case bsBDiagonal:
            return QBrush(col, Qt::BDiagPattern);
        case bsCross:
            return QBrush(col, Qt::CrossPattern);
        case bsDiagCross:
            return QBrush(col, Qt::DiagCrossPattern);
    }
    // Any brush style the switch does not list falls back to a solid brush.
    return QBrush(col);
}

// Right and bottom are exclusive, so the size is r - l by b - t: box (2, 3, 5, 7) gives a 3 × 4
// rectangle.
QRectF BoxF(const DevBox& d) {
    return QRectF(static_cast<double>(d.l), static_cast<double>(d.t),
                  static_cast<double>(d.r - d.l), static_cast<double>(d.b - d.t));
}

}  // namespace

// ----------------------------------------------------------------- helpers

QPainter* VectorDevice::Begin(const CanvasState& s) {
    // A null painter ends every drawing call before anything is reported to Touched.
    QPainter* p = Painter();
    if (!p) return nullptr;
    // The clip is replaced, not intersected, on each call so nothing lingers from an earlier call;
    // when the device cannot clip, clipping is switched off and the geometry is cut instead.
    if (s.hasClip && ClipsNatively())
        p->setClipRect(ClipQRect(s), Qt::ReplaceClip);
    else
        p->setClipping(false);
    return p;
}

// Touched hears only of a non-empty area, already limited to the canvas clip when there is one.
void VectorDevice::Touch(const CanvasState& s, QRectF r) {
    if (s.hasClip) r &= QRectF(ClipQRect(s));
    if (r.width() > 0 && r.height() > 0) Touched(r);
}

bool VectorDevice::EmulatedClip(const CanvasState& s, QPainterPath& clip) const {
    // Only a device without native clipping, drawing under a canvas clip, needs the path; the clip
    // is one rectangle, so callers may use its bounding rectangle.
    if (!s.hasClip || ClipsNatively()) return false;
    clip.addRect(QRectF(ClipQRect(s)));
    return true;
}

// Every outlined shape of the device ends here; in both branches the fill is painted before the
// outline so the outline lies on top.
void VectorDevice::Shape(const CanvasState& s, QPainter& p, const QPainterPath& path, bool fill,
                         bool stroke) {
    const QPen pen = stroke ? QtPen(s) : QPen(Qt::NoPen);
    const QBrush brush = fill ? QtBrush(s) : QBrush(Qt::NoBrush);
    // The reported area grows by half the pen width, at least half a pixel, so the outline's outer
    // half is included: 2.5 on each side for a 5-pixel pen.
    const double half = pen.style() == Qt::NoPen ? 0.0 : std::max(1.0, pen.widthF()) / 2;
    Touch(s, path.boundingRect().adjusted(-half, -half, half, half));
    QPainterPath clip;
    if (!EmulatedClip(s, clip)) {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawPath(path);
        return;
    }
    // Under an emulated clip, fill and outline are both drawn as filled areas intersected with the
    // clip, because a path can be cut but a stroke cannot.
    if (brush.style() != Qt::NoBrush) p.fillPath(path.intersected(clip), brush);
    if (pen.style() != Qt::NoPen) {
        QPainterPathStroker stroker;
        // A cosmetic pen has width 0, which would give an empty outline, so the outline is made at
        // least one pixel wide.
        stroker.setWidth(std::max(1.0, pen.widthF()));
        stroker.setCapStyle(pen.capStyle());
        stroker.setJoinStyle(pen.joinStyle());
        if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
        p.fillPath(stroker.createStroke(path).intersected(clip), pen.color());
    }
}

// A brush area with no outline; the reported area is the area's own bounds.
void VectorDevice::Fill(const CanvasState& s, QPainter& p, const QPainterPath& area,
                        const QBrush& brush) {
    Touch(s, area.boundingRect());
    QPainterPath clip;
    p.fillPath(EmulatedClip(s, clip) ? area.intersected(clip) : area, brush);
}

// ---------------------------------------------------------- lines, shapes

void VectorDevice::Line(CanvasState& s, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                        std::int64_t y1) {
    QPainter* p = Begin(s);
    if (!p) return;
    // Adding 0.5 runs the line through the centres of the named pixels instead of along their
    // edges.
    QPainterPath path(QPointF(x0 + 0.5, y0 + 0.5));
    path.lineTo(QPointF(x1 + 0.5, y1 + 0.5));
    Shape(s, *p, path, false, true);
}

void VectorDevice::Polyline(CanvasState& s, const std::vector<DPoint>& pts) {
    if (QPainter* p = Begin(s)) Shape(s, *p, PolyPath(pts, false, 0.5), false, true);
}

void VectorDevice::Polygon(CanvasState& s, const std::vector<DPoint>& pts) {
    QPainter* p = Begin(s);
    if (!p) return;
    QPainterPath path = PolyPath(pts, true, 0.5);
    // Odd-even filling leaves regions the outline encloses twice unfilled, such as the centre of a
    // five-pointed star.
    path.setFillRule(Qt::OddEvenFill);
    Shape(s, *p, path, true, true);
}

void VectorDevice::Rectangle(CanvasState& s, const DevBox& d) {
    QPainter* p = Begin(s);
    if (!p) return;
    const std::int32_t w = DevPenWidth(s);
    // An inside-frame pen keeps a wide outline within the box.
    const double inset = (s.pen.GetStyle() == psInsideFrame && w > 1) ? (w - 1) / 2.0 : 0.0;
    QPainterPath path;
    // The path runs through the centres of the first and last pixels: a box 10 pixels wide gives a
    // rectangle starting at l + 0.5 with width 9.
    path.addRect(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                        static_cast<double>(d.r - d.l - 1) - 2 * inset,
                        static_cast<double>(d.b - d.t - 1) - 2 * inset));
    Shape(s, *p, path, true, true);
}

void VectorDevice::FillRect(CanvasState& s, const DevBox& d) {
    QPainter* p = Begin(s);
    if (!p) return;
    QPainterPath area;
    area.addRect(BoxF(d));
    Fill(s, *p, area, QtBrush(s));
}

void VectorDevice::FrameRect(CanvasState& s, const DevBox& d) {
    QPainter* p = Begin(s);
    if (!p) return;
    // The one-pixel frame as an area: the box less its inside.
    QPainterPath area;
    // Two nested rectangles under odd-even filling leave only the one-pixel ring between them; a
    // box 2 pixels or less across has no inside and fills whole.
    area.setFillRule(Qt::OddEvenFill);
    const QRectF box = BoxF(d);
    area.addRect(box);
    if (box.width() > 2 && box.height() > 2) area.addRect(box.adjusted(1, 1, -1, -1));
    // The frame uses the brush colour as a solid fill, whatever the brush style.
    Fill(s, *p, area, ToQColor(s.brush.GetColor()));
}

void VectorDevice::Ellipse(CanvasState& s, const DevBox& d) {
    QPainter* p = Begin(s);
    if (!p) return;
    QPainterPath path;
    // As in Rectangle, the ellipse passes through pixel centres: a box 10 wide gives a 9-wide
    // ellipse starting at l + 0.5.
    path.addEllipse(QRectF(d.l + 0.5, d.t + 0.5, static_cast<double>(d.r - d.l - 1),
                           static_cast<double>(d.b - d.t - 1)));
    Shape(s, *p, path, true, true);
}

void VectorDevice::Arc(CanvasState& s, const DevBox& d, DPoint from, DPoint to) {
    // Inset 1 with the 0.5 shift puts the arc on the same pixel-centre ellipse that Ellipse
    // outlines.
    if (QPainter* p = Begin(s))
        Shape(s, *p, PolyPath(ArcPoints(d, from, to, 1.0), false, 0.5), false, true);
}

void VectorDevice::Pie(CanvasState& s, const DevBox& d, DPoint from, DPoint to) {
    QPainter* p = Begin(s);
    if (!p) return;
    auto pts = ArcPoints(d, from, to, 1.0);
    // The centre uses the same pixel-index geometry as the arc points, so after PolyPath's 0.5
    // shift the wedge's tip lands on the ellipse's centre.
    pts.push_back({(d.l + d.r - 1) / 2.0, (d.t + d.b - 1) / 2.0});
    Shape(s, *p, PolyPath(pts, true, 0.5), true, true);
}

void VectorDevice::SetPixel(CanvasState& s, std::int64_t x, std::int64_t y, TColor color) {
    QPainter* p = Begin(s);
    if (!p) return;
    QPainterPath area;
    // A pixel is a 1 × 1 area filled in the given colour; neither pen nor brush is involved.
    area.addRect(QRectF(static_cast<double>(x), static_cast<double>(y), 1, 1));
    Fill(s, *p, area, ToQColor(color));
}

// -------------------------------------------------------------------- text

void VectorDevice::Text(CanvasState& s, std::int64_t x, std::int64_t y, const std::string& text,
                        const DevBox* clip, const DevBox* background) {
    QPainter* p = Begin(s);
    if (!p) return;
    const QFont& font = ResolveFont(s.font, s.scale);
    const QString str = FromAnsi(text);
    const QFontMetrics fm(font);
    const QColor color = ToQColor(s.font.GetColor());
    // The baseline sits at y + ascent so that (x, y) is the top-left of the text cell.
    const QPointF at(static_cast<double>(x), static_cast<double>(y + fm.ascent()));
    // The covered area is the text cell (advance by height), widened by any background box and cut
    // by the own clip; Touch then cuts it by the canvas clip.
    QRectF covered(static_cast<double>(x), static_cast<double>(y), fm.horizontalAdvance(str),
                   fm.height());
    if (background) covered |= BoxF(*background);
    if (clip) covered &= BoxF(*clip);
    Touch(s, covered);
    QPainterPath cut;
    if (EmulatedClip(s, cut)) {
        // The device cannot clip: the text goes in as outlines cut to the
        // visible area.
        if (clip) {
            // The text's own clip narrows the canvas clip, so both bound the background and the
            // glyphs.
            QPainterPath own;
            own.addRect(BoxF(*clip));
            cut = cut.intersected(own);
        }
        if (background) {
            QPainterPath bg;
            bg.addRect(BoxF(*background));
            // The background is a solid area in the brush colour so that it can be cut like the
            // glyphs.
            p->fillPath(bg.intersected(cut), ToQColor(s.brush.GetColor()));
        }
        QPainterPath glyphs;
        // Glyph outlines are placed at the same baseline point as drawText would use and filled in
        // the font colour.
        glyphs.addText(at, font, str);
        p->fillPath(glyphs.intersected(cut), color);
        return;
    }
    // save and restore keep this call's clip, font and pen from leaking into later calls;
    // IntersectClip adds the own clip to the canvas clip set by Begin.
    p->save();
    if (clip) p->setClipRect(BoxF(*clip), Qt::IntersectClip);
    if (background) p->fillRect(BoxF(*background), ToQColor(s.brush.GetColor()));
    p->setFont(font);
    p->setPen(color);
    p->drawText(at, str);
    p->restore();
}

// ---------------------------------------------------------------- pictures

void VectorDevice::DrawImage(CanvasState& s, std::int64_t dl, std::int64_t dt, std::int64_t dr,
                             std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st,
                             std::int64_t sr, std::int64_t sb) {
    QPainter* p = Begin(s);
    if (!p) return;
    const QRectF dst(static_cast<double>(dl), static_cast<double>(dt), static_cast<double>(dr - dl),
                     static_cast<double>(db - dt));
    // The source part is normalised from its possibly reversed corners.
    const QRectF part(static_cast<double>(std::min(sl, sr)), static_cast<double>(std::min(st, sb)),
                      static_cast<double>(std::abs(sr - sl)),
                      static_cast<double>(std::abs(sb - st)));
    Touch(s, dst.normalized());
    QPainterPath clip;
    if (!EmulatedClip(s, clip)) {
        p->drawImage(dst, src, part);
        return;
    }
    // The visible part of the destination and the source part that maps to it.
    const QRectF d = dst.normalized(), vis = d & clip.boundingRect();
    if (vis.isEmpty() || d.isEmpty()) return;
    // Source pixels per destination pixel on each axis: a destination 100 wide, a part 50 wide and
    // a visible area starting 20 pixels in give sx 0.5 and a source start 10 pixels into the part.
    const double sx = part.width() / d.width(), sy = part.height() / d.height();
    const QRectF sp(part.left() + (vis.left() - d.left()) * sx,
                    part.top() + (vis.top() - d.top()) * sy, vis.width() * sx, vis.height() * sy);
    p->drawImage(vis, src, sp);
}

void VectorDevice::DrawSvg(CanvasState& s, QSvgRenderer& svg, const QRectF& target) {
    QPainter* p = Begin(s);
    if (!p) return;
    Touch(s, target.normalized());
    QPainterPath clip;
    if (!EmulatedClip(s, clip)) {
        svg.render(p, target);
        return;
    }
    // A clipped picture inside a picture that cannot clip: the visible part
    // goes in as an image at the device's resolution.
    const QRect vis = clip.boundingRect().toAlignedRect() & target.toAlignedRect();
    if (vis.isEmpty()) return;
    // Premultiplied ARGB cleared to transparent, so whatever the picture leaves uncovered shows
    // the drawing beneath.
    QImage part(vis.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    {
        QPainter ip(&part);
        // The picture is shifted by the visible area's top-left so its piece lands at the image
        // origin; the inner painter goes out of scope, ending its painting, before the image is
        // drawn.
        svg.render(&ip, target.translated(-vis.topLeft()));
    }
    p->drawImage(vis.topLeft(), part);
}

}  // namespace kro::platform::detail
