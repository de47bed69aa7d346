// Colours, pens, brushes, fonts and the small geometry types every drawing
// routine takes. Qt-free: the canvas turns these into pixels inside the
// platform library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kro/runtime/Exception.h"
#include "kro/runtime/System.h"

namespace kro::platform {

// ---------------------------------------------------------------- geometry

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive, as in every rectangle the canvas takes.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(std::int32_t x, std::int32_t y) {
    return {x, y};
}
inline TRect Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {l, t, r, b};
}
inline TRect Bounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    return {l, t, l + w, t + h};
}
bool PtInRect(const TRect& r, const TPoint& p);
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);

// ----------------------------------------------------------------- colours

// 0x00BBGGRR for plain colours. Negative values name system colours
// (0x80000000 | index) and are resolved through SysColorTable.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SysColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr TColor clScrollBar = SysColor(0);
constexpr TColor clBackground = SysColor(1);
constexpr TColor clActiveCaption = SysColor(2);
constexpr TColor clInactiveCaption = SysColor(3);
constexpr TColor clMenu = SysColor(4);
constexpr TColor clWindow = SysColor(5);
constexpr TColor clWindowFrame = SysColor(6);
constexpr TColor clMenuText = SysColor(7);
constexpr TColor clWindowText = SysColor(8);
constexpr TColor clCaptionText = SysColor(9);
constexpr TColor clActiveBorder = SysColor(10);
constexpr TColor clInactiveBorder = SysColor(11);
constexpr TColor clAppWorkSpace = SysColor(12);
constexpr TColor clHighlight = SysColor(13);
constexpr TColor clHighlightText = SysColor(14);
constexpr TColor clBtnFace = SysColor(15);
constexpr TColor clBtnShadow = SysColor(16);
constexpr TColor clGrayText = SysColor(17);
constexpr TColor clBtnText = SysColor(18);
constexpr TColor clInactiveCaptionText = SysColor(19);
constexpr TColor clBtnHighlight = SysColor(20);
constexpr TColor cl3DDkShadow = SysColor(21);
constexpr TColor cl3DLight = SysColor(22);
constexpr TColor clInfoText = SysColor(23);
constexpr TColor clInfoBk = SysColor(24);
constexpr int SysColorCount = 25;

// The fixed values behind the system colours. kro does not follow a desktop
// theme: the same program paints the same pixels on every machine.
extern const TColor SysColorTable[SysColorCount];

// A plain 0x00BBGGRR colour; system colours are looked up, clNone and
// clDefault give black.
TColor ColorToRGB(TColor color);
constexpr std::uint8_t GetRValue(TColor c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(TColor c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(TColor c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// ------------------------------------------------------------------ errors

// A picture file or buffer that cannot be read or written; the message names
// the file.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A picture too large to allocate, or an output device that cannot open.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A printer operation out of order (EndDoc without BeginDoc ...).
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// ------------------------------------------------------------------- pens

enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,        // 18 on, 6 off
    psDot,         // 3 on, 3 off
    psDashDot,     // 9 on, 6 off, 3 on, 6 off
    psDashDotDot,  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
    psClear,
    psInsideFrame
};

// The sixteen binary raster operations between pen (P) and screen (S).
enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

// A change notification shared by pen, brush and font.
using TNotifyChange = std::function<void()>;

// Pen, brush and font are persistent tools: Assign copies the settings and
// fires OnChange; the notification hook itself is never copied.
class TPen : public TPersistent {
public:
    TPen() = default;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;
    void Assign(const TPersistent& source) override;
    TColor GetColor() const { return color_; }
    void SetColor(TColor c);
    TPenStyle GetStyle() const { return style_; }
    void SetStyle(TPenStyle s);
    std::int32_t GetWidth() const { return width_; }
    void SetWidth(std::int32_t w);  // values below 1 become 1
    TPenMode GetMode() const { return mode_; }
    void SetMode(TPenMode m);

    TNotifyChange OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    std::int32_t width_ = 1;
    TPenMode mode_ = pmCopy;
};

// ----------------------------------------------------------------- brushes

enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TPersistent {
public:
    TBrush() = default;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;
    void Assign(const TPersistent& source) override;
    TColor GetColor() const { return color_; }
    void SetColor(TColor c);
    TBrushStyle GetStyle() const { return style_; }
    void SetStyle(TBrushStyle s);

    TNotifyChange OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// ------------------------------------------------------------------- fonts

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSet<TFontStyle, std::uint8_t>;

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

// Height and Size are two views of one value: Height = -Size * PixelsPerInch
// / 72 (rounded), negative meaning the character height without the internal
// leading; a positive Height asks for that cell height instead.
class TFont : public TPersistent {
public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;
    void Assign(const TPersistent& source) override;

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name);
    std::int32_t GetSize() const;
    void SetSize(std::int32_t points);
    std::int32_t GetHeight() const { return height_; }
    void SetHeight(std::int32_t pixels);
    TColor GetColor() const { return color_; }
    void SetColor(TColor c);
    TFontStyles GetStyle() const { return style_; }
    void SetStyle(TFontStyles s);
    TFontPitch GetPitch() const { return pitch_; }
    void SetPitch(TFontPitch p);
    // The resolution that Size is converted at. Changing it keeps Height, as
    // a printer canvas relies on: set the size at screen resolution, switch
    // the resolution, and the same pixel height now means a larger size.
    std::int32_t GetPixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(std::int32_t ppi);
    bool SameAs(const TFont& other) const;

    TNotifyChange OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    std::string name_ = "MS Sans Serif";
    std::int32_t height_ = -11;  // 8 points at 96 pixels per inch
    std::int32_t ppi_ = 96;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
};

// The installed family that stands in for a face name ("Arial" ->
// "Liberation Sans" ...). Unknown names give the default sans face.
std::string ResolveFontFamily(const std::string& faceName);

}  // namespace kro::platform
