// An off-screen picture with its own canvas. Every control paints in layers
// into bitmaps first and copies them with Draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kro/platform/Canvas.h"

namespace kro::platform {

namespace detail {
struct BitmapData;
}

class TBitmap : public TGraphic {
public:
    // The largest picture a bitmap accepts: each side and the whole area.
    // Larger sizes are refused with EOutOfResources before any allocation.
    static constexpr std::int32_t MaxSide = 32767;
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 27;  // 512 MiB of pixels

    TBitmap();
    TBitmap(std::int32_t width, std::int32_t height);
    ~TBitmap() override;
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    void SetWidth(std::int32_t w);
    void SetHeight(std::int32_t h);
    // Keeps the overlapping part of the picture; new pixels are white.
    // Negative sizes count as 0.
    void SetSize(std::int32_t w, std::int32_t h);

    TCanvas& Canvas() { return *canvas_; }
    const TCanvas& Canvas() const { return *canvas_; }

    // Copies picture and size (not the canvas' tools).
    void Assign(const TBitmap& other);

    // By extension: .bmp or .png (any case). A BMP with a negative height
    // stores its rows top-down and loads with its first stored row on top.
    // Errors raise EInvalidGraphic naming the file; a failed load leaves
    // the bitmap unchanged.
    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) const override;
    // format is "BMP" or "PNG"; name is used in error messages.
    void LoadFromBuffer(const void* data, std::size_t size, const std::string& format,
                        const std::string& name = "buffer");
    std::string SaveToBuffer(const std::string& format) const;

    // Direct pixel access (0x00BBGGRR), -1 outside.
    TColor GetPixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, TColor c);
    // Pixel row y as 32-bit 0xAARRGGBB values (for fast readers); null outside.
    const std::uint32_t* ScanLine(std::int32_t y) const;

    detail::BitmapData& Data() const { return *data_; }

protected:
    void DrawOn(TCanvas& canvas, const TRect& dst) const override;

private:
    void Rebind();
    std::unique_ptr<detail::BitmapData> data_;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace kro::platform
