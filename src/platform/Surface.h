// The device behind a canvas. The canvas maps every operation's geometry
// into device units and hands it here; each kind of target draws it its own
// way: the raster device (RasterDevice.h) with kro's pixel rules into an
// image, the vector device (VectorDevice.h) through a QPainter of a metafile
// or printer. Internal to the platform library.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Raster.h"
#include "kro/platform/Canvas.h"
#include "kro/platform/Graphics.h"

class QSvgRenderer;

namespace kro::platform::detail {

// A box in device pixels, right and bottom exclusive, ordered.
struct DevBox {
    std::int64_t l, t, r, b;
    bool Empty() const { return r <= l || b <= t; }
};

class Surface {
public:
    virtual ~Surface() = default;

    // ---- what the target is
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual std::int32_t DpiX() const { return 96; }
    virtual std::int32_t DpiY() const { return 96; }
    virtual std::int32_t Caps(std::int32_t index) const;
    // The image of a raster target, null on vector targets.
    virtual QImage* Image() const { return nullptr; }

    // ---- drawing, in device units, geometry already mapped by the canvas
    // One-pixel or wide line without its end pixel; the dash position
    // carries on in the state.
    virtual void Line(CanvasState& s, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1) = 0;
    virtual void Polyline(CanvasState& s, const std::vector<DPoint>& pts) = 0;
    virtual void Polygon(CanvasState& s, const std::vector<DPoint>& pts) = 0;
    virtual void Rectangle(CanvasState& s, const DevBox& d) = 0;
    virtual void FillRect(CanvasState& s, const DevBox& d) = 0;
    virtual void FrameRect(CanvasState& s, const DevBox& d) = 0;
    virtual void InvertRect(CanvasState& s, const DevBox& d) = 0;
    virtual void Ellipse(CanvasState& s, const DevBox& d) = 0;
    // The arc of the ellipse in d from the ray through `from` counter-
    // clockwise to the ray through `to`; Pie closes and fills it.
    virtual void Arc(CanvasState& s, const DevBox& d, DPoint from, DPoint to) = 0;
    virtual void Pie(CanvasState& s, const DevBox& d, DPoint from, DPoint to) = 0;
    virtual TColor GetPixel(const CanvasState& s, std::int64_t x, std::int64_t y) const = 0;
    virtual void SetPixel(CanvasState& s, std::int64_t x, std::int64_t y, TColor color) = 0;
    // Text with its cell's top-left at (x, y), clipped to `clip` when given
    // (and to the canvas' clip), on an opaque `background` when given.
    virtual void Text(CanvasState& s, std::int64_t x, std::int64_t y, const std::string& text,
                      const DevBox* clip, const DevBox* background) = 0;
    // Part (sl, st)-(sr, sb) of an opaque image into (dl, dt)-(dr, db)
    // through the copy mode, by nearest pixel; a reversed side mirrors.
    virtual void DrawImage(CanvasState& s, std::int64_t dl, std::int64_t dt, std::int64_t dr,
                           std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st,
                           std::int64_t sr, std::int64_t sb) = 0;
    // A scalable picture rendered into the device rectangle `target`.
    virtual void DrawSvg(CanvasState& s, QSvgRenderer& svg, const QRectF& target) = 0;
    // Direct writing into a raster picture (invalid elsewhere).
    virtual raster::Target WritableTarget(const CanvasState&) { return {}; }

    // The canvas' shortcut for thin lines, which the device resets whenever
    // its picture is replaced.
    void BindFastLine(FastLine* f) { fast_ = f; }

    // Font resolved for drawing at a device scale, cached because the
    // controls measure text constantly.
    const QFont& ResolveFont(const TFont& font, double scale);

protected:
    void ForgetFastLine() {
        if (fast_) fast_->ready = false;
    }

private:
    struct FontKey {
        std::string name;
        std::int32_t height;
        std::uint8_t style;
        std::uint8_t pitch;
        double scale;
        bool operator==(const FontKey&) const = default;
    };
    std::optional<FontKey> fontKey_;
    QFont font_;
    FastLine* fast_ = nullptr;
};

// The width of the state's pen in device pixels (at least 1).
inline std::int32_t DevPenWidth(const CanvasState& s) {
    const double w = s.pen.GetWidth() * s.scale;
    return std::max(1, static_cast<std::int32_t>(std::lround(w)));
}

// Creates the process' GUI application on first need (fonts need one). When
// no display is available, Qt's offscreen platform is used.
void EnsureGuiApplication();
// Set by the window host so that the application it needs (with widgets) is
// the one created.
extern void (*gApplicationFactory)();

// Windows-1252 bytes <-> Qt strings.
QString FromAnsi(const std::string& s);
std::string ToAnsi(const QString& s);

using raster::FromPixel;
using raster::ToPixel;
inline QColor ToQColor(TColor c) {
    return QColor::fromRgb(ToPixel(c));
}

// A device coordinate rounded to its pixel (halves up), bounded far beyond
// any device but well inside 64 bits; NaN gives 0.
inline constexpr double kFarPixels = 4.0e15;
inline std::int64_t RoundPixel(double v) {
    if (!(v == v)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(v, -kFarPixels, kFarPixels) + 0.5));
}

// The path through device points, each moved by shift (0.5 puts a pixel's
// corner on its centre).
QPainterPath PolyPath(const std::vector<DPoint>& pts, bool closed, double shift);

// Points along the ellipse in the device box [l, r) x [t, b) from the ray
// through `from` counter-clockwise to the ray through `to`. inset 1 gives
// the pixel-centre ellipse that outlines use, 0 the box geometry that fills
// use.
std::vector<DPoint> ArcPoints(const DevBox& d, DPoint from, DPoint to, double inset);

}  // namespace kro::platform::detail
