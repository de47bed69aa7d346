// TCanvas: tools, mapping, clipping, lines and shapes.
#include "kro/platform/Canvas.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CanvasOps.h"

namespace kro::platform {

using detail::DPoint;

TCanvas::TCanvas(std::unique_ptr<detail::Surface> surface) : surface_(std::move(surface)) {}
TCanvas::~TCanvas() = default;

// ------------------------------------------------------------------ mapping

double TCanvas::ScaleX() const {
    if (mapMode_ == mmText) return 1.0;
    const double sx = static_cast<double>(vpExt_.X) / winExt_.X;
    if (mapMode_ == mmAnisotropic) return sx;
    const double sy = static_cast<double>(vpExt_.Y) / winExt_.Y;
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sx);
}
double TCanvas::ScaleY() const {
    if (mapMode_ == mmText) return 1.0;
    const double sy = static_cast<double>(vpExt_.Y) / winExt_.Y;
    if (mapMode_ == mmAnisotropic) return sy;
    const double sx = static_cast<double>(vpExt_.X) / winExt_.X;
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sy);
}
double TCanvas::MapX(double x) const {
    return (x - winOrg_.X) * ScaleX() + vpOrg_.X;
}
double TCanvas::MapY(double y) const {
    return (y - winOrg_.Y) * ScaleY() + vpOrg_.Y;
}

void TCanvas::SetMapMode(TMapMode m) {
    mapMode_ = m;
    if (m == mmText) {
        winExt_ = {1, 1};
        vpExt_ = {1, 1};
    }
}
void TCanvas::SetWindowOrg(std::int32_t x, std::int32_t y) {
    winOrg_ = {x, y};
}
void TCanvas::SetViewportOrg(std::int32_t x, std::int32_t y) {
    vpOrg_ = {x, y};
}
// Extents only count in the scaled modes, and never zero.
void TCanvas::SetWindowExt(std::int32_t x, std::int32_t y) {
    if (mapMode_ == mmText || x == 0 || y == 0) return;
    winExt_ = {x, y};
}
void TCanvas::SetViewportExt(std::int32_t x, std::int32_t y) {
    if (mapMode_ == mmText || x == 0 || y == 0) return;
    vpExt_ = {x, y};
}
TPoint TCanvas::GetViewportExt() const {
    return {static_cast<std::int32_t>(std::lround(winExt_.X * ScaleX())),
            static_cast<std::int32_t>(std::lround(winExt_.Y * ScaleY()))};
}
TPoint TCanvas::LPtoDP(const TPoint& p) const {
    return {static_cast<std::int32_t>(
                std::clamp<std::int64_t>(CanvasOps::PixX(*this, p.X), INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(
                std::clamp<std::int64_t>(CanvasOps::PixY(*this, p.Y), INT32_MIN, INT32_MAX))};
}
TPoint TCanvas::DPtoLP(const TPoint& p) const {
    const double x = (p.X - vpOrg_.X) / ScaleX() + winOrg_.X;
    const double y = (p.Y - vpOrg_.Y) / ScaleY() + winOrg_.Y;
    return {
        static_cast<std::int32_t>(std::clamp(std::floor(x + 0.5), -2147483648.0, 2147483647.0)),
        static_cast<std::int32_t>(std::clamp(std::floor(y + 0.5), -2147483648.0, 2147483647.0))};
}

// ----------------------------------------------------------------- clipping

void TCanvas::SelectClipRect(const TRect& deviceRect) {
    clip_ = deviceRect;
    hasClip_ = true;
}
void TCanvas::ResetClip() {
    hasClip_ = false;
}
TRect TCanvas::GetClipRect() const {
    std::int64_t l, t, r, b;
    CanvasOps::DeviceClip(*this, l, t, r, b);
    if (r < l) r = l;
    if (b < t) b = t;
    const TPoint a = DPtoLP({static_cast<std::int32_t>(l), static_cast<std::int32_t>(t)});
    const TPoint z = DPtoLP({static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)});
    return {std::min(a.X, z.X), std::min(a.Y, z.Y), std::max(a.X, z.X), std::max(a.Y, z.Y)};
}

// ------------------------------------------------------------------- device

std::int32_t TCanvas::GetDeviceCaps(TDeviceCap index) const {
    return surface_->Caps(index);
}
std::int32_t TCanvas::DeviceWidth() const {
    return surface_->Width();
}
std::int32_t TCanvas::DeviceHeight() const {
    return surface_->Height();
}
bool TCanvas::IsRaster() const {
    return surface_->Image() != nullptr;
}

// ------------------------------------------------------------------- helpers

void CanvasOps::StrokeWide(const TCanvas& c, const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline = stroker.createStroke(path);
    std::vector<std::vector<DPoint>> contours;
    for (const QPolygonF& poly : outline.toSubpathPolygons()) {
        std::vector<DPoint> pts;
        pts.reserve(static_cast<std::size_t>(poly.size()));
        for (const QPointF& p : poly) pts.push_back({p.x(), p.y()});
        contours.push_back(std::move(pts));
    }
    detail::FillPolygon(Target(c), contours, true, PenFill(c));
}

QRect CanvasOps::ClipQRect(const TCanvas& c) {
    const auto lim = [](std::int32_t v) { return std::clamp(v, -(1 << 29), 1 << 29); };
    const int l = lim(c.clip_.Left), t = lim(c.clip_.Top);
    const int r = std::max(l, lim(c.clip_.Right)), b = std::max(t, lim(c.clip_.Bottom));
    return QRect(l, t, r - l, b - t);
}

QPainter* CanvasOps::VectorPainter(const TCanvas& c) {
    QPainter* p = c.surface_->Painter();
    if (!p) return nullptr;
    if (c.hasClip_ && c.surface_->ClipsNatively())
        p->setClipRect(ClipQRect(c), Qt::ReplaceClip);
    else
        p->setClipping(false);
    return p;
}

void CanvasOps::Touch(const TCanvas& c, QRectF r) {
    if (c.hasClip_) r &= QRectF(ClipQRect(c));
    if (r.width() > 0 && r.height() > 0) c.surface_->Touched(r);
}

bool CanvasOps::EmulatedClip(const TCanvas& c, QPainterPath& clip) {
    if (!c.hasClip_ || c.surface_->ClipsNatively()) return false;
    clip.addRect(QRectF(ClipQRect(c)));
    return true;
}

void CanvasOps::VectorShape(const TCanvas& c, QPainter& p, const QPainterPath& path, bool fill,
                            bool stroke) {
    const QPen pen = stroke ? VectorPen(c) : QPen(Qt::NoPen);
    const QBrush brush = fill ? VectorBrush(c) : QBrush(Qt::NoBrush);
    const double half = pen.style() == Qt::NoPen ? 0.0 : std::max(1.0, pen.widthF()) / 2;
    Touch(c, path.boundingRect().adjusted(-half, -half, half, half));
    QPainterPath clip;
    if (!EmulatedClip(c, clip)) {
        p.setPen(pen);
        p.setBrush(brush);
        p.drawPath(path);
        return;
    }
    if (brush.style() != Qt::NoBrush) p.fillPath(path.intersected(clip), brush);
    if (pen.style() != Qt::NoPen) {
        QPainterPathStroker stroker;
        stroker.setWidth(std::max(1.0, pen.widthF()));
        stroker.setCapStyle(pen.capStyle());
        stroker.setJoinStyle(pen.joinStyle());
        if (pen.style() == Qt::CustomDashLine) stroker.setDashPattern(pen.dashPattern());
        p.fillPath(stroker.createStroke(path).intersected(clip), pen.color());
    }
}

void CanvasOps::VectorFill(const TCanvas& c, QPainter& p, const QPainterPath& area,
                           const QBrush& brush) {
    Touch(c, area.boundingRect());
    QPainterPath clip;
    p.fillPath(EmulatedClip(c, clip) ? area.intersected(clip) : area, brush);
}

void CanvasOps::VectorImage(const TCanvas& c, QPainter& p, const QRectF& dst, const QImage& img,
                            const QRectF& src) {
    Touch(c, dst.normalized());
    QPainterPath clip;
    if (!EmulatedClip(c, clip)) {
        p.drawImage(dst, img, src);
        return;
    }
    // The visible part of the destination and the source part that maps to it.
    const QRectF d = dst.normalized(), vis = d & clip.boundingRect();
    if (vis.isEmpty() || d.isEmpty()) return;
    const double sx = src.width() / d.width(), sy = src.height() / d.height();
    const QRectF s(src.left() + (vis.left() - d.left()) * sx,
                   src.top() + (vis.top() - d.top()) * sy, vis.width() * sx, vis.height() * sy);
    p.drawImage(vis, img, s);
}

// Vector devices know no raster operations: the pen mode (xor, not, ...)
// and the brush-coloured gaps of opaque dashed lines only take effect on
// raster targets; a metafile or printer draws plain copies.
QPen CanvasOps::VectorPen(const TCanvas& c) {
    if (!PenVisible(c)) return QPen(Qt::NoPen);
    const std::int32_t w = DevPenWidth(c);
    QPen pen(detail::ToQColor(c.pen_.GetColor()));
    pen.setWidthF(w <= 1 ? 0.0 : static_cast<double>(w));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (w <= 1) {
        switch (c.pen_.GetStyle()) {
            case psDash:
                pen.setDashPattern({18, 6});
                break;
            case psDot:
                pen.setDashPattern({3, 3});
                break;
            case psDashDot:
                pen.setDashPattern({9, 6, 3, 6});
                break;
            case psDashDotDot:
                pen.setDashPattern({9, 3, 3, 3, 3, 3});
                break;
            default:
                break;
        }
    }
    return pen;
}

QBrush CanvasOps::VectorBrush(const TCanvas& c) {
    const QColor col = detail::ToQColor(c.brush_.GetColor());
    switch (c.brush_.GetStyle()) {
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
    return QBrush(col);
}

std::vector<DPoint> CanvasOps::ArcPoints(double l, double t, double r, double b, double x3,
                                         double y3, double x4, double y4, double inset) {
    const double cx = (l + r - inset) / 2, cy = (t + b - inset) / 2;
    const double a = std::max(0.0, (r - l - inset) / 2), bb = std::max(0.0, (b - t - inset) / 2);
    // The rays are taken from the box centre, angles counter-clockwise with y
    // pointing up, then turned into the ellipse's own parameter.
    const double bcx = (l + r) / 2, bcy = (t + b) / 2;
    const double th1 = std::atan2(-(y3 - bcy), x3 - bcx);
    const double th2 = std::atan2(-(y4 - bcy), x4 - bcx);
    const double t1 = std::atan2(a * std::sin(th1), bb * std::cos(th1));
    double t2 = std::atan2(a * std::sin(th2), bb * std::cos(th2));
    const double twoPi = 2 * std::numbers::pi;
    while (t2 <= t1) t2 += twoPi;
    while (t2 - t1 > twoPi) t2 -= twoPi;
    const double sweep = t2 - t1;
    // About one point per two pixels of arc, within sane limits.
    const double len = sweep * std::max(a, bb);
    const int n = static_cast<int>(std::clamp(len / 2, 8.0, 4096.0));
    std::vector<DPoint> pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double tt = t1 + sweep * i / n;
        pts.push_back({cx + a * std::cos(tt), cy - bb * std::sin(tt)});
    }
    return pts;
}

namespace {

QPainterPath PolyPath(const std::vector<DPoint>& pts, bool closed, double shift) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(pts[0].x + shift, pts[0].y + shift);
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x + shift, pts[i].y + shift);
    if (closed) path.closeSubpath();
    return path;
}

// Device points of logical points.
std::vector<DPoint> DevPoints(const TCanvas& c, const TPoint* p, std::size_t n) {
    std::vector<DPoint> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back({static_cast<double>(CanvasOps::PixX(c, p[i].X)),
                       static_cast<double>(CanvasOps::PixY(c, p[i].Y))});
    return out;
}

}  // namespace

// -------------------------------------------------------------------- lines

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    // Charts draw millions of short segments with a solid one-pixel pen on
    // unscaled bitmaps, nearly all wholly visible: those need no clipping
    // and go straight to the pixels.
    const TPenStyle style = pen_.GetStyle();
    if (mapMode_ == mmText && pen_.GetMode() == pmCopy && pen_.GetWidth() <= 1 &&
        (style == psSolid || style == psInsideFrame)) {
        const std::int64_t dx = static_cast<std::int64_t>(vpOrg_.X) - winOrg_.X;
        const std::int64_t dy = static_cast<std::int64_t>(vpOrg_.Y) - winOrg_.Y;
        if (CanvasOps::SolidLineInside(*this, from.X + dx, from.Y + dy, x + dx, y + dy)) {
            Changed();
            return;
        }
    }
    CanvasOps::LineToGeneral(*this, from, x, y);
}

[[gnu::noinline]] void CanvasOps::LineToGeneral(TCanvas& c, TPoint from, std::int32_t x,
                                                std::int32_t y) {
    if (!PenVisible(c)) return;
    // A thin pen on an unscaled bitmap goes straight to the pixel routine,
    // clipping as it walks.
    if (c.mapMode_ == mmText && c.pen_.GetWidth() <= 1) {
        if (QImage* img = c.surface_->Image()) {
            const std::int64_t dx = static_cast<std::int64_t>(c.vpOrg_.X) - c.winOrg_.X;
            const std::int64_t dy = static_cast<std::int64_t>(c.vpOrg_.Y) - c.winOrg_.Y;
            ThinRasterLine(c, *img, from.X + dx, from.Y + dy, x + dx, y + dy);
            c.Changed();
            return;
        }
    }
    const std::int64_t x0 = PixX(c, from.X), y0 = PixY(c, from.Y);
    const std::int64_t x1 = PixX(c, x), y1 = PixY(c, y);
    if (QPainter* p = VectorPainter(c)) {
        QPainterPath path(QPointF(x0 + 0.5, y0 + 0.5));
        path.lineTo(QPointF(x1 + 0.5, y1 + 0.5));
        VectorShape(c, *p, path, false, true);
    } else if (ThinPen(c)) {
        detail::DrawLine(Target(c), x0, y0, x1, y1, MakeLinePen(c), c.styleCounter_);
    } else {
        std::vector<DPoint> pts{{static_cast<double>(x0), static_cast<double>(y0)},
                                {static_cast<double>(x1), static_cast<double>(y1)}};
        StrokeWide(c, PolyPath(pts, false, 0.5), DevPenWidth(c));
    }
    c.Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Polyline(points.data(), points.size());
}

void TCanvas::Polyline(const TPoint* points, std::size_t count) {
    if (count < 2 || !CanvasOps::PenVisible(*this)) return;
    const auto pts = DevPoints(*this, points, count);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        CanvasOps::VectorShape(*this, *p, PolyPath(pts, false, 0.5), false, true);
    } else if (CanvasOps::ThinPen(*this)) {
        const auto t = CanvasOps::Target(*this);
        const auto pen = CanvasOps::MakeLinePen(*this);
        std::int32_t counter = 0;
        for (std::size_t i = 0; i + 1 < count; ++i)
            detail::DrawLine(t, static_cast<std::int64_t>(pts[i].x),
                             static_cast<std::int64_t>(pts[i].y),
                             static_cast<std::int64_t>(pts[i + 1].x),
                             static_cast<std::int64_t>(pts[i + 1].y), pen, counter);
    } else {
        CanvasOps::StrokeWide(*this, PolyPath(pts, false, 0.5), CanvasOps::DevPenWidth(*this));
    }
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Polygon(points.data(), points.size());
}

void TCanvas::Polygon(const TPoint* points, std::size_t count) {
    if (count == 0) return;
    const auto pts = DevPoints(*this, points, count);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        QPainterPath path = PolyPath(pts, true, 0.5);
        path.setFillRule(Qt::OddEvenFill);
        CanvasOps::VectorShape(*this, *p, path, true, true);
        Changed();
        return;
    }
    const auto t = CanvasOps::Target(*this);
    detail::FillPolygon(t, {pts}, false, CanvasOps::ShapeFill(*this));
    if (CanvasOps::PenVisible(*this)) {
        if (CanvasOps::ThinPen(*this)) {
            const auto pen = CanvasOps::MakeLinePen(*this);
            std::int32_t counter = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const DPoint a = pts[i], b = pts[(i + 1) % count];
                detail::DrawLine(t, static_cast<std::int64_t>(a.x), static_cast<std::int64_t>(a.y),
                                 static_cast<std::int64_t>(b.x), static_cast<std::int64_t>(b.y),
                                 pen, counter);
            }
            if (count == 1)
                detail::PlotPixel(t, static_cast<std::int64_t>(pts[0].x),
                                  static_cast<std::int64_t>(pts[0].y), pen.color, pen.mode);
        } else {
            CanvasOps::StrokeWide(*this, PolyPath(pts, true, 0.5), CanvasOps::DevPenWidth(*this));
        }
    }
    Changed();
}

// ------------------------------------------------------------------- shapes

namespace {
struct DevBox {
    std::int64_t l, t, r, b;
};
DevBox MapBox(const TCanvas& c, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
    std::int64_t l = CanvasOps::PixX(c, x1), r = CanvasOps::PixX(c, x2);
    std::int64_t t = CanvasOps::PixY(c, y1), b = CanvasOps::PixY(c, y2);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}
}  // namespace

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const DevBox d = MapBox(*this, x1, y1, x2, y2);
    if (d.r <= d.l || d.b <= d.t) return;
    const bool pen = CanvasOps::PenVisible(*this);
    const double w = CanvasOps::DevPenWidth(*this);
    // An inside-frame pen keeps a wide outline within the box.
    const double inset = (pen_.GetStyle() == psInsideFrame && w > 1) ? (w - 1) / 2 : 0.0;
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        QPainterPath path;
        path.addRect(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                            static_cast<double>(d.r - d.l - 1) - 2 * inset,
                            static_cast<double>(d.b - d.t - 1) - 2 * inset));
        CanvasOps::VectorShape(*this, *p, path, true, true);
        Changed();
        return;
    }
    const auto t = CanvasOps::Target(*this);
    const auto fill = CanvasOps::ShapeFill(*this);
    if (!pen) {
        detail::FillBox(t, d.l, d.t, d.r, d.b, fill);
    } else if (w <= 1) {
        detail::FillBox(t, d.l + 1, d.t + 1, d.r - 1, d.b - 1, fill);
        const auto lp = CanvasOps::MakeLinePen(*this);
        if (d.r - d.l == 1 || d.b - d.t == 1) {
            // A one-pixel-thin rectangle: every pixel exactly once, so that
            // an XOR outline drawn twice restores the picture.
            std::int32_t counter = 0;
            if (d.r - d.l == 1)
                detail::DrawLine(t, d.l, d.t, d.l, d.b, lp, counter);
            else
                detail::DrawLine(t, d.l, d.t, d.r, d.t, lp, counter);
        } else {
            std::int32_t counter = 0;
            detail::DrawLine(t, d.l, d.t, d.r - 1, d.t, lp, counter);
            detail::DrawLine(t, d.r - 1, d.t, d.r - 1, d.b - 1, lp, counter);
            detail::DrawLine(t, d.r - 1, d.b - 1, d.l, d.b - 1, lp, counter);
            detail::DrawLine(t, d.l, d.b - 1, d.l, d.t, lp, counter);
        }
    } else {
        detail::FillBox(t, d.l, d.t, d.r, d.b, fill);
        QPainterPath path;
        path.addRect(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                            static_cast<double>(d.r - d.l - 1) - 2 * inset,
                            static_cast<double>(d.b - d.t - 1) - 2 * inset));
        CanvasOps::StrokeWide(*this, path, w);
    }
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    const DevBox d = MapBox(*this, r.Left, r.Top, r.Right, r.Bottom);
    if (d.r <= d.l || d.b <= d.t || brush_.GetStyle() == bsClear) return;
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        QPainterPath area;
        area.addRect(QRectF(static_cast<double>(d.l), static_cast<double>(d.t),
                            static_cast<double>(d.r - d.l), static_cast<double>(d.b - d.t)));
        CanvasOps::VectorFill(*this, *p, area, CanvasOps::VectorBrush(*this));
    } else {
        // A fill is a plain copy of the brush whatever the pen mode.
        detail::FillStyle f{detail::ToPixel(brush_.GetColor()), brush_.GetStyle(), pmCopy};
        detail::FillBox(CanvasOps::Target(*this), d.l, d.t, d.r, d.b, f);
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    const DevBox d = MapBox(*this, r.Left, r.Top, r.Right, r.Bottom);
    // The frame is drawn in the brush: a clear brush draws nothing.
    if (d.r <= d.l || d.b <= d.t || brush_.GetStyle() == bsClear) return;
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        // The one-pixel frame as an area: the box less its inside.
        QPainterPath area;
        area.setFillRule(Qt::OddEvenFill);
        const double w = static_cast<double>(d.r - d.l), h = static_cast<double>(d.b - d.t);
        area.addRect(QRectF(static_cast<double>(d.l), static_cast<double>(d.t), w, h));
        if (w > 2 && h > 2)
            area.addRect(
                QRectF(static_cast<double>(d.l) + 1, static_cast<double>(d.t) + 1, w - 2, h - 2));
        CanvasOps::VectorFill(*this, *p, area, detail::ToQColor(brush_.GetColor()));
    } else {
        const auto t = CanvasOps::Target(*this);
        detail::FillStyle f{detail::ToPixel(brush_.GetColor()), bsSolid, pmCopy};
        detail::FillBox(t, d.l, d.t, d.r, d.t + 1, f);
        detail::FillBox(t, d.l, d.b - 1, d.r, d.b, f);
        detail::FillBox(t, d.l, d.t + 1, d.l + 1, d.b - 1, f);
        detail::FillBox(t, d.r - 1, d.t + 1, d.r, d.b - 1, f);
    }
    Changed();
}

void TCanvas::InvertRect(const TRect& r) {
    const DevBox d = MapBox(*this, r.Left, r.Top, r.Right, r.Bottom);
    if (CanvasOps::VectorPainter(*this) || d.r <= d.l || d.b <= d.t) return;
    detail::FillBox(CanvasOps::Target(*this), d.l, d.t, d.r, d.b, {0, bsSolid, pmNot});
    Changed();
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const DevBox d = MapBox(*this, x1, y1, x2, y2);
    if (d.r <= d.l || d.b <= d.t) return;
    const bool pen = CanvasOps::PenVisible(*this);
    const double w = CanvasOps::DevPenWidth(*this);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        QPainterPath path;
        path.addEllipse(QRectF(d.l + 0.5, d.t + 0.5, static_cast<double>(d.r - d.l - 1),
                               static_cast<double>(d.b - d.t - 1)));
        CanvasOps::VectorShape(*this, *p, path, true, true);
        Changed();
        return;
    }
    const auto t = CanvasOps::Target(*this);
    const auto fill = CanvasOps::ShapeFill(*this);
    const detail::EllipseRows rows{d.l, d.t, d.r, d.b};
    const std::int64_t y0 = std::max(d.t, t.clipT), y1e = std::min(d.b, t.clipB);
    if (!pen || w > 1) {
        for (std::int64_t y = y0; y < y1e; ++y) {
            std::int64_t l, r;
            if (rows.Row(y, l, r)) detail::FillSpan(t, y, l, r, fill);
        }
        if (pen) {
            QPainterPath path;
            const double inset = pen_.GetStyle() == psInsideFrame ? (w - 1) / 2 : 0.0;
            path.addEllipse(QRectF(d.l + 0.5 + inset, d.t + 0.5 + inset,
                                   static_cast<double>(d.r - d.l - 1) - 2 * inset,
                                   static_cast<double>(d.b - d.t - 1) - 2 * inset));
            CanvasOps::StrokeWide(*this, path, w);
        }
        Changed();
        return;
    }
    // One-pixel outline: the pixels of the filled ellipse that touch the
    // outside (4-neighbourhood); the rest is the inside, in the brush.
    const auto lp = CanvasOps::MakeLinePen(*this);
    for (std::int64_t y = y0; y < y1e; ++y) {
        std::int64_t l, r;
        if (!rows.Row(y, l, r)) continue;
        std::int64_t ul, ur, dl, dr;
        const bool up = rows.Row(y - 1, ul, ur), dn = rows.Row(y + 1, dl, dr);
        std::int64_t il = l + 1, ir = r - 1;  // inside span
        if (!up || !dn) {
            il = 1;
            ir = 0;
        } else {
            il = std::max({il, ul, dl});
            ir = std::min({ir, ur, dr});
        }
        const std::int64_t xl = std::max(l, t.clipL), xr = std::min(r, t.clipR - 1);
        if (il > ir) {
            for (std::int64_t x = xl; x <= xr; ++x) detail::PlotPixel(t, x, y, lp.color, lp.mode);
        } else {
            for (std::int64_t x = xl; x <= std::min(il - 1, xr); ++x)
                detail::PlotPixel(t, x, y, lp.color, lp.mode);
            detail::FillSpan(t, y, il, ir, fill);
            for (std::int64_t x = std::max(ir + 1, xl); x <= xr; ++x)
                detail::PlotPixel(t, x, y, lp.color, lp.mode);
        }
    }
    Changed();
}

void TCanvas::Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    if (!CanvasOps::PenVisible(*this)) return;
    const DevBox d = MapBox(*this, x1, y1, x2, y2);
    if (d.r <= d.l || d.b <= d.t) return;
    const auto pts = CanvasOps::ArcPoints(
        static_cast<double>(d.l), static_cast<double>(d.t), static_cast<double>(d.r),
        static_cast<double>(d.b), CanvasOps::DevX(*this, x3), CanvasOps::DevY(*this, y3),
        CanvasOps::DevX(*this, x4), CanvasOps::DevY(*this, y4), 1.0);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        CanvasOps::VectorShape(*this, *p, PolyPath(pts, false, 0.5), false, true);
    } else if (CanvasOps::ThinPen(*this)) {
        const auto t = CanvasOps::Target(*this);
        const auto lp = CanvasOps::MakeLinePen(*this);
        std::int32_t counter = 0;
        std::int64_t px = CanvasOps::Round(pts[0].x), py = CanvasOps::Round(pts[0].y);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const std::int64_t nx = CanvasOps::Round(pts[i].x), ny = CanvasOps::Round(pts[i].y);
            if (nx == px && ny == py) continue;
            detail::DrawLine(t, px, py, nx, ny, lp, counter);
            px = nx;
            py = ny;
        }
    } else {
        CanvasOps::StrokeWide(*this, PolyPath(pts, false, 0.5), CanvasOps::DevPenWidth(*this));
    }
    Changed();
}

void TCanvas::Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    const DevBox d = MapBox(*this, x1, y1, x2, y2);
    if (d.r <= d.l || d.b <= d.t) return;
    const double X3 = CanvasOps::DevX(*this, x3), Y3 = CanvasOps::DevY(*this, y3);
    const double X4 = CanvasOps::DevX(*this, x4), Y4 = CanvasOps::DevY(*this, y4);
    const double l = static_cast<double>(d.l), tp = static_cast<double>(d.t);
    const double r = static_cast<double>(d.r), b = static_cast<double>(d.b);
    auto fillPts = CanvasOps::ArcPoints(l, tp, r, b, X3, Y3, X4, Y4, 0.0);
    fillPts.push_back({(l + r) / 2, (tp + b) / 2});
    auto linePts = CanvasOps::ArcPoints(l, tp, r, b, X3, Y3, X4, Y4, 1.0);
    linePts.push_back({(l + r - 1) / 2, (tp + b - 1) / 2});
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        CanvasOps::VectorShape(*this, *p, PolyPath(linePts, true, 0.5), true, true);
        Changed();
        return;
    }
    const auto t = CanvasOps::Target(*this);
    detail::FillPolygon(t, {fillPts}, false, CanvasOps::ShapeFill(*this));
    if (CanvasOps::PenVisible(*this)) {
        if (CanvasOps::ThinPen(*this)) {
            const auto lp = CanvasOps::MakeLinePen(*this);
            std::int32_t counter = 0;
            std::vector<std::pair<std::int64_t, std::int64_t>> px;
            for (const DPoint& p : linePts) {
                const std::pair<std::int64_t, std::int64_t> q{CanvasOps::Round(p.x),
                                                              CanvasOps::Round(p.y)};
                if (px.empty() || px.back() != q) px.push_back(q);
            }
            if (px.size() > 1 && px.front() == px.back()) px.pop_back();
            for (std::size_t i = 0; i < px.size(); ++i) {
                const auto a = px[i], z = px[(i + 1) % px.size()];
                detail::DrawLine(t, a.first, a.second, z.first, z.second, lp, counter);
            }
        } else {
            CanvasOps::StrokeWide(*this, PolyPath(linePts, true, 0.5),
                                  CanvasOps::DevPenWidth(*this));
        }
    }
    Changed();
}

// ------------------------------------------------------------------- pixels

bool TCanvas::DirectPixels(TPixelAccess& out) {
    if (mapMode_ != mmText || winOrg_.X != vpOrg_.X || winOrg_.Y != vpOrg_.Y) return false;
    const auto t = CanvasOps::Target(*this);
    if (!t.bits) return false;
    out.Bits = t.bits;
    out.Stride = t.stride;
    const auto lim = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
    };
    out.ClipL = lim(t.clipL);
    out.ClipT = lim(t.clipT);
    out.ClipR = std::max(out.ClipL, lim(t.clipR));
    out.ClipB = std::max(out.ClipT, lim(t.clipB));
    return true;
}

std::uint32_t TCanvas::PixelValue(TColor color) {
    return detail::ToPixel(color);
}

TColor TCanvas::GetPixel(std::int32_t x, std::int32_t y) const {
    const auto t = CanvasOps::Target(*this);
    const std::int64_t px = CanvasOps::PixX(*this, x), py = CanvasOps::PixY(*this, y);
    if (!t.bits || px < t.clipL || px >= t.clipR || py < t.clipT || py >= t.clipB) return -1;
    return detail::FromPixel(t.Row(py)[px]);
}

void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    const std::int64_t px = CanvasOps::PixX(*this, x), py = CanvasOps::PixY(*this, y);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        QPainterPath area;
        area.addRect(QRectF(static_cast<double>(px), static_cast<double>(py), 1, 1));
        CanvasOps::VectorFill(*this, *p, area, detail::ToQColor(color));
    } else {
        detail::PlotPixel(CanvasOps::Target(*this), px, py, detail::ToPixel(color), pmCopy);
    }
    Changed();
}

}  // namespace kro::platform
