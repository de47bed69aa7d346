// The system clipboard: text, bitmaps and metafiles (as SVG).
#pragma once

#include <cstdint>
#include <string>

#include "kro/platform/Bitmap.h"
#include "kro/platform/Metafile.h"

namespace kro::platform {

// Clipboard formats, with the classic numbers.
constexpr std::uint16_t CF_TEXT = 1;
constexpr std::uint16_t CF_BITMAP = 2;
constexpr std::uint16_t CF_METAFILEPICT = 3;
constexpr std::uint16_t CF_DIB = 8;
constexpr std::uint16_t CF_UNICODETEXT = 13;
constexpr std::uint16_t CF_ENHMETAFILE = 14;

class TClipboard {
public:
    // Text formats all report text; bitmap formats a picture; metafile
    // formats an SVG picture.
    bool HasFormat(std::uint16_t format) const;
    // Windows-1252 text; characters outside it become '?'.
    std::string GetAsText() const;
    void SetAsText(const std::string& text);
    void Assign(const TBitmap& bitmap);
    void Assign(const TMetafile& metafile);
    // False (and no change) when the clipboard holds no such picture.
    bool GetBitmap(TBitmap& bitmap) const;
    bool GetMetafile(TMetafile& metafile) const;
    void Clear();
};

TClipboard& Clipboard();

}  // namespace kro::platform
