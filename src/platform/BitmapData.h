// The storage behind a TBitmap. Internal to the platform library.
#pragma once

#include <QImage>

#include "kro/platform/Bitmap.h"

namespace kro::platform::detail {

struct BitmapData {
    // Always Format_ARGB32_Premultiplied and opaque, or null when empty.
    // Never shared with another QImage (copies are deep): the canvas writes
    // it in place.
    QImage image;
    // The size as set: Width then Height on an empty bitmap passes through
    // a 0 side (null image) without losing the other.
    std::int32_t width = 0, height = 0;
};

}  // namespace kro::platform::detail
