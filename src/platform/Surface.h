// The target behind a canvas: a raster image (bitmaps, front buffers) or a
// vector painter (metafile, printer). Internal to the platform library.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kro/platform/Graphics.h"

namespace kro::platform::detail {

class Surface {
public:
    virtual ~Surface() = default;
    // Raster targets give their image; kro's own pixel routines write it.
    // Not virtual: every line segment asks for it.
    QImage* Image() const { return image_; }
    // The image's pixels ready for writing, or null without a (non-empty)
    // image. Asked per line segment, so the size and stride are kept while
    // the image's storage stays the same: bits() detaches a shared image as
    // any write must, and the storage's serial number tells a new image from
    // an old one that happens to get the same address.
    struct PixelView {
        std::uint32_t* bits = nullptr;
        std::int64_t stride = 0, width = 0, height = 0;
        qint64 serial = 0;
    };
    const PixelView* Pixels() {
        if (!image_) return nullptr;
        uchar* const bits = image_->bits();
        if (!bits) return nullptr;
        const qint64 serial = image_->cacheKey() >> 32;
        if (reinterpret_cast<std::uint32_t*>(bits) != view_.bits || serial != view_.serial) {
            view_.bits = reinterpret_cast<std::uint32_t*>(bits);
            view_.serial = serial;
            view_.stride = image_->bytesPerLine() / 4;
            view_.width = image_->width();
            view_.height = image_->height();
        }
        return &view_;
    }
    // Vector targets give their active painter (null when not painting).
    virtual QPainter* Painter() { return nullptr; }
    // False when the painter's device ignores clipping (Qt's SVG generator
    // writes no clip paths); the canvas then clips the geometry itself.
    virtual bool ClipsNatively() const { return true; }
    // Told the device rectangle of every vector drawing call (a picture
    // without a frame takes the bounds of its drawing).
    virtual void Touched(const QRectF&) {}
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual std::int32_t DpiX() const { return 96; }
    virtual std::int32_t DpiY() const { return 96; }
    virtual std::int32_t Caps(std::int32_t index) const;

    // Font resolved for drawing at a device scale, cached because the
    // controls measure text constantly.
    const QFont& ResolveFont(const TFont& font, double scale);

protected:
    QImage* image_ = nullptr;  // set by raster surfaces
    PixelView view_;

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
};

// A raster surface over an image that someone else owns (a bitmap's).
class ImageSurface : public Surface {
public:
    explicit ImageSurface(QImage* image) { image_ = image; }
    std::int32_t Width() const override { return image_->width(); }
    std::int32_t Height() const override { return image_->height(); }
    void Rebind(QImage* image) { image_ = image; }
};

// Creates the process' GUI application on first need (fonts need one). When
// no display is available, Qt's offscreen platform is used.
void EnsureGuiApplication();
// Set by the window host so that the application it needs (with widgets) is
// the one created.
extern void (*gApplicationFactory)();

// Windows-1252 bytes <-> Qt strings.
QString FromAnsi(const std::string& s);
std::string ToAnsi(const QString& s);

// 0x00BBGGRR (system colours resolved) -> opaque 0xFFRRGGBB and back.
inline std::uint32_t ToPixel(TColor c) {
    const TColor rgb = c >= 0 && c <= 0xFFFFFF ? c : ColorToRGB(c);  // plain colours inline
    return 0xFF000000u | (static_cast<std::uint32_t>(rgb & 0xFF) << 16) |
           (static_cast<std::uint32_t>(rgb) & 0xFF00u) |
           ((static_cast<std::uint32_t>(rgb) >> 16) & 0xFF);
}
inline TColor FromPixel(std::uint32_t p) {
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}
inline QColor ToQColor(TColor c) {
    return QColor::fromRgb(ToPixel(c));
}

}  // namespace kro::platform::detail
