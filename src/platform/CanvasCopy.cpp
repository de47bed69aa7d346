// TCanvas block copies: Draw, StretchDraw and CopyRect map their rectangles
// and leave the pixels to the device (exact for every copy mode on raster
// targets).
#include <algorithm>

#include "Surface.h"
#include "kro/platform/Canvas.h"

namespace kro::platform {

// Maps block-copy rectangles from logical to device coordinates, hands the pixels to the graphic's
// DrawOn or the surface's DrawImage, then calls Changed(). Draw sizes its rectangle by the
// graphic's own width and height, while StretchDraw and CopyRect use the rectangles given.
void TCanvas::Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    const std::int64_t l = PixX(x), t = PixY(y);
    // The far edge is x plus the graphic's width, taken as logical units: in text mode, x = 10 and
    // width 30 give 10 to 40.
    const std::int64_t r = PixX(static_cast<double>(x) + graphic.GetWidth());
    const std::int64_t b = PixY(static_cast<double>(y) + graphic.GetHeight());
    auto clampI = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    graphic.DrawOn(*this, {clampI(l), clampI(t), clampI(r), clampI(b)});
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    const TPoint a = LPtoDP({r.Left, r.Top}), z = LPtoDP({r.Right, r.Bottom});
    graphic.DrawOn(*this, {a.X, a.Y, z.X, z.Y});
    Changed();
}

void TCanvas::CopyRect(const TRect& dst, const TCanvas& source, const TRect& src) {
    const QImage* simg = source.surface_->Image();
    // Only a source with a non-null image is copied; src maps through the source canvas's own
    // origins and scale.
    if (!simg || simg->isNull()) return;
    surface_->DrawImage(st_, PixX(dst.Left), PixY(dst.Top), PixX(dst.Right), PixY(dst.Bottom),
                        *simg, source.PixX(src.Left), source.PixY(src.Top), source.PixX(src.Right),
                        source.PixY(src.Bottom));
    Changed();
}

}  // namespace kro::platform
