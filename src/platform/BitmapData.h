// The storage behind a TBitmap. Internal to the platform library.
#pragma once

#include <QImage>

#include "kro/platform/Bitmap.h"

namespace kro::platform::detail {

struct BitmapData {
    // Always Format_ARGB32_Premultiplied and opaque, or null when empty.
    QImage image;
    // The size as set: Width then Height on an empty bitmap passes through
    // a 0 side (null image) without losing the other.
    std::int32_t width = 0, height = 0;
};

// Copies src (a rectangle of an opaque image, width/height negative to
// mirror) into the device rectangle dst of a raster target through a copy
// mode, stretching by nearest pixel.
struct RasterTarget;
void Blit(const RasterTarget& t, std::int64_t dl, std::int64_t dt, std::int64_t dr, std::int64_t db,
          const QImage& src, std::int64_t sl, std::int64_t st, std::int64_t sr, std::int64_t sb,
          TCopyMode mode, std::uint32_t brush);

}  // namespace kro::platform::detail
