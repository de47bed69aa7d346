// The BMP reader: any bytes give a picture or EInvalidGraphic, never a crash,
// a hang or an absurd allocation.
#include <cstddef>
#include <cstdint>

#include "kro/platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kro::platform::TBitmap b;
    try {
        b.LoadFromBuffer(data, size, "BMP", "fuzz.bmp");
        // A loaded picture must be usable.
        b.Canvas().Rectangle(0, 0, b.GetWidth(), b.GetHeight());
        (void)b.SaveToBuffer("BMP");
    } catch (const kro::platform::EInvalidGraphic&) {
    } catch (const kro::platform::EOutOfResources&) {
    }
    return 0;
}
