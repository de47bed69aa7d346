// The vector device: a canvas over a QPainter of a metafile or the printer,
// drawing every operation through Qt in device units. Vector devices know no
// raster operations: pen modes (xor, not ...) and the brush-coloured gaps of
// opaque dashed lines take effect on raster targets only; here they draw
// plain copies. Internal to the platform library.
#pragma once

#include <QPainterPath>

#include "Surface.h"

namespace kro::platform::detail {

class VectorDevice : public Surface {
public:
    // The active painter (null when not painting: nothing is drawn then).
    virtual QPainter* Painter() = 0;
    // False when the painter's device ignores clipping (Qt's SVG generator
    // writes no clip paths): the drawing calls then cut their geometry.
    virtual bool ClipsNatively() const { return true; }
    // Told the device rectangle of every drawing call (a picture without a
    // frame takes the bounds of its drawing).
    virtual void Touched(const QRectF&) {}

    void Line(CanvasState& s, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) override;
    void Polyline(CanvasState& s, const std::vector<DPoint>& pts) override;
    void Polygon(CanvasState& s, const std::vector<DPoint>& pts) override;
    void Rectangle(CanvasState& s, const DevBox& d) override;
    void FillRect(CanvasState& s, const DevBox& d) override;
    void FrameRect(CanvasState& s, const DevBox& d) override;
    void InvertRect(CanvasState&, const DevBox&) override {}  // no raster operations here
    void Ellipse(CanvasState& s, const DevBox& d) override;
    void Arc(CanvasState& s, const DevBox& d, DPoint from, DPoint to) override;
    void Pie(CanvasState& s, const DevBox& d, DPoint from, DPoint to) override;
    TColor GetPixel(const CanvasState&, std::int64_t, std::int64_t) const override { return -1; }
    void SetPixel(CanvasState& s, std::int64_t x, std::int64_t y, TColor color) override;
    void Text(CanvasState& s, std::int64_t x, std::int64_t y, const std::string& text,
              const DevBox* clip, const DevBox* background) override;
    void DrawImage(CanvasState& s, std::int64_t dl, std::int64_t dt, std::int64_t dr,
                   std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st,
                   std::int64_t sr, std::int64_t sb) override;
    void DrawSvg(CanvasState& s, QSvgRenderer& svg, const QRectF& target) override;

private:
    // The painter with the canvas' clip applied, or null when not painting.
    QPainter* Begin(const CanvasState& s);
    // Reports what a call covers (within the clip).
    void Touch(const CanvasState& s, QRectF r);
    // True (with the clip as a path) when the canvas clips but the device
    // cannot.
    bool EmulatedClip(const CanvasState& s, QPainterPath& clip) const;
    // A shape: the inside in the brush when fill, the outline in the pen
    // when stroke.
    void Shape(const CanvasState& s, QPainter& p, const QPainterPath& path, bool fill, bool stroke);
    // An area in a brush, the pen left out.
    void Fill(const CanvasState& s, QPainter& p, const QPainterPath& area, const QBrush& brush);
};

}  // namespace kro::platform::detail
