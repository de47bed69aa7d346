// The chart's appearance: grid, shadow and text styles, the background
// image, cross-hairs and text labels, and the small geometry that painting
// items needs (mapping points to canvas pixels exactly as R2M does, clipping
// far segments in floating point, the 7 x 7 mark patterns). The settings
// objects notify their chart through OnChange; the geometry is free
// functions over small values, usable without a control.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "kro/chart_model/DUrezaScaling.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Graphics.h"
#include "kro/runtime/System.h"

namespace kro::DUreza {

enum GridStyleType : std::uint8_t {
    gsNone,
    gsPoints,
    gsVertLines,
    gsHorizLines,
    gsLines,
    gsHorizDotLines,
    gsVertDotLines,
    gsDotLines
};
enum TShadowStyle : std::uint8_t { ssFlying, ssBox };
enum TTextBkg : std::uint8_t { tbClear, tbSolid };
enum TBkgFill : std::uint8_t { bfSimple, bfStretch, bfTile };
enum TCrossHMode : std::uint8_t { chOff, chHoriz, chVert, chBoth };
enum TTxtLblMode : std::uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };

// The picture file behind the data area. Without IncludePath only the file
// name is kept (the file is then looked up in the working directory).
class TBakGndImg : public platform::TPersistent {
public:
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& v);
    bool GetIncludePath() const { return includePath_; }
    void SetIncludePath(bool v);
    TBkgFill GetFillMode() const { return fillMode_; }
    void SetFillMode(TBkgFill v);
    void Assign(const platform::TPersistent& Source) override;
    std::string ClassName() const override { return "TBakGndImg"; }

    platform::TNotifyEvent OnChange;

private:
    void Changed();
    std::string name_;
    bool includePath_ = false;
    TBkgFill fillMode_ = bfStretch;
};

// One of the chart's four cross-hairs, at a world position.
class TCrossHair : public platform::TPersistent {
public:
    double GetPosX() const { return posX_; }
    void SetPosX(double v);
    double GetPosY() const { return posY_; }
    void SetPosY(double v);
    TColor GetColor() const { return color_; }
    void SetColor(TColor v);
    TCrossHMode GetMode() const { return mode_; }
    void SetMode(TCrossHMode v);
    platform::TPenStyle GetLineType() const { return lineType_; }
    void SetLineType(platform::TPenStyle v);
    std::int32_t GetLineWid() const { return lineWid_; }
    void SetLineWid(std::int32_t v);
    void Assign(const platform::TPersistent& Source) override;
    std::string ClassName() const override { return "TCrossHair"; }

    platform::TNotifyEvent OnChange;

private:
    void Changed();
    double posX_ = 0, posY_ = 0;
    TColor color_ = platform::clBlack;
    TCrossHMode mode_ = chOff;
    platform::TPenStyle lineType_ = platform::psSolid;
    std::int32_t lineWid_ = 1;
};

// One of the chart's twenty text labels. The position is in world
// coordinates when AttachToData is set, else in control pixels; it is the
// bottom of the text block, left, right or middle by Alignment.
class TTextLabel : public platform::TPersistent {
public:
    TTextLabel();
    double GetPosX() const { return posX_; }
    void SetPosX(double v);
    double GetPosY() const { return posY_; }
    void SetPosY(double v);
    bool GetAttachToData() const { return attach_; }
    void SetAttachToData(bool v);
    TColor GetColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor v);
    TColor GetColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor v);
    TColor GetColorShadow() const { return colorShadow_; }
    void SetColorShadow(TColor v);
    std::int32_t GetShadowDx() const { return shadowDx_; }
    void SetShadowDx(std::int32_t v);
    std::int32_t GetShadowDy() const { return shadowDy_; }
    void SetShadowDy(std::int32_t v);
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v);
    platform::TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(platform::TAlignment v);
    // Changing the font's settings fires OnChange as well.
    platform::TFont& Font() { return font_; }
    const platform::TFont& Font() const { return font_; }
    void SetFont(const platform::TFont& v) { font_.Assign(v); }
    TTxtLblMode GetMode() const { return mode_; }
    void SetMode(TTxtLblMode v);
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& v);
    void Assign(const platform::TPersistent& Source) override;
    std::string ClassName() const override { return "TTextLabel"; }

    platform::TNotifyEvent OnChange;

private:
    void Changed();
    double posX_ = 0, posY_ = 0;
    bool attach_ = true;
    TColor colorBkg_ = platform::clWhite;
    TColor colorBorder_ = platform::clBlack;
    TColor colorShadow_ = platform::clGray;
    std::int32_t shadowDx_ = 3, shadowDy_ = 3;
    bool transparent_ = false;
    platform::TAlignment alignment_ = platform::taCenter;
    platform::TFont font_;
    TTxtLblMode mode_ = tlOff;
    std::string caption_;
};

// ---------------------------------------------------------------- geometry

// A mapped point: R2M's pixel clamped to +-kCanvasLimit. Far: the true
// position lies beyond the clamp, so the clamped pixel no longer lies on
// the true line through the point; A and B then give the true position
// (world coordinates, or control pixels when Pixels is set) for clipping.
struct TMappedPoint {
    std::int32_t X = 0, Y = 0;
    bool Far = false;
    bool Pixels = false;
    double A = 0, B = 0;
};

// A rectangle in real control pixels (inclusive bounds).
struct TClipBox {
    long double L = 0, T = 0, R = 0, B = 0;
};

// Maps world points as R2M does, but in double precision on linear axes,
// falling back to R2M's extended arithmetic only where the two could round
// differently (a value within rounding noise of a half pixel, or beyond
// the clamp). The pixels are therefore always R2M's.
class TPointMapper {
public:
    explicit TPointMapper(const TMapping& m);
    TMappedPoint Map(double x, double y) const {
        TMappedPoint p;
        if (Fast(x, y, p.X, p.Y)) {
            p.A = x, p.B = y;
            return p;
        }
        return Exact(x, y);
    }
    // The pixel of a point that lies on the canvas, when double arithmetic
    // decides it; false leaves it to Map. Inlined into the painter's item
    // loop, where it runs for every point.
    [[gnu::always_inline]] bool Fast(double x, double y, std::int32_t& px, std::int32_t& py) const {
        if (!lin_) return false;
        const double vx = kx_ * x + ox_, vy = ky_ * y + oy_;
        // Nearest (ties to even) by the 1.5 * 2^52 shift: exact for every
        // |v| below the canvas limit.
        constexpr double kShift = 6755399441055744.0;
        const double rx = (vx + kShift) - kShift, ry = (vy + kShift) - kShift;
        const double fx = vx - rx, fy = vy - ry;
        // fabs is a mask, not a branch: the sign of a fraction is random,
        // and a mispredicted branch per coordinate costs more than the rest.
        if (!(std::fabs(vx) < kCanvasLimit && std::fabs(vy) < kCanvasLimit &&
              std::fabs(fx) < halfX_ && std::fabs(fy) < halfY_))
            return false;
        px = static_cast<std::int32_t>(rx);
        py = static_cast<std::int32_t>(ry);
        return true;
    }
    // A position in control pixels (relative moves).
    static TMappedPoint FromPixels(double rx, double ry);
    // The true control-pixel position of p, in extended precision.
    void Real(const TMappedPoint& p, long double& rx, long double& ry) const;
    // The part of the segment a-b inside box (control pixels), in control
    // pixels; false when none. Computed on the axes' values, so that ends
    // far beyond the precision of pixels keep the line's true course.
    bool ClipFar(const TMappedPoint& a, const TMappedPoint& b, const TClipBox& box, long double& ax,
                 long double& ay, long double& bx, long double& by) const;

private:
    TMappedPoint Exact(double x, double y) const;
    TMapping m_;
    double kx_, ox_, ky_, oy_;
    // A double result whose distance to its nearest integer stays below
    // half_ rounds as R2M's extended one does (see the constructor).
    double halfX_, halfY_;
    bool lin_;
};

// Clips the segment a-b to the box. False when no part of it lies inside;
// otherwise a and b are moved onto the box where they were outside (onto
// its edges exactly), keeping the segment's course however far out its
// ends lie; an end inside stays as it is.
bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by,
                 const TClipBox& box);

// Row r (0 = top) of the 7 x 7 pattern of mark 1..25, bit 6 = leftmost
// column; 0 for other marks.
std::uint8_t MarkPatternRow(std::uint8_t mark, int r);

}  // namespace kro::DUreza
