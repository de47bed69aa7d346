// Bitmap sizes, assignment, BMP and PNG round trips, and refusal of bad or
// hostile files with clear errors.
#include <gtest/gtest.h>

#include <fstream>

#include "kro/platform/Bitmap.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;
using kro::test::Filled;
using kro::test::SamePixels;
using kro::test::TempDir;

namespace {

TBitmap Sample() {
    TBitmap b = Filled(13, 7, clWhite);  // odd width: BMP rows need padding
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Rectangle(1, 1, 9, 6);
    b.SetPixel(12, 6, 0x123456);
    b.SetPixel(0, 0, clNavy);
    return b;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A 24-bit BMP of the given size with the given pixel data; a negative
// height stores the rows top-down.
std::string Bmp24(std::int32_t w, std::int32_t h, const std::string& data) {
    const auto size = static_cast<std::uint32_t>(data.size());
    std::string s = "BM" + Le32(54 + size) + Le32(0) + Le32(54) + Le32(40) +
                    Le32(static_cast<std::uint32_t>(w)) + Le32(static_cast<std::uint32_t>(h));
    s += std::string("\x01\x00\x18\x00", 4) + Le32(0) + Le32(size) + Le32(2835) + Le32(2835) +
         Le32(0) + Le32(0);
    return s + data;
}

// A BMP header claiming the given size, with little or no pixel data.
std::string BmpHeader(std::int32_t w, std::int32_t h, std::uint32_t dataBytes) {
    return Bmp24(w, h, std::string(dataBytes, '\x7f'));
}

// The same with the old 12-byte core header (24 bits per pixel).
std::string CoreBmp(std::uint16_t w, std::uint16_t h, std::uint32_t dataBytes) {
    const auto le16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    return "BM" + Le32(26 + dataBytes) + Le32(0) + Le32(26) + Le32(12) + le16(w) + le16(h) +
           le16(1) + le16(24) + std::string(dataBytes, '\x7f');
}

// An 8-bit run-length BMP with a grey ramp palette and the given data.
std::string Rle8Bmp(std::int32_t w, std::int32_t h, const std::string& data) {
    std::string pal;
    for (int i = 0; i < 256; ++i) pal += Le32(static_cast<std::uint32_t>(i * 0x010101));
    const std::uint32_t off = 14 + 40 + 1024;
    const auto size = static_cast<std::uint32_t>(data.size());
    return "BM" + Le32(off + size) + Le32(0) + Le32(off) + Le32(40) +
           Le32(static_cast<std::uint32_t>(w)) + Le32(static_cast<std::uint32_t>(h)) +
           std::string("\x01\x00\x08\x00", 4) + Le32(1) + Le32(size) + Le32(2835) + Le32(2835) +
           Le32(256) + Le32(0) + pal + data;
}

std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const EInvalidGraphic& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(BitmapSize, ResizeKeepsPictureAndFillsWhite) {
    TBitmap b = Filled(4, 3, clRed);
    b.SetSize(6, 2);
    EXPECT_EQ(b.GetWidth(), 6);
    EXPECT_EQ(b.GetHeight(), 2);
    EXPECT_EQ(b.GetPixel(3, 1), clRed);
    EXPECT_EQ(b.GetPixel(4, 1), clWhite);
    EXPECT_EQ(b.GetPixel(0, 2), -1);
    b.SetSize(-3, 5);
    EXPECT_TRUE(b.Empty());
    b.Canvas().Rectangle(0, 0, 5, 5);  // drawing on an empty bitmap is harmless
    EXPECT_EQ(b.Canvas().GetPixel(0, 0), -1);

    EXPECT_THROW_MSG(b.SetSize(100000, 10), EOutOfResources,
                     "Bitmap too large: 100000 x 10 pixels");
    EXPECT_THROW_MSG(b.SetSize(30000, 30000), EOutOfResources,
                     "Bitmap too large: 30000 x 30000 pixels");
    EXPECT_TRUE(b.Empty());  // a refused size changes nothing
}

TEST(BitmapSize, WidthAndHeightSetOneAfterTheOther) {
    for (const bool widthFirst : {true, false}) {
        SCOPED_TRACE(widthFirst);
        TBitmap b;
        if (widthFirst) {
            b.SetWidth(100);
            EXPECT_EQ(b.GetWidth(), 100);
            EXPECT_TRUE(b.Empty());
            b.SetHeight(50);
        } else {
            b.SetHeight(50);
            b.SetWidth(100);
        }
        EXPECT_EQ(b.GetWidth(), 100);
        EXPECT_EQ(b.GetHeight(), 50);
        EXPECT_EQ(b.GetPixel(99, 49), clWhite);
    }
    TBitmap c;
    // Checked while the height is 0.
    EXPECT_THROW_MSG(c.SetWidth(100000), EOutOfResources, "Bitmap too large: 100000 x 0 pixels");
    EXPECT_EQ(c.GetWidth(), 0);
}

TEST(BitmapSize, AssignAndCopyAreIndependent) {
    TBitmap a = Sample();
    TBitmap b;
    b.Assign(a);
    EXPECT_TRUE(SamePixels(a, b));
    b.SetPixel(2, 2, clBlack);
    EXPECT_EQ(a.GetPixel(2, 2), clRed);
    TBitmap c(a);
    c.Canvas().FillRect({0, 0, 13, 7});
    EXPECT_EQ(a.GetPixel(2, 2), clRed);
}

TEST(BitmapFiles, BmpAndPngRoundTrip) {
    TempDir dir;
    const TBitmap a = Sample();
    for (const char* name : {"pic.bmp", "pic.PNG", "pic.Bmp"}) {
        SCOPED_TRACE(name);
        a.SaveToFile(dir.File(name));
        TBitmap b;
        b.LoadFromFile(dir.File(name));
        EXPECT_TRUE(SamePixels(a, b));
    }
    // A saved BMP is a plain 24-bit file that other programs read.
    std::ifstream in(dir.File("pic.bmp"), std::ios::binary);
    char head[30];
    in.read(head, 30);
    EXPECT_EQ(std::string(head, 2), "BM");
    EXPECT_EQ(static_cast<int>(head[28]), 24);
}

// Rows are stored bottom-up unless the height is negative: then the first
// stored row is the top one, as many programs write them.
TEST(BitmapFiles, BmpRowsBottomUpOrTopDownByTheSignOfTheHeight) {
    TempDir dir;
    // Two rows of two pixels in blue-green-red order, each padded to 8 bytes.
    const std::string rows = std::string("\x00\x00\xFF\x00\xFF\x00\0\0", 8) +  // red, lime
                             std::string("\xFF\x00\x00\xFF\xFF\xFF\0\0", 8);   // blue, white
    struct Case {
        std::int32_t height;
        TColor topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {{-2, clRed, clLime, clBlue, clWhite}, {2, clBlue, clWhite, clRed, clLime}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const std::string path = dir.File("rows.bmp");
        WriteFile(path, Bmp24(2, c.height, rows));
        TBitmap b;
        b.LoadFromFile(path);
        ASSERT_EQ(b.GetWidth(), 2);
        ASSERT_EQ(b.GetHeight(), 2);
        EXPECT_EQ(b.GetPixel(0, 0), c.topLeft);
        EXPECT_EQ(b.GetPixel(1, 0), c.topRight);
        EXPECT_EQ(b.GetPixel(0, 1), c.bottomLeft);
        EXPECT_EQ(b.GetPixel(1, 1), c.bottomRight);
    }
}

TEST(BitmapFiles, BadFilesRaiseClearErrorsNamingTheFile) {
    TempDir dir;
    TBitmap b = Sample();
    const std::string gif = dir.File("pic.gif");
    EXPECT_THROW_MSG(b.SaveToFile(gif), EInvalidGraphic,
                     "Cannot save picture \"" + gif + "\": unknown picture format");
    const std::string missing = dir.File("missing.bmp");
    EXPECT_THROW_MSG(b.LoadFromFile(missing), EInvalidGraphic,
                     "Cannot load picture \"" + missing + "\": the file cannot be opened");

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.bmp", "", "not a BMP file"},
        {"text.bmp", "hello, this is not a picture at all", "not a BMP file"},
        {"png-as-bmp.bmp", "\x89PNG\r\n\x1a\n", "not a BMP file"},
        {"huge.bmp", BmpHeader(1000000, 1000000, 16), "picture too large (1000000 x 1000000)"},
        {"wide.bmp", BmpHeader(40000, 2, 16), "picture too large (40000 x 2)"},
        {"zero.bmp", BmpHeader(0, 5, 16), "invalid BMP size"},
        {"nodata.bmp", BmpHeader(4, 4, 0), "truncated BMP data"},
        {"top-down-cut.bmp", BmpHeader(2, -2, 8), "truncated BMP data"},  // one row of two
        {"core.bmp", CoreBmp(64, 64, 12 * 64 * 3), "truncated BMP data"},
        // Two bytes of run-length data (end of bitmap) for 128 M pixels.
        {"rle-bomb.bmp", Rle8Bmp(32767, 4096, std::string("\0\1", 2)),
         "compressed BMP data too short for its size (32767 x 4096)"},
        // Only end-of-lines: every row there, every pixel skipped.
        {"rle-blank.bmp", Rle8Bmp(32767, 4096, std::string(2 * 4096, '\0')),
         "compressed BMP data too short for its size (32767 x 4096)"},
        {"text.png", "not a png", "not a PNG file"},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.File(k.name);
        WriteFile(path, k.bytes);
        const std::string err = ErrorOf([&] { b.LoadFromFile(path); });
        EXPECT_EQ(err.rfind("Cannot load picture \"" + path + "\": " + k.reason, 0), 0u) << err;
        EXPECT_EQ(b.GetWidth(), 13);  // a failed load leaves the bitmap as it was
    }
    // Run-length files as encoders write them still load: every row in runs
    // of up to 255 pixels and an end-of-line, the last with end-of-bitmap.
    std::string rows;
    for (int y = 0; y < 300; ++y) {
        const char index = static_cast<char>(y == 0 ? 0x10 : 0x80);
        rows += std::string{'\xFF', index, '\x2D', index} + std::string(2, '\0');
    }
    rows.back() = '\1';
    const std::string rle = dir.File("rle.bmp");
    WriteFile(rle, Rle8Bmp(300, 300, rows));
    b.LoadFromFile(rle);
    EXPECT_EQ(b.GetWidth(), 300);
    EXPECT_EQ(b.GetHeight(), 300);
    EXPECT_EQ(b.GetPixel(299, 299), 0x101010);  // the first row is the bottom one
    EXPECT_EQ(b.GetPixel(0, 0), 0x808080);

    // A truncated but well-formed header: the decoder reports, never crashes.
    const std::string shortBmp = dir.File("short.bmp");
    WriteFile(shortBmp, BmpHeader(64, 64, 10));
    EXPECT_NE(ErrorOf([&] { b.LoadFromFile(shortBmp); }), "no error");
}
