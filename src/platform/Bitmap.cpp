// TBitmap: an opaque 32-bit image with its canvas, BMP and PNG files.
#include "kro/platform/Bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "BitmapData.h"
#include "RasterDevice.h"
#include "Surface.h"
#include "kro/runtime/CaseFold.h"

namespace kro::platform {

using detail::BitmapData;

namespace {

// Holds a picture as an opaque premultiplied 32-bit QImage in a BitmapData, with a TCanvas whose
// raster device points at that image. Loading reads a file whole, picks BMP or PNG by extension,
// checks the header sizes against MaxSide and MaxPixels before Qt decodes, then flattens any alpha
// onto white. SetSize, Assign and LoadFromBuffer each replace the QImage and must call
// PictureReplaced right after, so the canvas drops the pointers it keeps into the old pixels.
// Width and height are stored apart from the image, so a bitmap can keep a size with one side
// zero.
void CheckSize(std::int64_t w, std::int64_t h) {
    // Sides and area are compared in 64 bits, so w * h cannot overflow; an oversized request
    // throws and is never clamped.
    if (w > TBitmap::MaxSide || h > TBitmap::MaxSide || w * h > TBitmap::MaxPixels)
        throw EOutOfResources("Bitmap too large: " + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels");
}

QImage NewImage(std::int32_t w, std::int32_t h) {
    // A zero or negative side gives a null image, which is the empty bitmap, and skips the size
    // check.
    if (w <= 0 || h <= 0) return {};
    CheckSize(w, h);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        throw EOutOfResources("Not enough memory for a bitmap of " + std::to_string(w) + " x " +
                              std::to_string(h) + " pixels");
    // New pixels start opaque white.
    img.fill(0xFFFFFFFFu);
    return img;
}

// Pictures with transparency are flattened onto white: every kro raster
// routine works on opaque pixels.
QImage Opaque(const QImage& in) {
    QImage img = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Without alpha, the converted image is already opaque and is returned as is.
    if (!in.hasAlphaChannel()) return img;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const std::uint32_t p = row[x];
            // Premultiplied channels already hold c * a / 255, so adding 255 - a composites over
            // white: a = 128 and red 50 give 50 + 127 = 177; the min keeps rounding from passing
            // 255.
            const std::uint32_t a = p >> 24, ia = 255 - a;
            const std::uint32_t r = ((p >> 16) & 0xFF) + ia, g = ((p >> 8) & 0xFF) + ia,
                                b = (p & 0xFF) + ia;
            row[x] = 0xFF000000u | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                     std::min(b, 255u);
        }
    }
    return img;
}

std::string FormatOf(const std::string& fileName) {
    const auto dot = fileName.find_last_of('.');
    const auto slash = fileName.find_last_of("/\\");
    // The dot must come after the last separator, so "dir.d/file" has no extension while "a.PNG"
    // gives PNG; any other extension gives an empty string, which callers treat as an unknown
    // format.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    const std::string ext = AsciiLowerCase(fileName.substr(dot + 1));
    if (ext == "bmp" || ext == "dib") return "BMP";
    if (ext == "png") return "PNG";
    return "";
}

[[noreturn]] void Fail(const std::string& what, const std::string& name,
                       const std::string& reason) {
    throw EInvalidGraphic(what + " \"" + name + "\": " + reason);
}

std::uint32_t Le32(const unsigned char* p) {
    // Reads a little-endian 32-bit value; only the top byte is cast first, since shifting an int
    // byte by 24 could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A BMP header check before the decoder sees the data: the decoder must
// never be asked to allocate what the header claims for an absurd size.
void CheckBmpHeader(const unsigned char* d, std::size_t n, const std::string& name) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') Fail("Cannot load picture", name, "not a BMP file");
    // Bytes 10 and 14 hold the pixel data offset and the DIB header size, and the header size
    // picks the layout of the fields read below.
    const std::uint32_t offset = Le32(d + 10), dib = Le32(d + 14);
    std::int64_t w, h;
    // The 12-byte core header stores 16-bit unsigned sides, while larger headers store signed
    // 32-bit sides.
    if (dib == 12) {
        w = d[18] | (d[19] << 8);
        h = d[20] | (d[21] << 8);
    } else if (dib >= 40 && n >= 26) {
        w = static_cast<std::int32_t>(Le32(d + 18));
        h = static_cast<std::int32_t>(Le32(d + 22));
    } else {
        Fail("Cannot load picture", name, "unsupported BMP header");
    }
    // A negative height marks a top-down picture, so only its magnitude counts for size.
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0) Fail("Cannot load picture", name, "invalid BMP size");
    if (w > TBitmap::MaxSide || h > TBitmap::MaxSide || w * h > TBitmap::MaxPixels)
        Fail("Cannot load picture", name,
             "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    if (offset >= n) Fail("Cannot load picture", name, "truncated BMP data");
    // Uncompressed pixels must all be there: a decoder would otherwise make
    // up the missing rows (from memory it never wrote, for the old 12-byte
    // core header).
    std::uint32_t bpp = 0, compression = 0;
    if (dib == 12) {
        bpp = d[24] | (d[25] << 8);
    } else if (n >= 34) {
        bpp = d[28] | (d[29] << 8);
        compression = Le32(d + 30);
    }
    if ((compression == 0 || compression == 3) && bpp > 0 && bpp <= 32) {
        // Rows pad to 4 bytes: w = 3 at 24 bpp gives (72 + 31) / 32 * 4 = 12 bytes a row.
        const std::int64_t row = (w * bpp + 31) / 32 * 4;
        if (static_cast<std::int64_t>(offset) + row * h > static_cast<std::int64_t>(n))
            Fail("Cannot load picture", name, "truncated BMP data");
    }
    // Run-length data (RLE8, RLE4) can claim a picture far larger than it
    // describes: escapes skip the rest of a row, 255 rows at a time, or the
    // whole rest of the picture, and the decoder still builds every pixel. Up
    // to 16 M pixels (64 MB) we take any claim. Beyond that the data must be
    // large enough to spell out every row the way encoders write them: a run
    // of at most 255 pixels per 2 bytes and an end-of-line per row. A 1 KB
    // file then never claims 32767 x 4096, while a fully encoded picture of
    // that size always passes.
    if (compression == 1 || compression == 2) {
        constexpr std::int64_t kAnyClaim = std::int64_t{1} << 24;
        const std::int64_t data = static_cast<std::int64_t>(n) - offset;
        // Example: 32767 x 4096 exceeds 16 M pixels, so it needs at least 4096 * (2 * 129 + 2) =
        // 1064960 bytes of data after the offset.
        if (w * h > kAnyClaim && data < h * (2 * ((w + 254) / 255) + 2))
            Fail("Cannot load picture", name,
                 "compressed BMP data too short for its size (" + std::to_string(w) + " x " +
                     std::to_string(h) + ")");
    }
}

QImage Decode(const void* data, std::size_t size, const std::string& format,
              const std::string& name) {
    // Called before any Qt image class is used.
    detail::EnsureGuiApplication();
    const auto* d = static_cast<const unsigned char*>(data);
    if (format == "BMP") {
        CheckBmpHeader(d, size, name);
    } else if (format == "PNG") {
        static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (size < 8 || std::memcmp(d, sig, 8) != 0)
            Fail("Cannot load picture", name, "not a PNG file");
    } else {
        Fail("Cannot load picture", name, "unknown picture format");
    }
    // Larger inputs are refused before they are wrapped in a QByteArray.
    if (size > static_cast<std::size_t>(INT32_MAX))
        Fail("Cannot load picture", name, "file too large");
    // fromRawData wraps the caller's bytes without copying, so data must stay valid while reading,
    // which holds within this call.
    QByteArray bytes =
        QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == "BMP" ? "bmp" : "png");
    // Qt's allocation limit is in megabytes: MaxPixels at 4 bytes each, converted from bytes to
    // MB.
    QImageReader::setAllocationLimit(static_cast<int>(TBitmap::MaxPixels * 4 / (1024 * 1024)));
    // size() reads only the header, so an oversized PNG is refused before any pixel buffer is
    // allocated.
    const QSize sz = reader.size();
    if (sz.isValid() && (sz.width() > TBitmap::MaxSide || sz.height() > TBitmap::MaxSide ||
                         static_cast<std::int64_t>(sz.width()) * sz.height() > TBitmap::MaxPixels))
        Fail("Cannot load picture", name,
             "picture too large (" + std::to_string(sz.width()) + " x " +
                 std::to_string(sz.height()) + ")");
    QImage img;
    if (!reader.read(&img) || img.isNull())
        Fail("Cannot load picture", name,
             "the data is not a valid " + format + " image (" + reader.errorString().toStdString() +
                 ")");
    // Every decoded picture leaves in the opaque premultiplied format the rest of the bitmap
    // expects.
    return Opaque(img);
}

}  // namespace

// Rebind gives each bitmap its own canvas bound to data_->image; data_ lives on the heap, so the
// image address stays fixed for the bitmap's life.
TBitmap::TBitmap() : data_(std::make_unique<BitmapData>()) {
    Rebind();
}

TBitmap::TBitmap(std::int32_t width, std::int32_t height) : TBitmap() {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

// Delegating to the default constructor first gives the copy its own data and canvas, so Assign
// then copies only pixels and size.
TBitmap::TBitmap(const TBitmap& other) : TBitmap() {
    Assign(other);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) Assign(other);
    return *this;
}

namespace {
// The canvas writes the picture through pointers it keeps between calls:
// every replacement of the picture must tell it.
void PictureReplaced(TBitmap& b) {
    // The cast relies on the surface being the RasterDevice that Rebind created.
    static_cast<detail::RasterDevice&>(b.Canvas().GetSurface()).ImageReplaced();
}
}  // namespace

void TBitmap::Rebind() {
    // The device keeps the address of data_->image, so a picture replaced at that address is seen
    // by the canvas once ImageReplaced runs.
    canvas_ = std::make_unique<TCanvas>(std::make_unique<detail::RasterDevice>(&data_->image));
}

std::int32_t TBitmap::GetWidth() const {
    return data_->width;
}
std::int32_t TBitmap::GetHeight() const {
    return data_->height;
}
void TBitmap::SetWidth(std::int32_t w) {
    SetSize(w, GetHeight());
}
void TBitmap::SetHeight(std::int32_t h) {
    SetSize(GetWidth(), h);
}

void TBitmap::SetSize(std::int32_t w, std::int32_t h) {
    // Negative sizes count as 0.
    w = std::max(w, 0);
    h = std::max(h, 0);
    // An unchanged size returns without touching the image, so drawn pixels and canvas pointers
    // stay.
    if (w == GetWidth() && h == GetHeight()) return;
    CheckSize(w, h);  // each side, even while the other is still 0
    QImage next = NewImage(w, h);
    const QImage& old = data_->image;
    // Keeps the overlapping top-left block: resizing 10 x 10 to 5 x 20 copies 5 pixels from each
    // of 10 rows, and rows 10 to 19 stay white.
    if (!next.isNull() && !old.isNull()) {
        const int cw = std::min(w, old.width()), ch = std::min(h, old.height());
        for (int y = 0; y < ch; ++y)
            std::memcpy(next.scanLine(y), old.constScanLine(y), static_cast<std::size_t>(cw) * 4);
    }
    // The image is replaced first, then the canvas is told, then the size is stored; if NewImage
    // throws, the bitmap is unchanged.
    data_->image = std::move(next);
    PictureReplaced(*this);
    // The size is stored even when the image is null: SetWidth(100) on an empty bitmap keeps 100 x
    // 0, and a later SetHeight(50) gives 100 x 50.
    data_->width = w;
    data_->height = h;
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    // copy() makes a deep copy, so the image stays unshared while the canvas writes it in place.
    data_->image = other.data_->image.copy();
    PictureReplaced(*this);
    data_->width = other.data_->width;
    data_->height = other.data_->height;
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    const std::string format = FormatOf(fileName);
    if (format.empty()) Fail("Cannot load picture", fileName, "unknown picture format");
    std::ifstream in(fileName, std::ios::binary);
    if (!in) Fail("Cannot load picture", fileName, "the file cannot be opened");
    std::ostringstream ss;
    // The whole file is read into memory, and decoding works on that buffer.
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    LoadFromBuffer(bytes.data(), bytes.size(), format, fileName);
}

void TBitmap::LoadFromBuffer(const void* data, std::size_t size, const std::string& format,
                             const std::string& name) {
    // Decode throws before the assignment, so a failed load leaves the old picture and size in
    // place.
    data_->image = Decode(data, size, format, name);
    PictureReplaced(*this);
    data_->width = data_->image.width();
    data_->height = data_->image.height();
}

std::string TBitmap::SaveToBuffer(const std::string& format) const {
    detail::EnsureGuiApplication();
    if (data_->image.isNull()) throw EInvalidGraphic("Cannot save an empty bitmap");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool ok;
    if (format == "BMP") {
        // BMP is written as 24-bit RGB and PNG as RGB32, so neither file carries an alpha channel.
        ok = data_->image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    } else if (format == "PNG") {
        ok = data_->image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    } else {
        throw EInvalidGraphic("Unknown picture format \"" + format + "\"");
    }
    if (!ok) throw EInvalidGraphic("Cannot encode the bitmap as " + format);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    const std::string format = FormatOf(fileName);
    if (format.empty()) Fail("Cannot save picture", fileName, "unknown picture format");
    // Both checks and the encoding come before the stream opens, so a failing save leaves an
    // existing file untruncated.
    if (data_->image.isNull()) Fail("Cannot save picture", fileName, "the bitmap is empty");
    const std::string bytes = SaveToBuffer(format);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) Fail("Cannot save picture", fileName, "the file cannot be created");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("Cannot save picture", fileName, "write error");
}

TColor TBitmap::GetPixel(std::int32_t x, std::int32_t y) const {
    const QImage& img = data_->image;
    // Out-of-range coordinates, including any on an empty bitmap, read as -1 rather than throwing.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return -1;
    return detail::FromPixel(reinterpret_cast<const std::uint32_t*>(img.constScanLine(y))[x]);
}

void TBitmap::SetPixel(std::int32_t x, std::int32_t y, TColor c) {
    QImage& img = data_->image;
    // Writes outside the image are ignored; no PictureReplaced is needed, since the image itself
    // is kept.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    reinterpret_cast<std::uint32_t*>(img.scanLine(y))[x] = detail::ToPixel(c);
}

const std::uint32_t* TBitmap::ScanLine(std::int32_t y) const {
    const QImage& img = data_->image;
    // Rows outside the image, and every row of an empty bitmap, give nullptr.
    if (y < 0 || y >= img.height()) return nullptr;
    return reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
}

void TBitmap::DrawOn(TCanvas& canvas, const TRect& dst) const {
    const QImage& img = data_->image;
    if (img.isNull()) return;
    // Stretches the whole image into dst through the target canvas's surface and current state.
    canvas.GetSurface().DrawImage(canvas.State(), dst.Left, dst.Top, dst.Right, dst.Bottom, img, 0,
                                  0, img.width(), img.height());
}

}  // namespace kro::platform
