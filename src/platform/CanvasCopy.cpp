// Block copies: Draw, StretchDraw and CopyRect, written by kro's own routine
// on raster targets so that every copy mode is exact.
#include <algorithm>
#include <cstring>
#include <vector>

#include "BitmapData.h"
#include "CanvasOps.h"
#include "kro/platform/Canvas.h"

namespace kro::platform {

namespace detail {

void Blit(const RasterTarget& t, std::int64_t dl, std::int64_t dt, std::int64_t dr, std::int64_t db,
          const QImage& src, std::int64_t sl, std::int64_t st, std::int64_t sr, std::int64_t sb,
          TCopyMode mode, std::uint32_t brush) {
    if (t.Empty() || src.isNull()) return;
    bool mirrorX = false, mirrorY = false;
    if (dr < dl) {
        std::swap(dl, dr);
        mirrorX = !mirrorX;
    }
    if (db < dt) {
        std::swap(dt, db);
        mirrorY = !mirrorY;
    }
    if (sr < sl) {
        std::swap(sl, sr);
        mirrorX = !mirrorX;
    }
    if (sb < st) {
        std::swap(st, sb);
        mirrorY = !mirrorY;
    }
    const std::int64_t dw = dr - dl, dh = db - dt, sw = sr - sl, sh = sb - st;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const std::int64_t x0 = std::max(dl, t.clipL), x1 = std::min(dr, t.clipR);
    const std::int64_t y0 = std::max(dt, t.clipT), y1 = std::min(db, t.clipB);
    if (x0 >= x1 || y0 >= y1) return;
    // Source column and row of every visible destination pixel (nearest).
    auto srcIndex = [](std::int64_t d, std::int64_t dStart, std::int64_t dLen, std::int64_t sStart,
                       std::int64_t sLen, bool mirror) {
        __extension__ typedef __int128 i128;
        const auto k =
            static_cast<std::int64_t>((i128(2) * (d - dStart) + 1) * sLen / (i128(2) * dLen));
        return mirror ? sStart + sLen - 1 - k : sStart + k;
    };
    std::vector<std::int64_t> cols(static_cast<std::size_t>(x1 - x0));
    for (std::int64_t x = x0; x < x1; ++x)
        cols[static_cast<std::size_t>(x - x0)] = srcIndex(x, dl, dw, sl, sw, mirrorX);
    const std::int64_t srcW = src.width(), srcH = src.height();
    const bool straight = !mirrorX && dw == sw;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t sy = srcIndex(y, dt, dh, st, sh, mirrorY);
        if (sy < 0 || sy >= srcH) continue;
        const auto* srow =
            reinterpret_cast<const std::uint32_t*>(src.constScanLine(static_cast<int>(sy)));
        std::uint32_t* drow = t.Row(y);
        if (straight && mode == cmSrcCopy && cols.front() >= 0 && cols.back() < srcW) {
            std::memmove(drow + x0, srow + cols.front(), static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int64_t sx = cols[static_cast<std::size_t>(x - x0)];
            if (sx < 0 || sx >= srcW) continue;
            drow[x] =
                mode == cmSrcCopy ? (srow[sx] | 0xFF000000u) : Rop3(mode, srow[sx], drow[x], brush);
        }
    }
}

}  // namespace detail

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    const std::int64_t l = CanvasOps::PixX(*this, x), t = CanvasOps::PixY(*this, y);
    const std::int64_t r = CanvasOps::PixX(*this, static_cast<double>(x) + graphic.GetWidth());
    const std::int64_t b = CanvasOps::PixY(*this, static_cast<double>(y) + graphic.GetHeight());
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
    QImage* simg = source.surface_->Image();
    if (!simg || simg->isNull()) return;
    const std::int64_t dl = CanvasOps::PixX(*this, dst.Left),
                       dr = CanvasOps::PixX(*this, dst.Right);
    const std::int64_t dt = CanvasOps::PixY(*this, dst.Top),
                       db = CanvasOps::PixY(*this, dst.Bottom);
    const std::int64_t sl = CanvasOps::PixX(source, src.Left),
                       sr = CanvasOps::PixX(source, src.Right);
    const std::int64_t st = CanvasOps::PixY(source, src.Top),
                       sb = CanvasOps::PixY(source, src.Bottom);
    if (QPainter* p = CanvasOps::VectorPainter(*this)) {
        const QRect srect(static_cast<int>(std::min(sl, sr)), static_cast<int>(std::min(st, sb)),
                          static_cast<int>(std::abs(sr - sl)), static_cast<int>(std::abs(sb - st)));
        CanvasOps::VectorImage(*this, *p,
                               QRectF(static_cast<double>(dl), static_cast<double>(dt),
                                      static_cast<double>(dr - dl), static_cast<double>(db - dt)),
                               *simg, srect);
        Changed();
        return;
    }
    const auto t = CanvasOps::Target(*this);
    if (simg == surface_->Image()) {
        // Copy within one picture: read from a snapshot so overlapping
        // rectangles do not smear.
        const QImage snapshot = simg->copy();
        detail::Blit(t, dl, dt, dr, db, snapshot, sl, st, sr, sb, copyMode_,
                     detail::ToPixel(brush_.GetColor()));
    } else {
        detail::Blit(t, dl, dt, dr, db, *simg, sl, st, sr, sb, copyMode_,
                     detail::ToPixel(brush_.GetColor()));
    }
    Changed();
}

}  // namespace kro::platform
