// The raster device: a canvas over an opaque 32-bit image (a bitmap's, a
// control's front buffer) that writes every operation with kro's own pixel
// rules. Internal to the platform library.
#pragma once

#include "Surface.h"

namespace kro::platform::detail {

class RasterDevice : public Surface {
public:
    // A device over an image that someone else owns. The image is written in
    // place through pointers kept between calls, so it must never be shared
    // with another QImage (copies of it are deep) and its owner says so when
    // it replaces, resizes or reloads it (ImageReplaced).
    explicit RasterDevice(QImage* image) : image_(image) {}
    void Rebind(QImage* image) {
        image_ = image;
        ImageReplaced();
    }
    void ImageReplaced() { ForgetFastLine(); }

    QImage* Image() const override { return image_; }
    std::int32_t Width() const override { return image_->width(); }
    std::int32_t Height() const override { return image_->height(); }

    // The picture cut by the canvas' clip (empty without a picture).
    raster::Target Target(const CanvasState& s) const;
    raster::Target WritableTarget(const CanvasState& s) override { return Target(s); }

    void Line(CanvasState& s, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) override;
    void Polyline(CanvasState& s, const std::vector<DPoint>& pts) override;
    void Polygon(CanvasState& s, const std::vector<DPoint>& pts) override;
    void Rectangle(CanvasState& s, const DevBox& d) override;
    void FillRect(CanvasState& s, const DevBox& d) override;
    void FrameRect(CanvasState& s, const DevBox& d) override;
    void InvertRect(CanvasState& s, const DevBox& d) override;
    void Ellipse(CanvasState& s, const DevBox& d) override;
    void Arc(CanvasState& s, const DevBox& d, DPoint from, DPoint to) override;
    void Pie(CanvasState& s, const DevBox& d, DPoint from, DPoint to) override;
    TColor GetPixel(const CanvasState& s, std::int64_t x, std::int64_t y) const override;
    void SetPixel(CanvasState& s, std::int64_t x, std::int64_t y, TColor color) override;
    void Text(CanvasState& s, std::int64_t x, std::int64_t y, const std::string& text,
              const DevBox* clip, const DevBox* background) override;
    void DrawImage(CanvasState& s, std::int64_t dl, std::int64_t dt, std::int64_t dr,
                   std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st,
                   std::int64_t sr, std::int64_t sb) override;
    void DrawSvg(CanvasState& s, QSvgRenderer& svg, const QRectF& target) override;

private:
    // A wide pen: the stroke of the path filled with the non-zero rule,
    // round caps and joins.
    void StrokeWide(const CanvasState& s, const QPainterPath& path, double width);

    QImage* image_;
};

}  // namespace kro::platform::detail
