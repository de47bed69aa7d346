// The drawing surface of bitmaps, controls, metafiles and the printer.
//
// A canvas keeps the tools, the pen position, the clip and the mapping from
// logical to device units; each operation maps its geometry and hands it to
// the device behind the canvas. The raster device (bitmaps and the controls'
// front buffers) writes one-pixel pens, rectangles, ellipses, polygons,
// single pixels and block copies with kro's own pixel rules (RasterCore.h),
// because the controls' pictures are defined on exact pixels; text glyphs
// and the outlines of wide pens come from Qt. The vector device (metafile,
// printer) draws everything through Qt in device units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kro/platform/Graphics.h"
#include "kro/platform/RasterCore.h"

namespace kro::platform {

namespace detail {
class Surface;  // the device behind a canvas (defined inside the library)
}

class TCanvas;

// The common base of bitmaps and metafiles: anything a canvas can Draw.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
    virtual bool Empty() const { return GetWidth() <= 0 || GetHeight() <= 0; }
    virtual void LoadFromFile(const std::string& fileName) = 0;
    virtual void SaveToFile(const std::string& fileName) const = 0;

protected:
    friend class TCanvas;
    // Paints the picture into dst (device units of the canvas' target).
    virtual void DrawOn(TCanvas& canvas, const TRect& dst) const = 0;
};

// Raster operations for Draw, StretchDraw and CopyRect (source S, destination
// D, brush P).
enum TCopyMode : std::uint8_t {
    cmSrcCopy,      // S
    cmSrcAnd,       // S and D
    cmSrcPaint,     // S or D
    cmSrcInvert,    // S xor D
    cmSrcErase,     // S and not D
    cmNotSrcCopy,   // not S
    cmNotSrcErase,  // not (S or D)
    cmMergeCopy,    // S and P
    cmMergePaint,   // not S or D
    cmPatCopy,      // P
    cmPatPaint,     // P or not S or D
    cmPatInvert,    // P xor D
    cmDstInvert,    // not D
    cmBlackness,    // 0
    cmWhiteness     // 1
};

enum TMapMode : std::uint8_t { mmText, mmIsotropic, mmAnisotropic };

// Indices for GetDeviceCaps, with the classic numbers.
enum TDeviceCap : std::int32_t {
    HORZSIZE = 4,  // millimetres
    VERTSIZE = 6,
    HORZRES = 8,  // pixels
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    ASPECTX = 40,
    ASPECTY = 42,
    ASPECTXY = 44,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113
};

// Flags for TextRect: the text is clipped to the rectangle in every case.
enum TTextFormat : std::uint32_t {
    tfLeft = 0,
    tfCenter = 1,
    tfRight = 2,
    tfVerticalCenter = 4,
    tfBottom = 8,
    tfSingleLine = 32
};

namespace detail {

// What a device reads to draw: the tools, the clip and the position in the
// dash pattern that a polyline carries from segment to segment.
struct CanvasState {
    TPen pen;
    TBrush brush;
    TFont font;
    TCopyMode copyMode = cmSrcCopy;
    bool hasClip = false;
    TRect clip;  // device units
    std::int32_t styleCounter = 0;
    // The smaller of the mapping's two scales: pen widths and fonts grow
    // with it.
    double scale = 1.0;
};

// The canvas' shortcut for the commonest drawing of all, a one-pixel solid
// copy line in the unscaled mapping on a raster picture: the writable
// picture and the pen pixel, kept while nothing they depend on changes (the
// device resets Ready when its picture is replaced, the canvas when the
// clip or the mapping changes; the pen is compared at every call).
struct FastLine {
    bool ready = false;
    raster::Target target;
    std::int64_t dx = 0, dy = 0;  // logical -> device
    TColor color = clBlack;
    std::uint32_t pix = 0xFF000000u;  // the opaque pixel of color
    bool Matches(const TPen& p) const {
        return ready && p.GetColor() == color && p.GetMode() == pmCopy && p.GetWidth() <= 1 &&
               (p.GetStyle() == psSolid || p.GetStyle() == psInsideFrame);
    }
};
}  // namespace detail

class TCanvas {
public:
    explicit TCanvas(std::unique_ptr<detail::Surface> surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // ---- drawing tools
    TPen& Pen() { return st_.pen; }
    TBrush& Brush() { return st_.brush; }
    TFont& Font() { return st_.font; }
    const TPen& Pen() const { return st_.pen; }
    const TBrush& Brush() const { return st_.brush; }
    const TFont& Font() const { return st_.font; }
    TCopyMode GetCopyMode() const { return st_.copyMode; }
    void SetCopyMode(TCopyMode m) { st_.copyMode = m; }
    TPoint GetPenPos() const { return penPos_; }
    void SetPenPos(const TPoint& p) { penPos_ = p; }

    // ---- lines and shapes (logical coordinates)
    void MoveTo(std::int32_t x, std::int32_t y) {
        penPos_ = {x, y};
        st_.styleCounter = 0;
    }
    // Draws from the pen position to (x, y) without the end pixel, then moves
    // the pen there. Charts draw millions of short segments with a solid
    // one-pixel pen on unscaled pictures, nearly all wholly visible: those
    // are written here, with the raster core's line rule, without a call.
    void LineTo(std::int32_t x, std::int32_t y) {
        const TPoint from = penPos_;
        penPos_ = {x, y};
        if (fast_.Matches(st_.pen)) {
            const std::int64_t x0 = from.X + fast_.dx, y0 = from.Y + fast_.dy;
            const std::int64_t x1 = x + fast_.dx, y1 = y + fast_.dy;
            const raster::Target& t = fast_.target;
            if (t.Inside(x0, y0) && t.Inside(x1, y1)) {
                const std::uint32_t pix = fast_.pix;
                raster::WalkInside(t.Row(y0) + x0, t.stride, x1 - x0, y1 - y0,
                                   [pix](std::uint32_t* p, std::int64_t) { *p = pix; });
                Changed();
                return;
            }
        }
        LineToGeneral(from, x, y);
    }
    void Polyline(const std::vector<TPoint>& points);
    void Polyline(const TPoint* points, std::size_t count);
    // Filled in alternate (even-odd) mode, outlined in the pen, closed.
    void Polygon(const std::vector<TPoint>& points);
    void Polygon(const TPoint* points, std::size_t count);
    // Covers x1..x2-1 by y1..y2-1: outline in the pen, inside in the brush.
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush only, no outline.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    // Inverts the colours inside r (on raster targets: a metafile or printer
    // knows no raster operations and draws nothing).
    void InvertRect(const TRect& r);
    // The ellipse fitted into the same exclusive box as Rectangle.
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Arc of the ellipse in the box, counter-clockwise from the ray through
    // (x3, y3) to the ray through (x4, y4). Pie closes it to the centre and
    // fills it.
    void Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4);
    void Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3, std::int32_t x4, std::int32_t y4);

    // ---- pixels
    // Outside the target or the clip region the result is -1.
    TColor GetPixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color);

    // ---- direct pixel writing
    // A writer straight into the picture of a raster canvas in the unscaled,
    // unshifted mapping (where logical coordinates are the picture's
    // pixels), limited to the picture and the clip; an invalid writer
    // otherwise and on vector targets. See TPixelWriter.
    TPixelWriter DirectPixels();
    void PixelsChanged() { Changed(); }
    // The value a colour has in the picture's rows.
    static std::uint32_t PixelValue(TColor color) { return raster::ToPixel(color); }

    // ---- text (Windows-1252 strings)
    // The text cell's top-left corner is (x, y); a solid brush paints the
    // cell (TextWidth x TextHeight) first, bsClear paints text only. Moves
    // the pen position to the end of the text.
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    // Text at (x, y) clipped to r; a solid brush fills r first. A reversed
    // r (Left > Right or Top > Bottom, or turned over by a mapping that
    // flips an axis) is the same rectangle with its sides swapped.
    void TextRect(const TRect& r, std::int32_t x, std::int32_t y, const std::string& text);
    // Text laid out inside r by TTextFormat flags, clipped to r.
    void TextRect(const TRect& r, const std::string& text, std::uint32_t format);
    std::int32_t TextWidth(const std::string& text) const;
    // The full cell height (ascent + descent) of the font.
    std::int32_t TextHeight(const std::string& text) const;
    TPoint TextExtent(const std::string& text) const;

    // ---- pictures (honour CopyMode)
    void Draw(std::int32_t x, std::int32_t y, const TGraphic& graphic);
    void StretchDraw(const TRect& r, const TGraphic& graphic);
    // Copies src of another canvas (raster) into dst, stretching when the
    // sizes differ; a negative width or height mirrors.
    void CopyRect(const TRect& dst, const TCanvas& source, const TRect& src);

    // ---- clipping (device units, as the target's pixels)
    void SelectClipRect(const TRect& deviceRect);
    void ResetClip();
    bool HasClip() const { return st_.hasClip; }
    // The clip rectangle (or the whole target) in logical coordinates.
    TRect GetClipRect() const;

    // ---- mapping between logical and device coordinates
    TMapMode GetMapMode() const { return mapMode_; }
    void SetMapMode(TMapMode m);
    void SetWindowOrg(std::int32_t x, std::int32_t y);
    void SetWindowExt(std::int32_t x, std::int32_t y);
    void SetViewportOrg(std::int32_t x, std::int32_t y);
    void SetViewportExt(std::int32_t x, std::int32_t y);
    TPoint GetWindowExt() const { return winExt_; }
    TPoint GetViewportExt() const;  // after the isotropic adjustment
    TPoint GetViewportOrg() const { return vpOrg_; }
    TPoint GetWindowOrg() const { return winOrg_; }
    // Both round to the nearest unit; a point exactly halfway between two
    // units goes towards +infinity (2.5 gives 3, -2.5 gives -2).
    TPoint LPtoDP(const TPoint& p) const;
    TPoint DPtoLP(const TPoint& p) const;

    // ---- device
    std::int32_t GetDeviceCaps(TDeviceCap index) const;
    // The target's size in device units.
    std::int32_t DeviceWidth() const;
    std::int32_t DeviceHeight() const;
    bool IsRaster() const;

    // Fired after every drawing operation (a control's host repaints from it).
    TNotifyChange OnChange;

    detail::Surface& GetSurface() const { return *surface_; }
    // The drawing state the device reads (inside the library).
    detail::CanvasState& State() { return st_; }
    const detail::CanvasState& State() const { return st_; }

private:
    friend class TGraphic;
    // Mapping in double precision (far coordinates stay exact).
    double MapX(double x) const { return (x - winOrg_.X) * scaleX_ + vpOrg_.X; }
    double MapY(double y) const { return (y - winOrg_.Y) * scaleY_ + vpOrg_.Y; }
    // Logical to device pixels: a shift in the unscaled mapping, else the
    // mapped value rounded (half up) and bounded far beyond any device.
    std::int64_t PixX(std::int32_t x) const;
    std::int64_t PixY(std::int32_t y) const;
    std::int64_t PixX(double x) const;
    std::int64_t PixY(double y) const;
    void MappingChanged();
    void LineToGeneral(TPoint from, std::int32_t x, std::int32_t y);
    void Changed() {
        if (OnChange) OnChange();
    }

    std::unique_ptr<detail::Surface> surface_;
    detail::CanvasState st_;
    detail::FastLine fast_;
    TPoint penPos_;
    TMapMode mapMode_ = mmText;
    TPoint winOrg_{0, 0}, winExt_{1, 1}, vpOrg_{0, 0}, vpExt_{1, 1};
    double scaleX_ = 1.0, scaleY_ = 1.0;  // device units per logical unit
};

}  // namespace kro::platform
