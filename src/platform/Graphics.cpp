// Colours, pens, brushes and fonts: plain settings with change notification.
#include "kro/platform/Graphics.h"

#include <algorithm>
#include <cmath>

#include "kro/runtime/CaseFold.h"

namespace kro::platform {

// Whether a point on the right or bottom edge counts as inside is decided by TRect::Contains.
bool PtInRect(const TRect& r, const TPoint& p) {
    return r.Contains(p.X, p.Y);
}

// The overlap is the larger of the two lefts and tops and the smaller of the two rights and
// bottoms. For example, {0,0,10,10} and {5,5,20,20} give {5,5,10,10} and true.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    dst = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
           std::min(a.Bottom, b.Bottom)};
    // For rectangles that do not overlap, the max/min result is empty by TRect::IsEmpty. For
    // example, {0,0,10,10} and {20,0,30,10} give Left 20 > Right 10.
    if (dst.IsEmpty()) {
        // dst is reset to a value-initialised TRect, so callers never keep an inverted or empty
        // rectangle after a false result.
        dst = {};
        return false;
    }
    return true;
}

// A classic light-grey desktop scheme, fixed so that pictures are the same on
// every machine and in every test.
const TColor SysColorTable[SysColorCount] = {
    0xC8C8C8,  // clScrollBar
    0x808000,  // clBackground
    0x800000,  // clActiveCaption
    0x808080,  // clInactiveCaption
    0xC0C0C0,  // clMenu
    0xFFFFFF,  // clWindow
    0x000000,  // clWindowFrame
    0x000000,  // clMenuText
    0x000000,  // clWindowText
    0xFFFFFF,  // clCaptionText
    0xC0C0C0,  // clActiveBorder
    0xC0C0C0,  // clInactiveBorder
    0x808080,  // clAppWorkSpace
    0x800000,  // clHighlight
    0xFFFFFF,  // clHighlightText
    0xC0C0C0,  // clBtnFace
    0x808080,  // clBtnShadow
    0x808080,  // clGrayText
    0x000000,  // clBtnText
    0xC0C0C0,  // clInactiveCaptionText
    0xFFFFFF,  // clBtnHighlight
    0x000000,  // cl3DDkShadow
    0xDFDFDF,  // cl3DLight
    0x000000,  // clInfoText
    0xE1FFFF,  // clInfoBk
};

// Negative values select a system colour by their low byte. For example, a negative colour whose
// low byte is 5 gives SysColorTable[5], 0xFFFFFF (clWindow). A low byte at or past SysColorCount
// gives clBlack.
TColor ColorToRGB(TColor color) {
    if (color < 0) {
        const auto index = static_cast<std::uint32_t>(color) & 0xFFu;
        return index < SysColorCount ? SysColorTable[index] : clBlack;
    }
    // The clNone and clDefault values that reach this test resolve to black.
    if (color == clNone || color == clDefault) return clBlack;
    // An ordinary colour keeps only its low 24 bits, so any top byte is dropped.
    return color & 0xFFFFFF;
}

// ------------------------------------------------------------------ TPen

void TPen::SetColor(TColor c) {
    // Each setter returns early on an unchanged value, so Changed fires only when a property
    // really differs.
    if (c == color_) return;
    color_ = c;
    Changed();
}
void TPen::SetStyle(TPenStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}
void TPen::SetWidth(std::int32_t w) {
    // Widths below 1 are raised to 1 before the comparison. A pen already 1 wide, given 0 or -3,
    // therefore raises no Changed.
    w = std::max(w, 1);
    if (w == width_) return;
    width_ = w;
    Changed();
}
void TPen::SetMode(TPenMode m) {
    if (m == mode_) return;
    mode_ = m;
    Changed();
}
// Copying from another TPen sets all four fields at once and notifies once. Other sources go to
// the base Assign.
void TPen::Assign(const TPersistent& source) {
    if (auto* p = dynamic_cast<const TPen*>(&source)) {
        color_ = p->color_;
        style_ = p->style_;
        width_ = p->width_;
        mode_ = p->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// ---------------------------------------------------------------- TBrush

void TBrush::SetColor(TColor c) {
    // A brush that is clear still goes through with an unchanged colour, because setting the
    // colour must also make it solid.
    if (c == color_ && style_ != bsClear) return;
    color_ = c;
    // Choosing a colour makes a clear brush solid again, as callers expect
    // when they set a fill colour after a transparent drawing.
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}
void TBrush::SetStyle(TBrushStyle s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}
void TBrush::Assign(const TPersistent& source) {
    if (auto* b = dynamic_cast<const TBrush*>(&source)) {
        color_ = b->color_;
        style_ = b->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// ----------------------------------------------------------------- TFont

void TFont::SetName(const std::string& name) {
    // An empty name is ignored, so a font always keeps a non-empty face once it has one.
    if (name.empty() || name == name_) return;
    name_ = name;
    Changed();
}
// A negative height (character height) gives a positive point size. For example, height -16 at 96
// ppi gives 16*72/96 = 12.
std::int32_t TFont::GetSize() const {
    // Size = -Height * 72 / PixelsPerInch, rounded half away from zero.
    const double v = -static_cast<double>(height_) * 72.0 / ppi_;
    return static_cast<std::int32_t>(std::lround(v));
}
void TFont::SetSize(std::int32_t points) {
    // The point size is stored as a negative pixel height at the current ppi. For example, 12 pt
    // at 600 ppi gives -100, and GetSize gives 12 back. Going through SetHeight keeps the
    // no-change check.
    SetHeight(-static_cast<std::int32_t>(std::lround(static_cast<double>(points) * ppi_ / 72.0)));
}
void TFont::SetHeight(std::int32_t pixels) {
    if (pixels == height_) return;
    height_ = pixels;
    Changed();
}
void TFont::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Changed();
}
void TFont::SetStyle(TFontStyles s) {
    if (s == style_) return;
    style_ = s;
    Changed();
}
void TFont::SetPitch(TFontPitch p) {
    if (p == pitch_) return;
    pitch_ = p;
    Changed();
}
void TFont::SetPixelsPerInch(std::int32_t ppi) {
    // Zero and negative resolutions are ignored, so GetSize and SetSize never divide by zero.
    if (ppi <= 0 || ppi == ppi_) return;
    ppi_ = ppi;
    Changed();
}
void TFont::Assign(const TPersistent& source) {
    if (auto* f = dynamic_cast<const TFont*>(&source)) {
        name_ = f->name_;
        height_ = f->height_;
        ppi_ = f->ppi_;
        color_ = f->color_;
        style_ = f->style_;
        pitch_ = f->pitch_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}
// ppi_ is not compared. Two fonts with equal pixel height but different resolutions count as the
// same.
bool TFont::SameAs(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
           pitch_ == o.pitch_;
}

// The face name is matched case-insensitively (ASCII) against the table. For example, "Courier
// New" gives "Liberation Mono". Any name not listed falls back to "DejaVu Sans".
std::string ResolveFontFamily(const std::string& faceName) {
    const std::string key = AsciiLowerCase(faceName);
    struct Map {
        const char* face;
        const char* family;
    };
    // Liberation faces share the metrics of the faces they stand in for.
    static const Map table[] = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "DejaVu Sans"},
        {"verdana", "DejaVu Sans"},
        {"segoe ui", "DejaVu Sans"},
        {"system", "DejaVu Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"fixedsys", "DejaVu Sans Mono"},
        {"lucida console", "DejaVu Sans Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"georgia", "DejaVu Serif"},
        {"liberation sans", "Liberation Sans"},
        {"liberation serif", "Liberation Serif"},
        {"liberation mono", "Liberation Mono"},
        {"dejavu sans", "DejaVu Sans"},
        {"dejavu serif", "DejaVu Serif"},
        {"dejavu sans mono", "DejaVu Sans Mono"},
    };
    // The lookup is linear, and the first matching entry wins.
    for (const auto& m : table)
        if (key == m.face) return m.family;
    return "DejaVu Sans";
}

}  // namespace kro::platform
