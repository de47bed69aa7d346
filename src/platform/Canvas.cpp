// TCanvas: tools, mapping, clipping, and the lines, shapes and pixels it
// maps into device units for its device.
#include "kro/platform/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Surface.h"

namespace kro::platform {

using detail::DevBox;
using detail::DPoint;

// Maps logical coordinates to device pixels through a window origin and extent and a viewport
// origin and extent, keeps the tools and clip in st_, and hands each line, shape and pixel to its
// Surface in device units. Every mapping or clip change recomputes the scales or the clip and
// clears fast_.ready, the line shortcut the surface reads through the pointer bound here at
// construction. LineToGeneral refills that shortcut in the unscaled mode, and each drawing call
// ends with Changed().
TCanvas::TCanvas(std::unique_ptr<detail::Surface> surface) : surface_(std::move(surface)) {
    surface_->BindFastLine(&fast_);
}
TCanvas::~TCanvas() = default;

// ------------------------------------------------------------------ mapping

void TCanvas::MappingChanged() {
    // In mmText the scale is 1:1 whatever the extents.
    if (mapMode_ == mmText) {
        scaleX_ = scaleY_ = 1.0;
    } else {
        const double sx = static_cast<double>(vpExt_.X) / winExt_.X;
        // SetWindowExt refuses 0, which keeps this division finite for any extent set through it.
        const double sy = static_cast<double>(vpExt_.Y) / winExt_.Y;
        if (mapMode_ == mmAnisotropic) {
            scaleX_ = sx;
            scaleY_ = sy;
        } else {
            // Isotropic mapping keeps each axis' sign but uses the smaller magnitude on both:
            // viewport (100, -50) over window (10, 10) gives 10 and -5, so 5 and -5.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            scaleX_ = std::copysign(m, sx);
            scaleY_ = std::copysign(m, sy);
        }
    }
    // st_.scale is the smaller of the two magnitudes, the single factor the surface receives.
    st_.scale = std::min(std::fabs(scaleX_), std::fabs(scaleY_));
    // Any mapping change invalidates the offsets the line shortcut precomputed.
    fast_.ready = false;
}

std::int64_t TCanvas::PixX(double x) const {
    return detail::RoundPixel(MapX(x));
}
std::int64_t TCanvas::PixY(double y) const {
    return detail::RoundPixel(MapY(y));
}
// Integer coordinates in the unscaled mode map by a shift, exactly what the
// rounding above gives, without the floating-point round trip.
std::int64_t TCanvas::PixX(std::int32_t x) const {
    // Example: x = 10, window origin 5, viewport origin 20 gives device 25.
    if (mapMode_ == mmText) return static_cast<std::int64_t>(x) - winOrg_.X + vpOrg_.X;
    return PixX(static_cast<double>(x));
}
std::int64_t TCanvas::PixY(std::int32_t y) const {
    if (mapMode_ == mmText) return static_cast<std::int64_t>(y) - winOrg_.Y + vpOrg_.Y;
    return PixY(static_cast<double>(y));
}

void TCanvas::SetMapMode(TMapMode m) {
    mapMode_ = m;
    if (m == mmText) {
        // Switching to text resets the extents to 1:1, so a later scaled mode starts from unit
        // extents until they are set.
        winExt_ = {1, 1};
        vpExt_ = {1, 1};
    }
    MappingChanged();
}
void TCanvas::SetWindowOrg(std::int32_t x, std::int32_t y) {
    winOrg_ = {x, y};
    MappingChanged();
}
void TCanvas::SetViewportOrg(std::int32_t x, std::int32_t y) {
    vpOrg_ = {x, y};
    MappingChanged();
}
// Extents only count in the scaled modes, and never zero.
void TCanvas::SetWindowExt(std::int32_t x, std::int32_t y) {
    if (mapMode_ == mmText || x == 0 || y == 0) return;
    winExt_ = {x, y};
    MappingChanged();
}
void TCanvas::SetViewportExt(std::int32_t x, std::int32_t y) {
    if (mapMode_ == mmText || x == 0 || y == 0) return;
    vpExt_ = {x, y};
    MappingChanged();
}
TPoint TCanvas::GetViewportExt() const {
    // Derived from the window extent and the scales, so in isotropic mode it reports the extent
    // actually used: the example above gives (50, -50), not (100, -50).
    return {static_cast<std::int32_t>(std::lround(winExt_.X * scaleX_)),
            static_cast<std::int32_t>(std::lround(winExt_.Y * scaleY_))};
}
TPoint TCanvas::LPtoDP(const TPoint& p) const {
    // Device values beyond int32 are clamped, not wrapped.
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(PixX(p.X), INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(PixY(p.Y), INT32_MIN, INT32_MAX))};
}
TPoint TCanvas::DPtoLP(const TPoint& p) const {
    // Inverts the mapping, then rounds half up with floor(x + 0.5) and clamps to int32.
    const double x = (p.X - vpOrg_.X) / scaleX_ + winOrg_.X;
    const double y = (p.Y - vpOrg_.Y) / scaleY_ + winOrg_.Y;
    return {
        static_cast<std::int32_t>(std::clamp(std::floor(x + 0.5), -2147483648.0, 2147483647.0)),
        static_cast<std::int32_t>(std::clamp(std::floor(y + 0.5), -2147483648.0, 2147483647.0))};
}

// ----------------------------------------------------------------- clipping

void TCanvas::SelectClipRect(const TRect& deviceRect) {
    st_.clip = deviceRect;
    st_.hasClip = true;
    fast_.ready = false;
}
void TCanvas::ResetClip() {
    st_.hasClip = false;
    fast_.ready = false;
}
TRect TCanvas::GetClipRect() const {
    raster::Target area;  // the device's rectangle, no pixels needed
    // The device rectangle runs from the origin to the device size, narrowed by the clip when
    // there is one.
    area.clipR = surface_->Width();
    area.clipB = surface_->Height();
    if (st_.hasClip)
        area = area.Intersect(st_.clip.Left, st_.clip.Top, st_.clip.Right, st_.clip.Bottom);
    const std::int64_t l = area.clipL, t = area.clipT;
    // An empty intersection keeps right and bottom at least left and top, giving a zero-size
    // rectangle rather than an inverted one.
    const std::int64_t r = std::max(l, area.clipR), b = std::max(t, area.clipB);
    const TPoint a = DPtoLP({static_cast<std::int32_t>(l), static_cast<std::int32_t>(t)});
    const TPoint z = DPtoLP({static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)});
    // Corners are reordered because a negative scale flips them in logical units.
    return {std::min(a.X, z.X), std::min(a.Y, z.Y), std::max(a.X, z.X), std::max(a.Y, z.Y)};
}

// ------------------------------------------------------------------- device

std::int32_t TCanvas::GetDeviceCaps(TDeviceCap index) const {
    return surface_->Caps(index);
}
std::int32_t TCanvas::DeviceWidth() const {
    return surface_->Width();
}
std::int32_t TCanvas::DeviceHeight() const {
    return surface_->Height();
}
bool TCanvas::IsRaster() const {
    // Only devices that expose an image count as raster.
    return surface_->Image() != nullptr;
}

namespace {

// Device points of logical points.
template <typename Map>
std::vector<DPoint> DevPoints(const TPoint* p, std::size_t n, Map&& map) {
    std::vector<DPoint> out;
    out.reserve(n);
    // Points are mapped one by one in order, so the device points keep the caller's vertex order.
    for (std::size_t i = 0; i < n; ++i) out.push_back(map(p[i]));
    return out;
}

}  // namespace

// -------------------------------------------------------------------- lines

[[gnu::noinline]] void TCanvas::LineToGeneral(TPoint from, std::int32_t x, std::int32_t y) {
    if (st_.pen.GetStyle() == psClear) return;
    const std::int64_t x0 = PixX(from.X), y0 = PixY(from.Y);
    const std::int64_t x1 = PixX(x), y1 = PixY(y);
    surface_->Line(st_, x0, y0, x1, y1);
    // Ready the shortcut for the next segments when it applies.
    if (!fast_.ready && mapMode_ == mmText) {
        const raster::Target t = surface_->WritableTarget(st_);
        if (t.bits) {
            fast_.target = t;
            fast_.dx = static_cast<std::int64_t>(vpOrg_.X) - winOrg_.X;
            fast_.dy = static_cast<std::int64_t>(vpOrg_.Y) - winOrg_.Y;
            fast_.ready = true;
        }
    }
    // The colour and its pixel always together: the shortcut compares the
    // colour and writes the pixel.
    fast_.color = st_.pen.GetColor();
    fast_.pix = raster::ToPixel(fast_.color);
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Polyline(points.data(), points.size());
}

void TCanvas::Polyline(const TPoint* points, std::size_t count) {
    // Fewer than two points make no line.
    if (count < 2 || st_.pen.GetStyle() == psClear) return;
    surface_->Polyline(
        st_, DevPoints(points, count, [this](TPoint p) {
            return DPoint{static_cast<double>(PixX(p.X)), static_cast<double>(PixY(p.Y))};
        }));
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Polygon(points.data(), points.size());
}

void TCanvas::Polygon(const TPoint* points, std::size_t count) {
    // Any non-empty point list is passed on, even a single point.
    if (count == 0) return;
    surface_->Polygon(
        st_, DevPoints(points, count, [this](TPoint p) {
            return DPoint{static_cast<double>(PixX(p.X)), static_cast<double>(PixY(p.Y))};
        }));
    Changed();
}

// ------------------------------------------------------------------- shapes

namespace {
DevBox Ordered(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    // Corners may come in any order or be flipped by a negative scale, so the box is normalised to
    // l <= r and t <= b.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}
}  // namespace

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const DevBox d = Ordered(PixX(x1), PixY(y1), PixX(x2), PixY(y2));
    if (d.Empty()) return;
    surface_->Rectangle(st_, d);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    const DevBox d = Ordered(PixX(r.Left), PixY(r.Top), PixX(r.Right), PixY(r.Bottom));
    // A clear brush returns before any surface call.
    if (d.Empty() || st_.brush.GetStyle() == bsClear) return;
    surface_->FillRect(st_, d);
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    const DevBox d = Ordered(PixX(r.Left), PixY(r.Top), PixX(r.Right), PixY(r.Bottom));
    // The frame is drawn in the brush: a clear brush draws nothing.
    if (d.Empty() || st_.brush.GetStyle() == bsClear) return;
    surface_->FrameRect(st_, d);
    Changed();
}

void TCanvas::InvertRect(const TRect& r) {
    const DevBox d = Ordered(PixX(r.Left), PixY(r.Top), PixX(r.Right), PixY(r.Bottom));
    if (d.Empty()) return;
    // Inversion uses neither pen nor brush, so only an empty box stops it.
    surface_->InvertRect(st_, d);
    Changed();
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const DevBox d = Ordered(PixX(x1), PixY(y1), PixX(x2), PixY(y2));
    if (d.Empty()) return;
    surface_->Ellipse(st_, d);
    Changed();
}

void TCanvas::Arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    if (st_.pen.GetStyle() == psClear) return;
    const DevBox d = Ordered(PixX(x1), PixY(y1), PixX(x2), PixY(y2));
    if (d.Empty()) return;
    // The radial points stay unrounded device doubles; only the bounding box snaps to pixels.
    surface_->Arc(st_, d, {MapX(x3), MapY(y3)}, {MapX(x4), MapY(y4)});
    Changed();
}

void TCanvas::Pie(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
    // Pie fills as well as outlines, so unlike Arc it has no clear-pen early return.
    const DevBox d = Ordered(PixX(x1), PixY(y1), PixX(x2), PixY(y2));
    if (d.Empty()) return;
    surface_->Pie(st_, d, {MapX(x3), MapY(y3)}, {MapX(x4), MapY(y4)});
    Changed();
}

// ------------------------------------------------------------------- pixels

TPixelWriter TCanvas::DirectPixels() {
    // Direct writes need logical and device pixels to coincide: text mode with equal origins, such
    // as both (5, 5); otherwise an empty writer is returned.
    if (mapMode_ != mmText || winOrg_.X != vpOrg_.X || winOrg_.Y != vpOrg_.Y) return {};
    return TPixelWriter(surface_->WritableTarget(st_));
}

TColor TCanvas::GetPixel(std::int32_t x, std::int32_t y) const {
    return surface_->GetPixel(st_, PixX(x), PixY(y));
}

void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
    surface_->SetPixel(st_, PixX(x), PixY(y), color);
    // Only the write reports Changed; GetPixel is const and reports nothing.
    Changed();
}

}  // namespace kro::platform
