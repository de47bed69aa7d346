// Helpers shared by the canvas' source files: mapping, targets and pens.
#pragma once

#include <QPainterPath>
#include <QPen>
#include <cmath>
#include <vector>

#include "Raster.h"
#include "Surface.h"
#include "kro/platform/Canvas.h"

namespace kro::platform {

struct CanvasOps {
    static constexpr double kFar = 4.0e15;  // beyond any device, inside int64

    static std::int64_t Round(double v) {
        if (!(v == v)) return 0;
        return static_cast<std::int64_t>(std::floor(std::clamp(v, -kFar, kFar) + 0.5));
    }
    static double DevX(const TCanvas& c, double x) { return c.MapX(x); }
    static double DevY(const TCanvas& c, double y) { return c.MapY(y); }
    static std::int64_t PixX(const TCanvas& c, double x) { return Round(c.MapX(x)); }
    static std::int64_t PixY(const TCanvas& c, double y) { return Round(c.MapY(y)); }
    // Integer coordinates in the unscaled mode map by a shift, exactly what
    // the rounding above gives, without the floating-point round trip that
    // dominates short lines.
    static std::int64_t PixX(const TCanvas& c, std::int32_t x) {
        if (c.mapMode_ == mmText) return static_cast<std::int64_t>(x) - c.winOrg_.X + c.vpOrg_.X;
        return Round(c.MapX(x));
    }
    static std::int64_t PixY(const TCanvas& c, std::int32_t y) {
        if (c.mapMode_ == mmText) return static_cast<std::int64_t>(y) - c.winOrg_.Y + c.vpOrg_.Y;
        return Round(c.MapY(y));
    }
    static double Scale(const TCanvas& c) {
        return std::min(std::fabs(c.ScaleX()), std::fabs(c.ScaleY()));
    }

    // The writable device rectangle: the target clipped by the clip region.
    static void DeviceClip(const TCanvas& c, std::int64_t& l, std::int64_t& t, std::int64_t& r,
                           std::int64_t& b) {
        l = 0;
        t = 0;
        r = c.surface_->Width();
        b = c.surface_->Height();
        if (c.hasClip_) {
            l = std::max<std::int64_t>(l, c.clip_.Left);
            t = std::max<std::int64_t>(t, c.clip_.Top);
            r = std::min<std::int64_t>(r, c.clip_.Right);
            b = std::min<std::int64_t>(b, c.clip_.Bottom);
        }
    }
    static detail::RasterTarget Target(const TCanvas& c) {
        detail::RasterTarget t;
        QImage* img = c.surface_->Image();
        if (!img || img->isNull()) return t;
        t.bits = reinterpret_cast<std::uint32_t*>(img->bits());
        t.stride = img->bytesPerLine() / 4;
        DeviceClip(c, t.clipL, t.clipT, t.clipR, t.clipB);
        return t;
    }
    static std::int32_t DevPenWidth(const TCanvas& c) {
        if (c.mapMode_ == mmText) return std::max(1, c.pen_.GetWidth());
        const double w = c.pen_.GetWidth() * Scale(c);
        return std::max(1, static_cast<std::int32_t>(std::lround(w)));
    }
    static bool PenVisible(const TCanvas& c) { return c.pen_.GetStyle() != psClear; }
    static bool ThinPen(const TCanvas& c) { return DevPenWidth(c) == 1; }

    // A one-pixel line in device pixels on a raster image, with the pen's
    // style carried on by the canvas' style counter.
    static void ThinRasterLine(TCanvas& c, QImage& img, std::int64_t x0, std::int64_t y0,
                               std::int64_t x1, std::int64_t y1) {
        detail::RasterTarget t;
        t.clipR = img.width();
        t.clipB = img.height();
        if (c.hasClip_) {
            t.clipL = std::max<std::int64_t>(0, c.clip_.Left);
            t.clipT = std::max<std::int64_t>(0, c.clip_.Top);
            t.clipR = std::min<std::int64_t>(t.clipR, c.clip_.Right);
            t.clipB = std::min<std::int64_t>(t.clipB, c.clip_.Bottom);
        }
        detail::LinePen pen;
        pen.color = detail::ToPixel(c.pen_.GetColor());
        pen.mode = c.pen_.GetMode();
        const TPenStyle style = c.pen_.GetStyle();
        pen.style = style == psInsideFrame ? psSolid : style;
        if (pen.style != psSolid) {
            pen.opaqueGaps = c.brush_.GetStyle() == bsSolid;
            pen.gapColor = detail::ToPixel(c.brush_.GetColor());
        }
        // An empty clip or image still advances the style counter.
        if (!t.Empty()) {
            t.bits = reinterpret_cast<std::uint32_t*>(img.bits());
            t.stride = img.bytesPerLine() / 4;
        }
        detail::DrawLine(t, x0, y0, x1, y1, pen, c.styleCounter_);
    }

    // The common case of a solid one-pixel copy pen with both ends of the
    // segment (device pixels) inside the image and the clip: written
    // straight, without clipping. False (nothing drawn) otherwise.
    static bool SolidLineInside(TCanvas& c, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                std::int64_t y1) {
        const detail::Surface::PixelView* v = c.surface_->Pixels();
        if (!v) return false;
        std::int64_t l = 0, t = 0, r = v->width, b = v->height;
        if (c.hasClip_) {
            l = std::max<std::int64_t>(l, c.clip_.Left);
            t = std::max<std::int64_t>(t, c.clip_.Top);
            r = std::min<std::int64_t>(r, c.clip_.Right);
            b = std::min<std::int64_t>(b, c.clip_.Bottom);
        }
        if (x0 < l || x0 >= r || x1 < l || x1 >= r || y0 < t || y0 >= b || y1 < t || y1 >= b)
            return false;
        const std::uint32_t px = detail::ToPixel(c.pen_.GetColor());
        detail::WalkInside(v->bits + y0 * v->stride + x0, v->stride, x1 - x0, y1 - y0,
                           [px](std::uint32_t* p, std::int64_t) { *p = px; });
        return true;
    }
    // Everything else LineTo draws (kept out of line so that the common
    // case above stays small).
    static void LineToGeneral(TCanvas& c, TPoint from, std::int32_t x, std::int32_t y);

    static detail::LinePen MakeLinePen(const TCanvas& c) {
        detail::LinePen p;
        p.color = detail::ToPixel(c.pen_.GetColor());
        p.mode = c.pen_.GetMode();
        p.style = c.pen_.GetStyle() == psInsideFrame ? psSolid : c.pen_.GetStyle();
        p.opaqueGaps = c.brush_.GetStyle() == bsSolid;
        p.gapColor = detail::ToPixel(c.brush_.GetColor());
        return p;
    }
    // Fill in the brush through the pen's raster mode, as shapes are filled.
    static detail::FillStyle ShapeFill(const TCanvas& c) {
        return {detail::ToPixel(c.brush_.GetColor()), c.brush_.GetStyle(), c.pen_.GetMode()};
    }
    // Fill in a solid colour through the pen mode (wide pen strokes).
    static detail::FillStyle PenFill(const TCanvas& c) {
        return {detail::ToPixel(c.pen_.GetColor()), bsSolid, c.pen_.GetMode()};
    }

    // A wide pen: the stroke of the path (device coordinates) filled with
    // the non-zero rule, round caps and joins.
    static void StrokeWide(const TCanvas& c, const QPainterPath& path, double width);

    // The painter of a vector target (metafile, printer) with the canvas'
    // clip applied, or null on raster targets. Every vector drawing call
    // goes through it so that the clip holds there as on bitmaps.
    static QPainter* VectorPainter(const TCanvas& c);
    // Reports what a vector call covers (within the clip) to the surface.
    static void Touch(const TCanvas& c, QRectF r);
    // The canvas' clip in device pixels (bounded for Qt's int geometry).
    static QRect ClipQRect(const TCanvas& c);
    // True (with the clip as a path) when the canvas clips but its vector
    // device cannot: the drawing calls below then cut their geometry.
    static bool EmulatedClip(const TCanvas& c, QPainterPath& clip);
    // A shape on a vector target: the inside in the brush when fill, the
    // outline in the pen when stroke.
    static void VectorShape(const TCanvas& c, QPainter& p, const QPainterPath& path, bool fill,
                            bool stroke);
    // An area in a brush, the pen left out (FillRect, pixels, frames).
    static void VectorFill(const TCanvas& c, QPainter& p, const QPainterPath& area,
                           const QBrush& brush);
    // Part src of an image into the device rectangle dst.
    static void VectorImage(const TCanvas& c, QPainter& p, const QRectF& dst, const QImage& img,
                            const QRectF& src);

    // Vector targets: a Qt pen and brush for the current tools.
    static QPen VectorPen(const TCanvas& c);
    static QBrush VectorBrush(const TCanvas& c);

    // Points along the ellipse in the device box [l, r) x [t, b) from the
    // ray through (x3, y3) counter-clockwise to the ray through (x4, y4).
    // inset 1 gives the pixel-centre ellipse that outlines use, 0 the box
    // geometry that fills use.
    static std::vector<detail::DPoint> ArcPoints(double l, double t, double r, double b, double x3,
                                                 double y3, double x4, double y4, double inset);
};

}  // namespace kro::platform
